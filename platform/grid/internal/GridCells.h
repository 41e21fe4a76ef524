#pragma once

// Part of TStringGrid's internals, used nowhere else: the cells' text, stored compactly.

#include "grid/internal/GridCell.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// The most bytes one cell's text takes in its row.
constexpr std::size_t mostInRow = 63;

// A cell's text as read: valid until a cell is next written or the cells are resized. Text that
// the row keeps in the code page is decoded into the object itself.
class CellText {
public:
    struct FromCodePage {};

    explicit CellText(std::string_view text) noexcept : data_(text.data()), size_(text.size()) {}
    CellText(FromCodePage, const char* bytes, std::size_t count);
    CellText(const CellText&) = delete;
    CellText& operator=(const CellText&) = delete;

    operator std::string_view() const& noexcept { return {data_, size_}; }
    // A view of a temporary would outlive the text it decoded.
    operator std::string_view() const&& = delete;
    bool empty() const noexcept { return size_ == 0; }

private:
    const char* data_;
    std::size_t size_;
    char decoded_[3 * mostInRow + 1];
};

// A grid's cells, row by row, in chunks of a fixed number of rows: growing adds chunks and never
// moves a row, so no resize copies the whole grid. Rows past the size are always blank.
//
// A row takes 8 bytes a column (16 at least): a byte for each cell, its text's length and
// whether the text is in the code page, then the texts one after another. A text that is not
// ASCII but whose every character windows-1251 holds is kept in it, one byte a character, so 9
// Cyrillic letters take 9 bytes, not 18. A row whose texts do not fit holds the address of an
// array of GridCells instead, one a column, and goes back in place once they fit again. Four
// columns take 32 bytes a row, where four 16-byte GridCells took 64 and a heap block for each
// Cyrillic text over 7 letters (the peak resident set per record in growth_bench and
// record_text_bench).
class GridCells {
public:
    static constexpr std::size_t rowsPerChunk = 1024;

    static constexpr std::size_t RowBytes(std::size_t columns) {
        return columns == 0 ? 0 : columns < 2 ? 16 : 8 * columns;
    }

    explicit GridCells(std::size_t columns);
    GridCells(GridCells&& other) noexcept;
    GridCells& operator=(GridCells&& other) noexcept;
    ~GridCells() { ReleaseChunks(0); }

    std::size_t Rows() const noexcept { return rows_; }
    // New rows are blank; rows past the new size are released. When memory runs out it throws
    // std::bad_alloc and leaves the cells as they were.
    void Resize(std::size_t rows);

    // row < Rows(), col < the columns.
    CellText Text(std::size_t row, std::size_t col) const;
    // Throws std::bad_alloc, leaving the cells as they were, when the row's texts no longer
    // fit in it and there is no memory for them elsewhere. Writing "" never throws.
    void Assign(std::size_t row, std::size_t col, std::string_view text);

private:
    static constexpr std::size_t none = ~std::size_t{0};
    static constexpr unsigned char lengthBits = 0x3F;
    static constexpr unsigned char inCodePage = 0x40;
    // In a row's first byte, which for a cell never has its top bit set.
    static constexpr unsigned char elsewhere = 0xFF;

    struct Chunk {
        std::unique_ptr<unsigned char[]> rows;
        std::size_t rowsElsewhere = 0;
    };
    // A cell's text as its row keeps it.
    struct InRow {
        const char* bytes;
        std::size_t size;
        unsigned char form; // 0 or inCodePage
    };
    // A row written cell after cell from its first, as a listing writes it, is kept as it was
    // in was_ when its first cell is written, and each text then goes right after the one
    // before it; the texts of the cells not yet written come back from was_ should the
    // rewrite stop before the last. Moving the later texts at each write instead, or making
    // the row in a copy stored whole, made ShowStack 1.5 to 3 times slower than with 16-byte
    // cells, each write reading back bytes just stored (listing_bench).
    struct Rewrite {
        std::size_t row = none;
        std::size_t nextCol = 0;
        std::size_t used = 0;  // the bytes of the texts written
        std::size_t later = 0; // the bytes of the texts of the cells not yet written
        unsigned char* at = nullptr;
    };
    struct Bytes16 {
        std::uint64_t low, high;
    };

