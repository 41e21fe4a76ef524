#include "Unit1.h"

#include "Conversions.h"
#include "DirectionIsolate.h"
#include "text_field.h"
#include "ui_Unit1.h"

#include <new>

stack st;
monitor mon;
TForm1* Form1 = nullptr;

namespace {

// Set once Exit has released st.
bool st_released = false;

} // namespace

TForm1::TForm1() : TForm(LoadLayout<Ui::TForm1>) {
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

void ShowStack(stack s) {
    stack reversed;
    TStringGrid* grid = Form1->StringGrid1;
    const int rows = grid->RowCount(); // blanking leaves it as it is
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c <= 4; ++c)
            grid->SetCells(c, r, "");

    if (s.empty()) {
        Form1->Label6->SetText("stek pust");
        return;
    }
    Form1->Label6->SetText(" ");
    for (int b = 1; !s.empty(); ++b) {
        const node taken = *s.pop();
        reversed.push(taken);
        grid->SetCells(1, b, taken.firma);
        grid->SetCells(2, b, taken.marka);
        grid->SetCells(3, b, IntToStr(taken.chastota));
        grid->SetCells(4, b, IntToStr(taken.zena));
    }
    while (!reversed.empty())
        s.push(*reversed.pop());
}

void TForm1::Button1Click() {
    TStringGrid* grid = Form1->StringGrid1;
    const int rows = grid->RowCount();
    grid->SetRowCount(rows + 1); // throws std::bad_alloc with the grid as it was
    copy_text_field(mon.firma, Edit1->GetText());
    copy_text_field(mon.marka, Edit2->GetText());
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
}

void TForm1::Button2Click() {
    st.pop();
    Form1->StringGrid1->SetRowCount(Form1->StringGrid1->RowCount() - 1);
    ShowStack(st);
}

void TForm1::Button3Click() {
    const int key = StrToInt(Edit5->GetText());
    const std::optional<node> found = st.find(key);
    if (found && found->zena == key) {
        Label7->SetText(found->firma);
        // Isolated, so a model typed right to left keeps its direction to itself.
        Label8->SetText(IsolateDirection(found->marka) + IntToStr(found->chastota) + "''");
    } else {
        Label7->SetText("net takogo");
        Label8->SetText("monitora");
    }
}

void TForm1::Button4Click() {
    st.clear();
    Form1->StringGrid1->SetRowCount(2);
    ShowStack(st);
}

void TForm1::Button5Click() {
    // Releases every node st reaches and leaves st an empty stack, which program end destroys
    // without releasing anything again.
    st = stack();
    st_released = true;
    Form1->Close();
}
