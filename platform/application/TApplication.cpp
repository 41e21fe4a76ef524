#include "application/TApplication.h"

#include "application/ClipboardHandoff.h"
#include "application/DestroyedWindowWatch.h"
#include "application/ErrorBox.h"
#include "application/FatalError.h"
#include "application/ForgedInputFilter.h"
#include "application/GuardedApplication.h"
#include "application/PlatformChoice.h"
#include "application/QtTranslations.h"
#include "application/StartFailure.h"
#include "application/StartWatch.h"
#include "application/TForm.h"
#include "text/QtText.h"

#include <QApplication>
#include <QFont>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <csignal>
#include <new>

namespace {

// QApplication keeps argc and argv for its whole life.
char programName[] = "monitor-stack";
char* programArguments[] = {programName, nullptr};
int programArgumentCount = 1;

// Qt's raster engine fills large areas, and converts and scales large images, in parts on a
// thread pool and waits for every part. A pool thread that cannot start, as when no address space
// is left for its stack, never runs its part, and the window would wait for good.
// Qt 6.4 draws on the global pool: it gets one thread, made while there is room and kept for the
// whole run. Qt 6.8 draws on a GUI pool of its own, which QT_NO_GUI_THREADPOOL turns off (read
// at the first drawing), so it draws on the calling thread.
void DrawOnlyOnThreadsThatExist() {
    qputenv("QT_NO_GUI_THREADPOOL", "1");
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    pool->start([] {});
}

} // namespace

// Never destroyed, so nothing it holds is destroyed after Qt's own statics.
TApplication* Application = new TApplication;

TApplication::TApplication() {
    EndWithErrorOnUncaughtException();
}
TApplication::~TApplication() = default;

void TApplication::Initialize() {
    Start(programArgumentCount, programArguments, "", false);
}

void TApplication::Initialize(int argc, char** argv, const char* desktopFileName) {
    Start(argc, argv, desktopFileName, true);
}

void TApplication::Start(int argc, char** argv, const char* desktopFileName, bool watched) {
    QGuiApplication::setDesktopFileName(ToQString(desktopFileName));
    // A write to a display that has gone away then fails with EPIPE, which Qt reports as the
    // broken connection it is, instead of SIGPIPE ending the program before Qt can say so.
    std::signal(SIGPIPE, SIG_IGN);
    DrawOnlyOnThreadsThatExist();
    if (QApplication::instance() == nullptr) {
        EndWithErrorOnConnectionLostForMemory();
        const StartContext start = StartContextOf(programName, argc, argv);
        // Kept until the main window is exposed, and its watch on a hang until Run's event loop
        // takes its first turn: making the forms can hang too, on an accessibility bridge whose
        // thread could not start.
        if (watched)
            startWatch_ = std::make_unique<StartWatch>(start);
        const StartFailureReport startFailureReport(start);
        PreferX11();
        programArgumentCount = argc;
        qtApplication_ = std::make_unique<GuardedApplication>(programArgumentCount, argv);
    }
    // Layouts ask for "MS Sans Serif". Where a machine lacks it, Liberation Sans has nearly the
    // same widths, so captions fit the sizes the layout gives them.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    InstallQtTranslations(QLocale::system());
    KeepErrorBoxCriticalIcon();
    // Only closing MainForm ends Run.
    QApplication::setQuitOnLastWindowClosed(false);
    forgedInputFilter_ = std::make_unique<ForgedInputFilter>();

    // Destroying widgets and the QApplication needs Qt's own statics. The main thread's
    // thread-local objects die before any static one, so the teardown at program end runs from
    // one of them. An exit() from inside an event loop (Qt's own when it loses the display, even
    // from the nested loop of a message box) leaves everything alone: the loop and the handler
    // under it still use these objects.
    struct TearDownAtExit {
        TApplication* application;
        ~TearDownAtExit() {
            if (QThread::currentThread()->loopLevel() == 0) {
                application->TearDown();
            }
        }
    };
    static thread_local const TearDownAtExit tearDown{this};
}

void TApplication::Run() {
    if (MainForm == nullptr) {
        return;
    }
    KeepErrorBoxIcon(MainForm->windowIcon());
    MainForm->show();
    TForm* form = MainForm;
    mainWindowWatch_ = std::make_unique<DestroyedWindowWatch>(form, [form] { form->Close(); });
    const QMetaObject::Connection endOnClose =
        QObject::connect(form, &TForm::Closed, &QCoreApplication::quit);
    // The start no longer hangs once the event loop takes its first turn with the window shown.
    QTimer::singleShot(0, [this, form] {
        if (startWatch_)
            startWatch_->EventLoopRuns(form->windowHandle());
    });
    QApplication::exec();
    QObject::disconnect(endOnClose);
    mainWindowWatch_.reset();
    HandClipboardToManager();
}

void TApplication::ShowException(const Exception* e) {
    // A box waits on the user: a start under way that shows one no longer hangs once the box
    // is on the screen.
    if (startWatch_)
        startWatch_->WatchUntilAWindowIsExposed();
    if (OnException) {
        OnException(*e);
        return;
    }
    ShowErrorBox(MainForm, QApplication::applicationName(), ToQString(e->Message));
}

void TApplication::HandleException() noexcept {
    try {
        ShowCurrentException();
    } catch (...) {
        // A start that ran out of memory says so as its other failures do.
        StartWatch::EndIfOutOfMemory();
        EndWithCurrentException();
    }
}

// Rethrows what it cannot show.
void TApplication::ShowCurrentException() {
    const QCoreApplication* qt = QCoreApplication::instance();
    if (qt != nullptr && QThread::currentThread() != qt->thread())
        throw;
    try {
        throw;
    } catch (const Exception& e) {
        ShowException(&e);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory();
    } catch (const std::exception& e) {
        const Exception wrapped(e.what());
        ShowException(&wrapped);
    } catch (...) {
        const Exception unknown("Unknown error");
        ShowException(&unknown);
    }
}

void TApplication::ShowOutOfMemory() {
    if (showingOutOfMemory_)
        return;
    showingOutOfMemory_ = true;
    memoryReserve_.Release();
    const Exception outOfMemory("Out of memory");
    ShowException(&outOfMemory);
    memoryReserve_.Retake();
    showingOutOfMemory_ = false;
}

void TApplication::RunHandler(const std::function<void()>& handler) noexcept {
    memoryReserve_.Retake();
    try {
        if (handler) {
            handler();
        }
    } catch (...) {
        HandleException();
    }
}

void TApplication::TearDown() {
    startWatch_.reset();
    // Widgets must go while the QApplication still exists.
    mainWindowWatch_.reset();
    forgedInputFilter_.reset();
    MainForm = nullptr;
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    qtApplication_.reset();
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    TForm& adopted = *form;
    forms_.push_back(std::move(form));
    if (MainForm == nullptr) {
        MainForm = &adopted;
    }
    if (adopted.OnCreate) {
        adopted.OnCreate();
    }
}
