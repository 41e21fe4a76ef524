#include "text/EditHistory.h"

#include <utility>

namespace {

// A text's heap block: its UTF-16 units with a terminator, and the header Qt and malloc add.
std::size_t BlockBytes(const QString& text) {
    constexpr std::size_t header = 32;
    return text.isEmpty() ? 0 : header + 2 * (static_cast<std::size_t>(text.size()) + 1);
}

// Moves the newest step of from to the end of to, and gives it; none when from is empty.
template <class From, class To> std::optional<TextChange> MoveNewest(From& from, To& to) {
    if (from.empty())
        return std::nullopt;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return to.back();
}

} // namespace

std::size_t EditHistory::BytesOf(const TextChange& change) {
    return sizeof change + BlockBytes(change.removed) + BlockBytes(change.inserted);
}

void EditHistory::Record(TextChange change) {
    for (const TextChange& undone : redo_)
        bytes_ -= BytesOf(undone);
    redo_.clear();
    bytes_ += BytesOf(change);
    undo_.push_back(std::move(change));
    while (bytes_ > budgetBytes) {
        bytes_ -= BytesOf(undo_.front());
        undo_.pop_front();
    }
}

std::optional<TextChange> EditHistory::Undo() {
    return MoveNewest(undo_, redo_);
}

std::optional<TextChange> EditHistory::Redo() {
    return MoveNewest(redo_, undo_);
}

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}
