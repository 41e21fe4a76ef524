#pragma once

// Part of TStringGrid's internals, used nowhere else: the cells' text, stored compactly.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// One grid cell's text in 16 bytes: up to 15 bytes are held in place, longer text on the heap.
class GridCell {
public:
    GridCell() noexcept = default;
    GridCell(const GridCell&) = delete;
    GridCell& operator=(const GridCell&) = delete;
    ~GridCell() { Release(); }

    std::string_view Text() const noexcept;
    void Assign(std::string_view text);
    void Swap(GridCell& other) noexcept;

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

// A grid's cells, row by row, in chunks of a fixed size: growing adds chunks and never moves a
// cell, so no resize copies the whole grid. Cells past the size are always blank.
class GridCells {
public:
    static constexpr std::size_t cellsPerChunk = 4096;

    std::size_t Size() const noexcept { return size_; }
    // New cells are blank; cells past the new size are released. When memory runs out it throws
    // std::bad_alloc and leaves the cells as they were.
    void Resize(std::size_t cells);

    GridCell& operator[](std::size_t i) noexcept {
        return chunks_[i / cellsPerChunk][i % cellsPerChunk];
    }
    const GridCell& operator[](std::size_t i) const noexcept {
        return chunks_[i / cellsPerChunk][i % cellsPerChunk];
    }

private:
    std::vector<std::unique_ptr<GridCell[]>> chunks_;
    std::size_t size_ = 0;
};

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

inline void GridCell::Swap(GridCell& other) noexcept {
    std::swap(bytes_, other.bytes_);
    std::swap(tag_, other.tag_);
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

inline void GridCells::Resize(std::size_t cells) {
    const std::size_t chunks = (cells + cellsPerChunk - 1) / cellsPerChunk;
    if (cells < size_) {
        // The rest of the last chunk kept must be blank; whole chunks past it just go.
        const std::size_t keptEnd = std::min(size_, chunks * cellsPerChunk);
        for (std::size_t i = cells; i < keptEnd; ++i)
            (*this)[i].Assign({});
        chunks_.resize(chunks);
    }
    // Growth that runs out of memory gives back the chunks it took, so nothing has changed.
    const std::size_t had = chunks_.size();
    try {
        while (chunks_.size() < chunks)
            chunks_.push_back(std::make_unique<GridCell[]>(cellsPerChunk));
    } catch (...) {
        chunks_.resize(had);
        throw;
    }
    size_ = cells;
}
