#pragma once

// A field's undo and redo steps, within a budget of memory.

#include "text/ControlPictures.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

// The changes of a text that can be undone, newest last, and those undone that can be redone.
// The oldest steps are dropped to keep all of them within budgetBytes, so a paste of a
// megabyte is never kept at all; a step that does not fit alone leaves no steps.
class EditHistory {
public:
    static constexpr std::size_t budgetBytes = 256 << 10;

    // A new change, after which nothing undone can be redone.
    void Record(TextChange change);
    // The change to reverse, which then is the next to redo; none when there is none.
    std::optional<TextChange> Undo();
    // The change to make again, which then is the next to undo.
    std::optional<TextChange> Redo();
    void Clear();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // What the steps take, counted as their text and the blocks that hold it.
    std::size_t Bytes() const { return bytes_; }

private:
    static std::size_t BytesOf(const TextChange& change);

    std::deque<TextChange> undo_;
    std::vector<TextChange> redo_;
    std::size_t bytes_ = 0;
};
