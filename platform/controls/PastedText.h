#pragma once

// What a paste takes from the clipboard or the primary selection.

#include <QClipboard>
#include <QString>

#include <optional>

// The longest wait, in milliseconds, for another X client that owns the selection to say what
// it offers.
constexpr int selectionOwnerWaitMs = 500;

// The text a paste into an edit takes: the plain text offered, else the COMPOUND_TEXT. None,
// and the paste changes nothing, when the selection is empty, offers neither in a form that can
// be read, or is owned by an X client that does not answer within selectionOwnerWaitMs; such an
// owner then costs that one wait, not Qt's wait for each format it tries.
std::optional<QString> PastedText(QClipboard::Mode mode);

// Whether a paste would find text, as a menu shows it before the paste: from the selection
// itself where the program or no X client owns it, else from the formats its owner names. None
// where that cannot be known: the owner does not answer within selectionOwnerWaitMs, the one
// wait this costs, or does not name its formats.
std::optional<bool> OffersText(QClipboard::Mode mode);
