#pragma once

// Part of TStringGrid's internals, used nowhere else: one cell's text, for the rows whose texts
// do not fit in the row itself (GridCells.h).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// One grid cell's text in 16 bytes: up to 15 bytes are held in place, longer text on the heap.
class GridCell {
public:
    GridCell() noexcept = default;
    GridCell(const GridCell&) = delete;
    GridCell& operator=(const GridCell&) = delete;
    ~GridCell() { Release(); }

    std::string_view Text() const noexcept;
    void Assign(std::string_view text);

private:
    static constexpr std::size_t inPlace = 15;
    static constexpr unsigned char onHeap = 0xFF;

    void Release() noexcept;
    // Copies n <= 15 bytes with a few fixed-size moves instead of a call.
    static void CopyShort(char* to, const char* from, std::size_t n) noexcept;
    // Copies n bytes, one to two Words' worth, as the first and the last Word of them, both read
    // before either is written.
    template <class Word>
    static void CopyAsTwoWords(char* to, const char* from, std::size_t n) noexcept;
    // A heap text is a block holding its size, then its bytes; bytes_ then holds its address.
    char* HeapBlock() const noexcept;

    char bytes_[inPlace];
    unsigned char tag_ = 0; // the length of a text held in place, or onHeap
};

static_assert(sizeof(GridCell) == 16);

inline std::string_view GridCell::Text() const noexcept {
    if (tag_ != onHeap)
        return {bytes_, tag_};
    const char* block = HeapBlock();
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    return {block + sizeof size, size};
}

inline void GridCell::Assign(std::string_view text) {
    if (text.size() > inPlace) {
        // Made before the old text goes, so text may be this cell's own.
        char* block = static_cast<char*>(::operator new(sizeof(std::size_t) + text.size()));
        const std::size_t size = text.size();
        std::memcpy(block, &size, sizeof size);
        std::memcpy(block + sizeof size, text.data(), size);
        Release();
        std::memcpy(bytes_, &block, sizeof block);
        tag_ = onHeap;
        return;
    }
    // CopyShort reads every byte before it writes one, so text may be this cell's own; text in
    // the heap block is copied out before the block goes.
    if (tag_ == onHeap) {
        char kept[inPlace];
        CopyShort(kept, text.data(), text.size());
        Release();
        CopyShort(bytes_, kept, text.size());
    } else {
        CopyShort(bytes_, text.data(), text.size());
    }
    tag_ = static_cast<unsigned char>(text.size());
}

template <class Word>
inline void GridCell::CopyAsTwoWords(char* to, const char* from, std::size_t n) noexcept {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

inline void GridCell::CopyShort(char* to, const char* from, std::size_t n) noexcept {
    if (n >= 8) {
        CopyAsTwoWords<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
        CopyAsTwoWords<std::uint32_t>(to, from, n);
    } else if (n > 0) {
        const char first = from[0], middle = from[n / 2], last = from[n - 1];
        to[0] = first;
        to[n / 2] = middle;
        to[n - 1] = last;
    }
}

inline void GridCell::Release() noexcept {
    if (tag_ == onHeap)
        ::operator delete(HeapBlock());
    tag_ = 0;
}

inline char* GridCell::HeapBlock() const noexcept {
    char* block;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
}
