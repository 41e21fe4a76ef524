/*
 * Keeps each row's texts packed behind one header byte a cell, so a text is found by adding up the
 * lengths before it. Assign first tries to append to the open rewrite; what that cannot take comes
 * to AssignSlowly, which closes the rewrite where needed, edits the row in place, or moves it to
 * an array of GridCells. While a rewrite is open, the cells not yet written are whole only in
 * was_, so FinishRewrite has to run before their row is edited, moved or released.
 */
#include "grid/internal/GridCells.h"

#include "text/RecordText.h"

#include <algorithm>
#include <utility>

// data_ points into the object itself, which is why a CellText cannot be copied.
CellText::CellText(FromCodePage, const char* bytes, std::size_t count)
    : data_(decoded_), size_(DecodeCodePage(bytes, count, decoded_)) {
}

// With 4 columns a row has 32 bytes: 4 header bytes and a room_ of 28 for texts.
GridCells::GridCells(std::size_t columns)
    : columns_(columns), rowBytes_(RowBytes(columns)), room_(rowBytes_ - columns),
      was_(std::make_unique<unsigned char[]>(rowBytes_)) {
    // With 3 columns the mask is 0x3F3F3F. StartRewrite loads 8 bytes of a row at once, and the
    // mask keeps the text bytes behind the headers out of its sum.
    for (std::size_t c = 0; c < std::min(columns, sizeof lengthsMask_); ++c)
        lengthsMask_ |= std::uint64_t{lengthBits} << (8 * c);
    // Makes the code page's tables now, so no write or read of a cell needs memory for them.
    DecodeCodePage(nullptr, 0, nullptr);
}

GridCells::GridCells(GridCells&& other) noexcept
    : columns_(other.columns_), rowBytes_(other.rowBytes_), room_(other.room_),
      lengthsMask_(other.lengthsMask_) {
    // Must come before the chunks and was_ are taken: it copies from other's was_ into other's
    // row.
    other.FinishRewrite();
    chunks_ = std::move(other.chunks_);
    other.chunks_.clear();
    rows_ = std::exchange(other.rows_, 0);
    was_ = std::move(other.was_);
}

GridCells& GridCells::operator=(GridCells&& other) noexcept {
    if (this != &other) {
        // This object's open rewrite is dropped, not finished, since its row goes with the chunks;
        // resetting rewrite_ below clears the pointer into them.
        ReleaseChunks(0);
        other.FinishRewrite();
        rewrite_ = {};
        columns_ = other.columns_;
        rowBytes_ = other.rowBytes_;
        room_ = other.room_;
        lengthsMask_ = other.lengthsMask_;
        chunks_ = std::move(other.chunks_);
        other.chunks_.clear();
        rows_ = std::exchange(other.rows_, 0);
        was_ = std::move(other.was_);
    }
    return *this;
}

void GridCells::Resize(std::size_t rows) {
    // An open rewrite points into a row that shrinking may release.
    FinishRewrite();
    // Rounds up: 1024 rows need 1 chunk, 1025 need 2.
    const std::size_t chunks = (rows + rowsPerChunk - 1) / rowsPerChunk;
    if (rows < rows_) {
        // The rest of the last chunk kept must be blank; whole chunks past it just go.
        if (rows % rowsPerChunk != 0) {
            Chunk& last = chunks_[chunks - 1];
            const std::size_t first = rows % rowsPerChunk;
            // Shrinking from 3000 rows to 1500 keeps 2 chunks and clears rows 476 to 1023 of the
            // second; from 1500 to 1100 it clears only 76 to 475, as the rows after them are blank
            // already.
            const std::size_t end =
                std::min(rows_, chunks * rowsPerChunk) - (chunks - 1) * rowsPerChunk;
            // Has to precede the memset, which wipes the arrays' addresses.
            ReleaseRowsElsewhere(last, first, end);
            std::memset(last.rows.get() + first * rowBytes_, 0, (end - first) * rowBytes_);
        }
        ReleaseChunks(chunks);
    }
    // Growth that runs out of memory gives back the chunks it took, so nothing has changed.
    const std::size_t had = chunks_.size();
    try {
        // make_unique zeroes the bytes, and a zero header byte is an empty text, so new rows start
        // blank.
        while (chunks_.size() < chunks)
            chunks_.push_back({std::make_unique<unsigned char[]>(rowsPerChunk * rowBytes_)});
    } catch (...) {
        chunks_.resize(had);
        throw;
    }
    rows_ = rows;
}