    static constexpr std::size_t shortText = sizeof(Bytes16);
    // Whether a text of at most 16 bytes is ASCII, in a few fixed-size reads.
    static bool IsShortAscii(std::string_view text) noexcept;
    static bool IsAscii(std::string_view text) noexcept;
    // text as a row keeps it, its code page form written to buffer (mostInRow bytes); false
    // when it takes more than room bytes.
    static bool ForRow(std::string_view text, char* buffer, std::size_t room, InRow& in);
    // Copies n bytes, one to two Words' worth, as the first and the last Word of them, both read
    // before either is written.
    template <class Word>
    static void CopyAsTwoWords(void* to, const void* from, std::size_t n) noexcept;
    // Copies n <= 16 bytes with a few fixed-size moves instead of a call.
    static void CopyShort(unsigned char* to, const char* from, std::size_t n) noexcept;

    Chunk& ChunkOf(std::size_t row) noexcept { return chunks_[row / rowsPerChunk]; }
    unsigned char* RowAt(std::size_t row) const noexcept {
        return chunks_[row / rowsPerChunk].rows.get() + (row % rowsPerChunk) * rowBytes_;
    }
    static GridCell* CellsElsewhere(const unsigned char* r) noexcept;
    // The text of cell col of r, a row in place.
    CellText TextIn(const unsigned char* r, std::size_t col) const;

    // Writes cell col of row as the next cell of its rewrite, or as the first of a new one;
    // false when the row is elsewhere, col is not the next cell or the row would not fit.
    bool Append(std::size_t row, std::size_t col, const InRow& in) noexcept;
    // Starts the rewrite of row at its first cell, unless one is unfinished or the row is
    // elsewhere.
    bool StartRewrite(std::size_t row) noexcept;
    // Puts the texts of the cells not yet written back, right after the ones written.
    void FinishRewrite() noexcept;
    // Writes the text of cell col in row r, in place, when the row has room for it.
    bool PutInRow(unsigned char* r, std::size_t col, const InRow& in) noexcept;
    void AssignSlowly(std::size_t row, std::size_t col, std::string_view text);
    void MoveElsewhere(std::size_t row, std::size_t col, std::string_view text);
    void MoveBackWhenFits(std::size_t row);
    // Releases the arrays of the chunk's rows first to end - 1 that are elsewhere.
    void ReleaseRowsElsewhere(Chunk& chunk, std::size_t first, std::size_t end) noexcept;
    void ReleaseChunks(std::size_t kept) noexcept;

    std::size_t columns_;
    std::size_t rowBytes_;
    std::size_t room_;              // for texts in a row
    std::uint64_t lengthsMask_ = 0; // the length bits of the first 8 cells' bytes
    std::vector<Chunk> chunks_;
    std::size_t rows_ = 0;
    Rewrite rewrite_;
    std::unique_ptr<unsigned char[]> was_; // the row being rewritten, as it was
};

inline bool GridCells::IsShortAscii(std::string_view text) noexcept {
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, p, sizeof head);
        std::memcpy(&tail, p + n - sizeof tail, sizeof tail);
        if (n > 2 * sizeof head) {
            std::uint64_t middle;
            std::memcpy(&middle, p + sizeof head, sizeof middle);
            head |= middle;
        }
        return ((head | tail) & highBits) == 0;
    }
    if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, p, sizeof head);
        std::memcpy(&tail, p + n - sizeof tail, sizeof tail);
        return ((head | tail) & highBits) == 0;
    }
    const unsigned bits = n == 0 ? 0u : static_cast<unsigned char>(p[0] | p[n / 2] | p[n - 1]);
    return (bits & 0x80) == 0;
}

