#include "controls/TLabel.h"

#include "text/ControlPictures.h"
#include "text/QtText.h"

#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <utility>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    WatchParent();
}

// A caption the layout set is its own text.
AnsiString TLabel::GetText() const {
    return FromQString(text() == shown_ ? text_ : text());
}

void TLabel::SetText(std::string_view text) {
    QString written = ToQString(text);
    // The caption it shows, written again as every listing writes " ", keeps its width and tip:
    // measuring the text again took some 4 us of each ShowStack (listing_bench's ShowStack
    // 1000 against the floor).
    if (!text_.isNull() && written == text_ && this->text() == shown_)
        return;
    text_ = std::move(written);
    shown_ = WithVisibleControls(text_);
    setText(shown_);
    resize(std::max(1, fontMetrics().horizontalAdvance(shown_)), height());
    UpdateClippedTip();
}

bool TLabel::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::ParentChange) {
        WatchParent();
        UpdateClippedTip();
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        UpdateClippedTip();
    }
    return handled;
}

bool TLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget())
        return false;
    if (event->type() == QEvent::Resize) {
        UpdateClippedTip();
    } else if (event->type() == QEvent::ToolTip && isVisible() && !toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (geometry().contains(help->pos())) {
            // Shown as plain text: QToolTip would take a tip that looks like markup for it.
            QToolTip::showText(help->globalPos(),
                               Qt::convertFromPlainText(toolTip(), Qt::WhiteSpaceNoWrap), this);
            return true;
        }
    }
    return false;
}

void TLabel::WatchParent() {
    if (QWidget* parent = parentWidget())
        parent->installEventFilter(this);
}

void TLabel::UpdateClippedTip() {
    const QWidget* parent = parentWidget();
    const bool clipped = parent && !parent->rect().contains(geometry());
    setToolTip(clipped ? text() : QString());
}