bool GridCells::IsAscii(std::string_view text) noexcept {
    unsigned char bits = 0;
    for (const char c : text)
        bits |= static_cast<unsigned char>(c);
    return (bits & 0x80) == 0;
}

bool GridCells::ForRow(std::string_view text, char* buffer, std::size_t room, InRow& in) {
    // A length has 6 bits in the header byte, hence the limit of 63 whatever the room.
    room = std::min(room, mostInRow);
    // No character of the code page takes more than 3 bytes of UTF-8.
    if (text.size() > 3 * room)
        return false;
    // On success in.bytes points to buffer or to text itself, so it lasts no longer than they do.
    // Text that gets no code page form here may still be kept as UTF-8 below, if it is short
    // enough.
    if (!IsAscii(text)) {
        if (const auto count = EncodeCodePage(text, buffer, room)) {
            in = {buffer, *count, inCodePage};
            return true;
        }
    }
    if (text.size() > room)
        return false;
    in = {text.data(), text.size(), 0};
    return true;
}

void GridCells::FinishRewrite() noexcept {
    const Rewrite done = std::exchange(rewrite_, {});
    if (done.row == none)
        return;
    // The header bytes of the cells not written are still the ones they had.
    std::size_t start = 0;
    // If the old lengths were 5, 3 and 4 and only the first cell was rewritten, with 2 bytes,
    // start is 5 and the remaining 7 bytes go to offset 2 of the texts. The lengths come from was_
    // because the row's own header already holds the new 2.
    for (std::size_t c = 0; c < done.nextCol; ++c)
        start += was_[c] & lengthBits;
    std::memcpy(done.at + columns_ + done.used, was_.get() + columns_ + start, done.later);
}

bool GridCells::PutInRow(unsigned char* r, std::size_t col, const InRow& in) noexcept {
    std::size_t before = 0, after = 0;
    for (std::size_t c = 0; c < col; ++c)
        before += r[c] & lengthBits;
    for (std::size_t c = col + 1; c < columns_; ++c)
        after += r[c] & lengthBits;
    // Checked before any byte moves, so a refusal leaves the row as it was.
    if (before + in.size + after > room_)
        return false;
    unsigned char* texts = r + columns_;
    // With lengths 3, 5 and 4, a 7-byte text for the middle cell moves the last 4 bytes from
    // offset 8 to 10. The ranges can overlap, and the old length must be read before the header
    // byte is replaced.
    std::memmove(texts + before + in.size, texts + before + (r[col] & lengthBits), after);
    std::memcpy(texts + before, in.bytes, in.size);
    r[col] = static_cast<unsigned char>(in.size | in.form);
    return true;
}

void GridCells::AssignSlowly(std::size_t row, std::size_t col, std::string_view text) {
    // A text read from this row or the rewrite's changes with them.
    const auto within = [&text, this](const unsigned char* r) {
        const auto at = reinterpret_cast<std::uintptr_t>(text.data());
        const auto start = reinterpret_cast<std::uintptr_t>(r);
        return at >= start && at < start + rowBytes_;
    };
    char own[mostInRow];
    if (within(RowAt(row)) || within(was_.get()) ||
        (rewrite_.row != none && within(RowAt(rewrite_.row)))) {
        std::memcpy(own, text.data(), text.size());
        text = {own, text.size()};
    }
    unsigned char* r = RowAt(row);
    // Such a row is never the one being rewritten: StartRewrite refuses it, and MoveElsewhere runs
    // only after FinishRewrite. Another row's rewrite can therefore stay open.
    if (r[0] == elsewhere) {
        CellsElsewhere(r)[col].Assign(text);
        MoveBackWhenFits(row);
        return;
    }
    char buffer[mostInRow];
    InRow in;
    if (ForRow(text, buffer, mostInRow, in)) {
        // Only the next cell of the open rewrite may continue it; column 0 starts a new one, which
        // needs the old one closed.
        if (col == 0 || row != rewrite_.row || col != rewrite_.nextCol)
            FinishRewrite();
        if (Append(row, col, in))
            return;
        // Append may have opened a rewrite at column 0 and then found no room; finishing it puts
        // the same texts back.
        FinishRewrite();
        if (PutInRow(r, col, in))
            return;
    }
    FinishRewrite();
    MoveElsewhere(row, col, text);
}

