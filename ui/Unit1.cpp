#include "Unit1.h"

#include "FreedMemory.h"
#include "text/Conversions.h"
#include "text/RecordText.h"
#include "ui_Unit1.h"

#include <new>
#include <stdexcept>

static_assert(sizeof(monitor::firma) == recordFieldSize &&
                  sizeof(monitor::marka) == recordFieldSize,
              "a record's text fields are the fields the text layer fills and reads");

stack st;
monitor mon;
TForm1* Form1 = nullptr;

namespace {

// Set once Exit has released st.
bool st_released = false;

// Watches the row count that Add, Delete and Clear leave, to give freed memory back.
FreedMemory freed;

// How many records the last complete listing showed; ShowStack counts them on its one walk.
int listedRecords = 0;

// Tells a screen reader what st holds after a command changed it: the status line, in Cyrillic,
// when it is empty, how many records it holds otherwise. The window's transliterated texts are
// spoken in Cyrillic, as a Russian voice reads Latin letters by English rules.
void AnnounceStack() {
    Form1->Announce(listedRecords == 0 ? "стек пуст"
                                       : "записей в стеке: " + IntToStr(listedRecords));
}

// Delete's and Clear's last steps, once they have removed records and set the row count: st
// listed, the memory the grid no longer needs given back, and what st holds announced.
void ShowStackAfterRemoval() {
    ShowStack(st);
    freed.Shrunk(Form1->StringGrid1->RowCount());
    AnnounceStack();
}

} // namespace

TForm1::TForm1() : TForm(LoadLayout<Ui::TForm1>) {
    // As with a control Find misses, a layout whose grid has other columns fails at once.
    if (StringGrid1->ColCount() != 1 + dataColumns)
        throw std::logic_error("the layout's grid has not a heading column and dataColumns more");
    OnCreate = [this] { FormCreate(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    // Once Exit has released st, clicks handled before the window is gone do nothing.
    for (TButton* button : findChildren<TButton*>())
        button->OnClick = [handler = std::move(button->OnClick)] {
            if (!st_released)
                handler();
        };
}

void TForm1::FormCreate() {
    Form1->StringGrid1->SetCells(1, 0, "firma");
    Form1->StringGrid1->SetCells(2, 0, "marka");
    Form1->StringGrid1->SetCells(3, 0, "chastota");
    Form1->StringGrid1->SetCells(4, 0, "zena");
}

namespace {

// Blanks the data cells of rows first to rows - 1.
void BlankDataRows(TStringGrid* grid, int first, int rows) {
    for (int r = first; r < rows; ++r)
        for (int c = 1; c <= dataColumns; ++c)
            grid->SetCells(c, r, "");
}

} // namespace

void ShowStack(stack s) {
    // The listing's nodes come from, and go back to, blocks of their own, so st's pushes lie in
    // push order (find on a stack built by Adds in listing_bench).
    const node_blocks::relisting listing;
    stack reversed;
    TStringGrid* grid = Form1->StringGrid1;
    const int rows = grid->RowCount(); // as the calling handler set it
    // One walk over the data rows: each row the listing reaches gets its record, and the rest,
    // from the first row it did not reach, are blanked, also when a push runs out of room.
    int b = 1;
    try {
        if (s.empty()) {
            Form1->Label6->SetText("stek pust");
        } else {
            Form1->Label6->SetText(" ");
            for (; !s.empty(); ++b) {
                const node taken = *s.pop();
                reversed.push(taken);
                grid->SetCells(1, b, RecordFieldText(taken.firma));
                grid->SetCells(2, b, RecordFieldText(taken.marka));
                grid->SetCells(3, b, DecimalText(taken.chastota));
                grid->SetCells(4, b, DecimalText(taken.zena));
            }
        }
    } catch (...) {
        BlankDataRows(grid, b, rows);
        throw;
    }
    BlankDataRows(grid, b, rows);
    listedRecords = b - 1;
    while (!reversed.empty())
        s.push(*reversed.pop());
    s = stack(); // its own nodes, released while the listing's blocks take them
}

void TForm1::Button1Click() {
    TStringGrid* grid = Form1->StringGrid1;
    const int rows = grid->RowCount();
    grid->SetRowCount(rows + 1); // throws std::bad_alloc with the grid as it was
    CopyToRecordField(mon.firma, Edit1->GetText());
    CopyToRecordField(mon.marka, Edit2->GetText());
    mon.chastota = StrToInt(Edit3->GetText());
    mon.zena = StrToInt(Edit4->GetText());
    try {
        st.push(mon);
    } catch (const std::bad_alloc&) {
        // No node for the record: the grid goes back to the rows it had.
        grid->SetRowCount(rows);
        throw;
    }
    try {
        ShowStack(st);
    } catch (const std::bad_alloc&) {
        // No room to list the stack with the record: the record goes, and the stack, the rows
        // and the listing are what they were. Listing the stack as it was takes no more memory
        // than its last listing did.
        st.pop();
        grid->SetRowCount(rows);
        ShowStack(st);
        throw;
    }
    freed.Grown(grid->RowCount());
    AnnounceStack();
}

void TForm1::Button2Click() {
    st.pop();
    Form1->StringGrid1->SetRowCount(Form1->StringGrid1->RowCount() - 1);
    ShowStackAfterRemoval();
}

void TForm1::Button3Click() {
    const int key = StrToInt(Edit5->GetText());
    const std::optional<node> found = st.find(key);
    if (found && found->zena == key) {
        Label7->SetText(RecordFieldText(found->firma));
        Label8->SetText(AnsiString(RecordFieldText(found->marka)) + IntToStr(found->chastota) +
                        "''");
    } else {
        Label7->SetText("net takogo");
        Label8->SetText("monitora");
        Announce("нет такого монитора");
        return;
    }
    Announce(Label7->GetText() + " " + Label8->GetText());
}

void TForm1::Button4Click() {
    st.clear();
    Form1->StringGrid1->SetRowCount(2);
    ShowStackAfterRemoval();
}

void TForm1::Button5Click() {
    // Releases every node st reaches and leaves st an empty stack, which program end destroys
    // without releasing anything again.
    st = stack();
    st_released = true;
    Form1->Close();
}
