#include "controls/PastedText.h"

#include "application/XConnection.h"
#include "controls/SelectionTransfer.h"
#include "text/CompoundText.h"
#include "text/SelectionText.h"

#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The selection's atom where another X client owns it; none off X, with no owner, or when the
// program owns it itself: Qt's clipboard then reads it without waiting. The server says who
// owns it, as Qt may not yet have handled the notice that another client took it.
xcb_atom_t ForeignSelection(xcb_connection_t* connection, QClipboard::Mode mode) {
    if (connection == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t selection = mode == QClipboard::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY}
                                                               : Atom(connection, "CLIPBOARD");
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply != nullptr ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool ours = (owner & ~setup->resource_id_mask) == setup->resource_id_base;
    return owner == XCB_WINDOW_NONE || ours ? xcb_atom_t{XCB_ATOM_NONE} : selection;
}

// What the owner said when asked for its TARGETS.
struct OwnerFormats {
    bool answered = false;
    // The formats it named; empty where it answered without naming them.
    std::vector<QByteArray> names;
};

OwnerFormats AskFormats(xcb_connection_t* connection, SelectionTransfer& transfer) {
    const SelectionData targets = transfer.Convert(Atom(connection, "TARGETS"));
    OwnerFormats formats{targets.outcome != SelectionData::Outcome::Silent, {}};
    // A list of atoms, as ATOM or, from some owners, as TARGETS.
    if (targets.format == 32 &&
        (targets.type == XCB_ATOM_ATOM || targets.type == Atom(connection, "TARGETS"))) {
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(targets.data.constData());
        for (qsizetype i = 0; i < targets.data.size() / 4; ++i)
            formats.names.push_back(AtomName(connection, atoms[i]));
    }
    return formats;
}

// The text a paste takes from the selection another client owns: from the first text format
// it offers whose bytes can be read.
std::optional<QString> ForeignText(xcb_connection_t* connection, xcb_atom_t selection) {
    SelectionTransfer transfer(connection, selection, otherClientWaitMs);
    const OwnerFormats offered = AskFormats(connection, transfer);
    if (!offered.answered)
        return std::nullopt;
    for (const QByteArray& name : TextFormatsToAsk(offered.names)) {
        const SelectionData given = transfer.Convert(Atom(connection, name.constData()));
        if (given.outcome == SelectionData::Outcome::Silent)
            return std::nullopt;
        if (given.outcome != SelectionData::Outcome::Given || given.format != 8)
            continue;
        if (auto text = SelectionText(AtomName(connection, given.type), given.data))
            return text;
    }
    return std::nullopt;
}

// The text a paste takes from what the program's own selection, or Qt's, offers.
std::optional<QString> ReadableText(const QMimeData* offered) {
    if (offered == nullptr)
        return std::nullopt;
    const QString text = offered->text();
    if (!text.isEmpty())
        return text;
    if (offered->hasFormat(QStringLiteral("COMPOUND_TEXT"))) {
        const auto compound = FromCompoundText(offered->data(QStringLiteral("COMPOUND_TEXT")));
        if (compound && !compound->isEmpty())
            return compound;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> PastedText(QClipboard::Mode mode) {
    xcb_connection_t* connection = XConnection();
    if (const xcb_atom_t selection = ForeignSelection(connection, mode))
        return ForeignText(connection, selection);
    return ReadableText(QGuiApplication::clipboard()->mimeData(mode));
}

std::optional<bool> OffersText(QClipboard::Mode mode) {
    xcb_connection_t* connection = XConnection();
    const xcb_atom_t selection = ForeignSelection(connection, mode);
    if (selection == XCB_ATOM_NONE)
        return ReadableText(QGuiApplication::clipboard()->mimeData(mode)).has_value();
    SelectionTransfer transfer(connection, selection, otherClientWaitMs);
    const OwnerFormats offered = AskFormats(connection, transfer);
    if (offered.names.empty())
        return std::nullopt;
    return !TextFormatsToAsk(offered.names).empty();
}
