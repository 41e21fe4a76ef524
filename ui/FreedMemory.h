#pragma once

// Hands the heap's free pages back to the system once the grid has come down to half the rows
// it had at most since the last time, and by many rows, as after a Clear or many Deletes of a
// large stack: glibc keeps what was freed for later use otherwise.
class FreedMemory {
public:
    // The grid's row count after an Add.
    void Grown(int rows);
    // The grid's row count after a Delete or a Clear.
    void Shrunk(int rows);

private:
    static constexpr int manyRows = 65'536; // about 11 MB of nodes, kept blocks and cells

    int mostRows_ = 0;
};
