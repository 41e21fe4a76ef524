#pragma once

// The window unit: the main window TForm1 with its handlers, ShowStack, and the globals every
// command uses.

#include "application/TForm.h"
#include "controls/TButton.h"
#include "controls/TEdit.h"
#include "controls/TLabel.h"
#include "grid/TStringGrid.h"
#include "stack.h"

// The main window. Its controls are built from the layout in Unit1.ui and found there by name;
// their names are the original program's: Edit1 to Edit4 (with Label1 to Label4) take a
// record's maker, model, frequency and price, Edit5 (with Label5) the search price, Label6 is
// the status line, Label7 and Label8 show a search's result, and Button1 to Button5 are Add,
// Delete, search, Clear and Exit.
class TForm1 : public TForm {
    Q_OBJECT

public:
    TForm1();

    TStringGrid* const StringGrid1 = Find<TStringGrid>("StringGrid1");
    TButton* const Button1 = Find<TButton>("Button1");
    TEdit* const Edit1 = Find<TEdit>("Edit1");
    TEdit* const Edit2 = Find<TEdit>("Edit2");
    TEdit* const Edit3 = Find<TEdit>("Edit3");
    TEdit* const Edit4 = Find<TEdit>("Edit4");
    TLabel* const Label1 = Find<TLabel>("Label1");
    TLabel* const Label2 = Find<TLabel>("Label2");
    TLabel* const Label3 = Find<TLabel>("Label3");
    TLabel* const Label4 = Find<TLabel>("Label4");
    TButton* const Button2 = Find<TButton>("Button2");
    TButton* const Button3 = Find<TButton>("Button3");
    TEdit* const Edit5 = Find<TEdit>("Edit5");
    TLabel* const Label7 = Find<TLabel>("Label7");
    TLabel* const Label5 = Find<TLabel>("Label5");
    TButton* const Button4 = Find<TButton>("Button4");
    TLabel* const Label6 = Find<TLabel>("Label6");
    TLabel* const Label8 = Find<TLabel>("Label8");
    TButton* const Button5 = Find<TButton>("Button5");

    void Button1Click(); // add
    void Button2Click(); // delete
    void Button3Click(); // search by price
    void Button4Click(); // clear the stack
    void FormCreate();
    void Button5Click(); // exit
};

// The grid's columns beside the heading column, one for each field of a record.
inline constexpr int dataColumns = 4;

// Lists s in StringGrid1 from the top down and writes the status line Label6. Uses only empty,
// pop and push. s is a copy: popping it moves only its own top and never changes a node, so
// st keeps its nodes; the refill pushes fresh nodes onto s alone.
void ShowStack(stack s);

extern stack st;      // the stack every command works on
extern monitor mon;   // the record Add fills before pushing it
extern TForm1* Form1; // the main window
