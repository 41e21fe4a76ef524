#pragma once

// What a paste takes from the clipboard or the primary selection.

#include <QClipboard>
#include <QString>

#include <optional>

// The text a paste into an edit takes: the plain text offered, else the COMPOUND_TEXT. From
// another X client, the text of its most faithful text format that can be read (see
// TextFormatsToAsk). None, and the paste changes nothing, when the selection is empty, offers
// no text that can be read, or is owned by an X client that falls silent for otherClientWaitMs
// (application/XConnection.h): the paste then ends after that one wait.
std::optional<QString> PastedText(QClipboard::Mode mode);

// Whether a paste would find text, as a menu shows it before the paste: from the selection
// itself where the program or no X client owns it, else from the formats its owner names. None
// where that cannot be known: the owner does not answer within otherClientWaitMs, the one
// wait this costs, or does not name its formats.
std::optional<bool> OffersText(QClipboard::Mode mode);
