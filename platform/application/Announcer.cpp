#include "application/Announcer.h"

#include "text/QtText.h"

#include <QAccessibleWidget>

namespace {

// Orca 43 ignores name changes of labels and description changes, but speaks an object of the
// notification role when it becomes showing; Qt's bridge sends that when the widget is shown.
class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QWidget* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

QAccessibleInterface* AnnouncementAccessibleFor(const QString&, QObject* object) {
    auto* announcer = qobject_cast<Announcer*>(object);
    return announcer ? new AnnouncementAccessible(announcer) : nullptr;
}

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(&AnnouncementAccessibleFor), true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::Announce(const AnsiString& text) {
    const QString spoken = ToQString(text);
    setAccessibleName(spoken);
    // With no assistive technology listening there is no one to tell, and showing would only
    // post events.
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Orca 45 and later speak an announcement as it stands, without the word "notification".
    QAccessibleAnnouncementEvent announcement(this, spoken);
    QAccessible::updateAccessibility(&announcement);
#else
    hide();
    show();
#endif
}
