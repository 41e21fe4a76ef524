#pragma once

// Hands the heap's free pages back to the system once the grid has come down to half the rows
// it had at most since the last time, and by many rows, as after a Clear or many Deletes of a
// large stack: glibc keeps what was freed for later use otherwise.
class FreedMemory {
public:
    // Keeps what the heap frees until Shrunk gives it back: glibc would give its top back
    // whenever 128 KiB of it are free, and each Add's listing then took its nodes' pages from
    // the system again, 40 MB at 1,000,000 records (Add click until painted in listing_bench).
    FreedMemory();

    // The grid's row count after an Add.
    void Grown(int rows);
    // The grid's row count after a Delete or a Clear.
    void Shrunk(int rows);

private:
    static constexpr int manyRows = 65'536; // about 11 MB of nodes, kept blocks and cells
    // Free memory at the heap's top that glibc keeps: more than the 400 MB the listing of
    // 10,000,000 records frees.
    static constexpr int keptFree = 512 << 20;

    int mostRows_ = 0;
};