void GridCells::MoveElsewhere(std::size_t row, std::size_t col, std::string_view text) {
    unsigned char* r = RowAt(row);
    // Filled before the row changes, so a failure changes nothing.
    auto cells = std::make_unique<GridCell[]>(columns_);
    for (std::size_t c = 0; c < columns_; ++c) {
        if (c == col) {
            cells[c].Assign(text);
        } else {
            const CellText kept = TextIn(r, c);
            cells[c].Assign(kept);
        }
    }
    std::memset(r, 0, rowBytes_);
    r[0] = elsewhere;
    GridCell* const moved = cells.release();
    // The address takes the second pointer-sized slot, clear of the marker in the first byte; this
    // is why even a one-column row has 16 bytes.
    std::memcpy(r + sizeof moved, &moved, sizeof moved);
    ++ChunkOf(row).rowsElsewhere;
}

void GridCells::MoveBackWhenFits(std::size_t row) {
    unsigned char* r = RowAt(row);
    GridCell* const cells = CellsElsewhere(r);
    // A text of n bytes takes n / 3 in the row at the least: most rows that are elsewhere for a
    // long text stop here.
    std::size_t least = 0;
    // Rounds each text up: with a room of 28, a single 90-byte text counts as 30 and ends the
    // attempt.
    for (std::size_t c = 0; c < columns_; ++c)
        least += (cells[c].Text().size() + 2) / 3;
    if (least > room_)
        return;
    char buffer[mostInRow];
    InRow in;
    std::size_t used = 0;
    // A trial pass over every cell, since the row holds the only lasting copy of the array's
    // address and must stay untouched until all texts are known to fit.
    for (std::size_t c = 0; c < columns_; ++c) {
        if (!ForRow(cells[c].Text(), buffer, room_ - used, in))
            return;
        used += in.size;
    }
    std::memset(r, 0, rowBytes_);
    used = 0;
    for (std::size_t c = 0; c < columns_; ++c) {
        // The same calls as in the trial pass, so they succeed again; the encoding is repeated
        // because buffer holds one cell at a time.
        ForRow(cells[c].Text(), buffer, room_ - used, in);
        std::memcpy(r + columns_ + used, in.bytes, in.size);
        r[c] = static_cast<unsigned char>(in.size | in.form);
        used += in.size;
    }
    delete[] cells;
    --ChunkOf(row).rowsElsewhere;
}

void GridCells::ReleaseRowsElsewhere(Chunk& chunk, std::size_t first, std::size_t end) noexcept {
    // Stops once the chunk's count reaches zero, so a chunk with no such rows is not scanned. The
    // markers stay behind: the caller must wipe or free the rows.
    for (std::size_t i = first; chunk.rowsElsewhere > 0 && i < end; ++i) {
        const unsigned char* r = chunk.rows.get() + i * rowBytes_;
        if (r[0] == elsewhere) {
            delete[] CellsElsewhere(r);
            --chunk.rowsElsewhere;
        }
    }
}

void GridCells::ReleaseChunks(std::size_t kept) noexcept {
    // A Chunk owns its bytes but not the arrays its rows point to, so those are deleted first.
    for (std::size_t i = kept; i < chunks_.size(); ++i)
        ReleaseRowsElsewhere(chunks_[i], 0, rowsPerChunk);
    chunks_.resize(kept);
}