template <class Word>
inline void GridCells::CopyAsTwoWords(void* to, const void* from, std::size_t n) noexcept {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, static_cast<const char*>(from) + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(static_cast<char*>(to) + n - sizeof tail, &tail, sizeof tail);
}

inline void GridCells::CopyShort(unsigned char* to, const char* from, std::size_t n) noexcept {
    if (n >= 16) {
        CopyAsTwoWords<Bytes16>(to, from, n);
    } else if (n >= 8) {
        CopyAsTwoWords<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
        CopyAsTwoWords<std::uint32_t>(to, from, n);
    } else if (n > 0) {
        const char first = from[0], middle = from[n / 2], last = from[n - 1];
        to[0] = static_cast<unsigned char>(first);
        to[n / 2] = static_cast<unsigned char>(middle);
        to[n - 1] = static_cast<unsigned char>(last);
    }
}

inline bool GridCells::StartRewrite(std::size_t row) noexcept {
    unsigned char* r = RowAt(row);
    if (rewrite_.row != none || r[0] == elsewhere)
        return false;
    if (rowBytes_ <= 2 * sizeof(Bytes16))
        CopyAsTwoWords<Bytes16>(was_.get(), r, rowBytes_);
    else
        std::memcpy(was_.get(), r, rowBytes_);
    std::size_t later = 0;
    if (columns_ <= sizeof(std::uint64_t)) {
        // The lengths' sum, at most a row's room, is the top byte of their product with ones.
        std::uint64_t heads;
        std::memcpy(&heads, r, sizeof heads);
        later = ((heads & lengthsMask_) * 0x0101010101010101u) >> 56;
    } else {
        for (std::size_t c = 0; c < columns_; ++c)
            later += r[c] & lengthBits;
    }
    rewrite_ = {row, 0, 0, later, r};
    return true;
}

inline bool GridCells::Append(std::size_t row, std::size_t col, const InRow& in) noexcept {
    if (col == 0 ? !StartRewrite(row) : row != rewrite_.row || col != rewrite_.nextCol)
        return false;
    Rewrite w = rewrite_;
    const std::size_t later = w.later - (w.at[col] & lengthBits);
    if (w.used + in.size + later > room_)
        return false;
    // The text may be this row's own, read whole before any byte is written.
    if (in.size <= shortText)
        CopyShort(w.at + columns_ + w.used, in.bytes, in.size);
    else
        std::memmove(w.at + columns_ + w.used, in.bytes, in.size);
    w.at[col] = static_cast<unsigned char>(in.size | in.form);
    w.used += in.size;
    w.later = later;
    if (++w.nextCol == columns_)
        w.row = none;
    rewrite_ = w;
    return true;
}

inline void GridCells::Assign(std::size_t row, std::size_t col, std::string_view text) {
    if (text.size() <= shortText && IsShortAscii(text) &&
        Append(row, col, {text.data(), text.size(), 0}))
        return;
    AssignSlowly(row, col, text);
}

inline CellText GridCells::Text(std::size_t row, std::size_t col) const {
    const unsigned char* r = RowAt(row);
    if (row == rewrite_.row && col >= rewrite_.nextCol)
        return TextIn(was_.get(), col);
    if (r[0] == elsewhere)
        return CellText(CellsElsewhere(r)[col].Text());
    return TextIn(r, col);
}

inline GridCell* GridCells::CellsElsewhere(const unsigned char* r) noexcept {
    GridCell* cells;
    std::memcpy(&cells, r + sizeof cells, sizeof cells);
    return cells;
}

inline CellText GridCells::TextIn(const unsigned char* r, std::size_t col) const {
    std::size_t start = 0;
    for (std::size_t c = 0; c < col; ++c)
        start += r[c] & lengthBits;
    const char* text = reinterpret_cast<const char*>(r + columns_ + start);
    const std::size_t size = r[col] & lengthBits;
    if (r[col] & inCodePage)
        return CellText(CellText::FromCodePage{}, text, size);
    return CellText(std::string_view(text, size));
}
