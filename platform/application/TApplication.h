#pragma once

// The application object Application: it makes the forms, runs the event loop and shows the
// exceptions handlers throw.

#include "application/MemoryReserve.h"
#include "text/Exception.h"

#include <functional>
#include <memory>
#include <vector>

class DestroyedWindowWatch;
class ForgedInputFilter;
class QApplication;
class StartWatch;
class TForm;

// The one object is Application, which is never destroyed: at program end the forms and then the
// QApplication are destroyed if no event loop is running, and left alone otherwise.
class TApplication {
public:
    TApplication();
    ~TApplication();

    // Makes the QApplication unless one exists already; Qt takes its own options (-platform,
    // -style...) out of the arguments. desktopFileName is the application id of the program's
    // .desktop file, by which desktops match its windows to it. When the platform plugin cannot
    // start (no display, or no such plugin), or the start hangs before Run's event loop takes
    // its first turn, or the connection to the display is lost for want of memory before the
    // main window is exposed, ends the program with a message saying why, and status 1.
    void Initialize(int argc, char** argv, const char* desktopFileName);
    // The same with only a program name for arguments and no .desktop file, and no watch on
    // the start, as tests make forms without running them.
    void Initialize();

    // Constructs a Form and owns it; *form is set before the form's OnCreate runs. The first
    // form created becomes MainForm.
    template <class Form> void CreateForm(Form** form);

    // Shows MainForm and runs the event loop until MainForm closes or its window is destroyed.
    void Run();

    // Hands the exception to OnException if set, otherwise shows it in a modal error box.
    void ShowException(const Exception* e);

    // Call only inside a catch block: shows the exception being handled, whatever its type.
    // std::bad_alloc is shown as "Out of memory", with the memory reserve given up while it is;
    // while that box is open, a further std::bad_alloc is not shown again. Where no box can be
    // shown (off the GUI thread, or showing it fails too), ends the program with the message
    // on stderr and status 1.
    void HandleException() noexcept;

    // How every control runs its event handler: takes the memory reserve back first when there
    // is room again, and shows what the handler throws through HandleException, so no
    // exception reaches Qt's event loop.
    void RunHandler(const std::function<void()>& handler) noexcept;

    std::function<void(const Exception&)> OnException;
    TForm* MainForm = nullptr;

private:
    void Start(int argc, char** argv, const char* desktopFileName, bool watched);
    void ShowCurrentException();
    void ShowOutOfMemory();
    void Adopt(std::unique_ptr<TForm> form);
    void TearDown();

    std::unique_ptr<StartWatch> startWatch_;
    std::unique_ptr<QApplication> qtApplication_;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::unique_ptr<DestroyedWindowWatch> mainWindowWatch_;
    std::unique_ptr<ForgedInputFilter> forgedInputFilter_;
    // For the "Out of memory" box when the heap is exhausted. Opening the first one takes at most
    // 259 KiB of heap and 348 KiB more address space on Qt 6.4 and 6.8 (bench/error_box_reserve),
    // so this leaves room for what that measure cannot see.
    MemoryReserve memoryReserve_{2 << 20};
    bool showingOutOfMemory_ = false;
};

template <class Form> void TApplication::CreateForm(Form** form) {
    auto created = std::make_unique<Form>();
    *form = created.get();
    Adopt(std::move(created));
}

extern TApplication* Application;
