#include "grid/internal/GridCells.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t columns = 4;

// The text of n characters of one alphabet, or n bytes that are not UTF-8.
struct Alphabet {
    const char* name;
    const char* character;
};
const Alphabet alphabets[] = {
    {"ASCII", "a"},
    {"Cyrillic, in the code page", "\xD0\x96"},       // Zhe
    {"euro sign, in the code page", "\xE2\x82\xAC"},  // 3 bytes of UTF-8
    {"CJK, not in the code page", "\xE6\x97\xA5"},    // 3 bytes of UTF-8
    {"C1 control, not in the code page", "\xC2\x98"}, // U+0098
    {"overlong NUL", "\xC0\x80"},                     // not UTF-8
    {"lone continuation byte", "\x80"},               // not UTF-8
    {"lead byte without its continuation", "\xD0"},   // not UTF-8
    {"NUL", std::string_view("\0", 1).data()},
};

std::string Repeated(const char* character, std::size_t n) {
    const std::string one = *character == '\0' ? std::string(1, '\0') : std::string(character);
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += one;
    return text;
}

std::vector<std::string> RowOf(const GridCells& cells, std::size_t row) {
    std::vector<std::string> texts;
    for (std::size_t col = 0; col < columns; ++col) {
        const CellText text = cells.Text(row, col);
        texts.emplace_back(std::string_view(text));
    }
    return texts;
}

// Every length around the row's room (28 bytes for 4 columns), a cell's most in its row (63),
// the 16 bytes the fast path copies and the 15 a cell elsewhere holds in place, in every column,
// beside neighbours that leave the row more or less room: the texts come back byte for byte.
TEST(GridCellsText, EveryLengthAndAlphabetComesBackExactly) {
    const std::size_t lengths[] = {0,  1,  2,  3,  4,  7,  8,  9,  15, 16,  17,
                                   20, 21, 27, 28, 29, 31, 62, 63, 64, 190, 1000};
    const std::string neighbours[] = {"", "x", "\xD0\x96\xD0\x96", std::string(9, 'n')};
    for (const Alphabet& alphabet : alphabets) {
        for (const std::size_t n : lengths) {
            const std::string text = Repeated(alphabet.character, n);
            for (const std::string& beside : neighbours) {
                for (std::size_t col = 0; col < columns; ++col) {
                    SCOPED_TRACE(std::string(alphabet.name) + ", " + std::to_string(n) +
                                 " characters in column " + std::to_string(col) + " beside '" +
                                 beside + "'");
                    GridCells cells(columns);
                    cells.Resize(3);
                    std::vector<std::string> expected(columns, beside);
                    for (std::size_t c = 0; c < columns; ++c)
                        cells.Assign(1, c, beside);
                    cells.Assign(1, col, text);
                    expected[col] = text;
                    ASSERT_EQ(RowOf(cells, 1), expected);
                    // Written back short, the row goes back in place with the same texts.
                    cells.Assign(1, col, "s");
                    expected[col] = "s";
                    ASSERT_EQ(RowOf(cells, 1), expected);
                    EXPECT_EQ(RowOf(cells, 0), std::vector<std::string>(columns));
                    EXPECT_EQ(RowOf(cells, 2), std::vector<std::string>(columns));
                }
            }
        }
    }
}

// Every character there is, and every two-byte sequence after a lead byte, as a row's text.
TEST(GridCellsText, EveryCharacterAndByteSequenceComesBackExactly) {
    GridCells cells(columns);
    cells.Resize(1);
    const auto roundTrip = [&cells](const std::string& text) {
        cells.Assign(0, 1, text);
        const CellText back = cells.Text(0, 1);
        return std::string_view(back) == text;
    };
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string utf8;
        if (c < 0x80) {
            utf8 = {static_cast<char>(c)};
        } else if (c < 0x800) {
            utf8 = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            utf8 = {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                    static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        }
        ASSERT_TRUE(roundTrip(utf8 + utf8 + utf8)) << "U+" << std::hex << static_cast<long>(c);
    }
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int next = 0; next <= 0xFF; ++next) {
            const std::string bytes = {'a', static_cast<char>(lead), static_cast<char>(next)};
            ASSERT_TRUE(roundTrip(bytes + bytes)) << std::hex << lead << " " << next;
        }
    }
}

// Writes in any order, rows rewritten from their first cell and left half way, texts of either
// alphabet at every length, a cell's own text written back, and resizes across a chunk's edge,
// against a plain table of strings.
TEST(GridCellsText, RandomWritesMatchAPlainTable) {
    std::mt19937 random(20261219);
    const std::string pieces[] = {
        "a", "Zz9", "\xD0\x96", "\xD1\x8F\xD0\x90", "\xE2\x82\xAC", "\xE6\x97\xA5", "\xFF", ""};
    const auto randomText = [&] {
        std::string text;
        const int parts = std::uniform_int_distribution<int>(0, 20)(random);
        for (int i = 0; i < parts; ++i)
            text += pieces[random() % std::size(pieces)];
        return text;
    };
    GridCells cells(columns);
    std::vector<std::vector<std::string>> table;
    const auto resize = [&](std::size_t rows) {
        cells.Resize(rows);
        table.resize(rows, std::vector<std::string>(columns));
    };
    resize(GridCells::rowsPerChunk + 3);
    for (int step = 0; step < 200'000; ++step) {
        const int what = std::uniform_int_distribution<int>(0, 99)(random);
        const std::size_t row = random() % table.size();
        if (what < 60) {
            // A whole row from its first cell, sometimes left before its last.
            const std::size_t last = what < 50 ? columns : random() % columns + 1;
            for (std::size_t col = 0; col < last; ++col) {
                const std::string text = randomText();
                cells.Assign(row, col, text);
                table[row][col] = text;
            }
        } else if (what < 90) {
            const std::size_t col = random() % columns;
            const std::string text = randomText();
            cells.Assign(row, col, text);
            table[row][col] = text;
        } else if (what < 98) {
            // A cell's own text, as read, written to another cell of the row.
            const std::size_t from = random() % columns, to = random() % columns;
            const CellText text = cells.Text(row, from);
            cells.Assign(row, to, text);
            table[row][to] = table[row][from];
        } else {
            resize(GridCells::rowsPerChunk - 2 + random() % 6);
        }
        const std::size_t checked = random() % table.size();
        ASSERT_EQ(RowOf(cells, checked), table[checked]) << "row " << checked << ", step " << step;
    }
    for (std::size_t row = 0; row < table.size(); ++row)
        ASSERT_EQ(RowOf(cells, row), table[row]) << "row " << row;
}

// Other widths: one column, three, and more than a row's header word holds.
TEST(GridCellsText, RowsOfOtherWidthsKeepTheirTexts) {
    for (const std::size_t width : {1u, 3u, 9u, 12u}) {
        SCOPED_TRACE(width);
        GridCells cells(width);
        cells.Resize(2);
        for (int pass = 0; pass < 3; ++pass) {
            for (std::size_t col = 0; col < width; ++col)
                cells.Assign(1, col, Repeated("\xD0\x96", (col * 7 + pass * 5) % 23));
            for (std::size_t col = 0; col < width; ++col) {
                const CellText text = cells.Text(1, col);
                EXPECT_EQ(std::string_view(text), Repeated("\xD0\x96", (col * 7 + pass * 5) % 23));
            }
        }
    }
}

} // namespace
