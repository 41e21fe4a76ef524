#include "Announcer.h"

#include "QtText.h"

#include <QAccessibleWidget>

namespace {

// Orca 43 ignores name changes of labels and description changes, but speaks an object of the
// notification role when it becomes showing; Qt's bridge sends that when the widget is shown.
class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QWidget* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

QAccessibleInterface* AnnouncementAccessibleFor(const QString& className, QObject* object) {
    auto* announcer = qobject_cast<Announcer*>(object);
    if (className != QLatin1String("Announcer") || announcer == nullptr)
        return nullptr;
    return new AnnouncementAccessible(announcer);
}

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled =
        (QAccessible::installFactory(&AnnouncementAccessibleFor), true);
    (void)factoryInstalled;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::Announce(const AnsiString& text) {
    setAccessibleName(ToQString(text));
    // With no assistive technology listening there is no one to tell, and showing would only
    // post events.
    if (!QAccessible::isActive())
        return;
    hide();
    show();
}
