#include "oracles.h"
#include "window_fixture.h"

namespace {

struct TypedText {
    const char* name;
    QString typed;
    std::string shown;   // in the grid, Label7 and Label8; unused when refused
    std::string refused; // the character the error box names; empty when stored
    friend void PrintTo(const TypedText& c, std::ostream* os) { *os << c.name; }
};

class RecordTextField : public WindowTest, public ::testing::WithParamInterface<TypedText> {};

// Pasted as the maker, then as the model, with the other field plain: stored and shown
// character for character, or refused at the step that copies that field.
TEST_P(RecordTextField, ShowsTheStoredCharactersOrRefusesByName) {
    const TypedText& c = GetParam();
    const std::string typed = c.typed.toStdString();
    Add("AMD", "Athlon", "3000", "200");
    Rows rows = DataRows();
    const std::vector<const node*> nodes = NodesOf(st);

    for (TEdit* edit : {Form1->Edit1, Form1->Edit2}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const bool asMaker = edit == Form1->Edit1;
        Type(Form1->Edit1, "maker");
        Type(Form1->Edit2, "model");
        Type(Form1->Edit3, "75");
        Type(Form1->Edit4, "500");
        Paste(edit, c.typed);
        Click(Form1->Button1);
        EXPECT_EQ(edit->GetText(), typed);

        if (!c.refused.empty()) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], "'" + typed + "': '" + c.refused + "' has no 8-bit form");
            shown.clear();
            rows.push_back(Cells(4)); // the row Add adds first stays; nothing is relisted
            EXPECT_EQ(DataRows(), rows);
            EXPECT_EQ(NodesOf(st), nodes);
            EXPECT_EQ(DecodedField(mon.firma), asMaker ? "AMD" : "maker");
            EXPECT_EQ(DecodedField(mon.marka), "Athlon");
            continue;
        }
        ASSERT_TRUE(shown.empty()) << shown[0];
        const std::string firma = asMaker ? c.shown : "maker";
        const std::string marka = asMaker ? "model" : c.shown;
        EXPECT_EQ(Row(1), (Cells{firma, marka, "75", "500"}));
        Type(Form1->Edit5, "500");
        Click(Form1->Button3);
        EXPECT_EQ(Form1->Label7->GetText(), firma);
        EXPECT_EQ(Form1->Label8->GetText(), marka + "75''");
        Click(Form1->Button2); // back to the first record alone
        rows = DataRows();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RecordTextField,
    ::testing::Values(TypedText{"ascii_nine", "123456789", "123456789", ""},
                      TypedText{"ascii_long", "SyncMaster 793DF", "SyncMaste", ""},
                      TypedText{"samsung", "Самсунг", "Самсунг", ""},
                      TypedText{"philips", "Филипс", "Филипс", ""},
                      TypedText{"yolka", "Ёлка", "Ёлка", ""},
                      TypedText{"ukrainian", "Їжак", "Їжак", ""},
                      TypedText{"nine_letters", "Телевизор", "Телевизор", ""},
                      TypedText{"ten_letters", "СинкМастер", "СинкМасте", ""},
                      TypedText{"two_words", "Самсунг Синкмастер", "Самсунг С", ""},
                      TypedText{"latin_and_cyrillic", "LG Флатрон", "LG Флатро", ""},
                      TypedText{"punctuation", "«Рубин» №1", "«Рубин» №", ""},
                      TypedText{"euro_last", "abcdefgh€", "abcdefgh€", ""},
                      // A base letter and a combining breve: one letter, counted once.
                      TypedText{"decomposed", "Чаи\u0306ник", "Чайник", ""},
                      TypedText{"decomposed_ninth", "ABCDEFGHи\u0306", "ABCDEFGHй", ""},
                      TypedText{"german", "Müller", "", "ü"},
                      TypedText{"german_decomposed", "Mu\u0308ller", "", "ü"},
                      TypedText{"chinese", "中文", "", "中"}, TypedText{"emoji", "😀 Вега", "", "😀"},
                      TypedText{"hebrew", "שלום", "", "ש"},
                      TypedText{"direction_override", "\u202EABC", "", "\u202E"},
                      TypedText{"combining_mark_alone", "x\u0301", "", "\u0301"},
                      // Only the stored characters are checked.
                      TypedText{"refused_past_the_ninth", "ABCDEFGHIü", "ABCDEFGHI", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
