#pragma once

// TLabel, a caption that sizes itself to its text as SetText writes it.

#include "text/AnsiString.h"

#include <QLabel>

#include <string_view>

// Auto-sizes like the original: SetText keeps left, top and height and fits the width to the
// text. The geometry from the layout stays until the first SetText.
// The text is shown as it stands, never as markup, with control characters as their pictures
// or codes (WithVisibleControls), while GetText gives it as written; a label takes no clicks:
// they reach whatever lies under it. A caption that runs past its parent's right or bottom edge
// is cut there; it then carries its whole shown text as its tooltip, which shows over the label
// though the mouse's events go to the parent.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    AnsiString GetText() const;
    // Writes the caption and fits the width to it. The inherited QLabel::setText skips the
    // fitting: write a caption with SetText.
    void SetText(std::string_view text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchParent();
    void UpdateClippedTip();

    QString text_;  // as SetText wrote it
    QString shown_; // as it is shown
};
