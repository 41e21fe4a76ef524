#include "failing_allocator.h"
#include "grid/internal/GridCells.h"
#include "window_fixture.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QTimer>

namespace {

TEST_F(WindowTest, AddWithNoRoomForTheNodeLeavesStackAndGridAsTheyWere) {
    Add("LG", "Flatron", "75", "180");
    Add("Samsung", "793DF", "85", "250");
    const auto nodes = NodesOf(st);
    const auto rows = DataRows();

    Type(Form1->Edit1, "Sony");
    Type(Form1->Edit2, "Trinitron");
    Type(Form1->Edit3, "100");
    Type(Form1->Edit4, "300");
    // Armed as the handler starts, so only the handler's own allocations can fail; no kept
    // block is left to take either.
    const std::function<void()> add = Form1->Button1->OnClick;
    Form1->Button1->OnClick = [&add] {
        node_blocks::give_back();
        node_allocations_until_failure = 0;
        add();
    };
    Click(Form1->Button1);
    node_allocations_until_failure = -1;
    Form1->Button1->OnClick = add;

    ASSERT_EQ(shown, std::vector<AnsiString>{"Out of memory"});
    EXPECT_EQ(NodesOf(st), nodes);
    EXPECT_EQ(DataRows(), rows);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 4);
    EXPECT_EQ(Form1->Label6->GetText(), " ");

    // The window goes on: the same Add now succeeds.
    Click(Form1->Button1);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"Sony", "Trinitron", "100", "300"}));
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 5);
}

TEST_F(WindowTest, ListingThatRunsOutOfRoomLeavesEveryNodeOfTheStack) {
    for (int i = 0; i < 6; ++i)
        Add(std::string("f").append(std::to_string(i)), "m", std::to_string(i),
            std::to_string(i * 10));
    const auto nodes = NodesOf(st);
    // The listing's fourth new node cannot be had, with no kept block to take: three rows are
    // written, then it stops.
    node_blocks::give_back();
    node_allocations_until_failure = 3;
    EXPECT_THROW(ShowStack(st), std::bad_alloc);
    node_allocations_until_failure = -1;
    EXPECT_EQ(Row(3), (std::vector<std::string>{"f3", "m", "3", "30"}));
    EXPECT_EQ(Row(4), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(NodesOf(st), nodes);
    for (std::int32_t price : {50, 40, 30, 20, 10, 0})
        EXPECT_EQ(st.pop()->zena, price);
}

// Where an Add runs out of memory: the grid's new row, or the listing of the stack with the new
// record (its second new node).
struct AddFailure {
    const char* name;
    long* allocations_until_failure;
    long allocations_before;
};

class AddOutOfMemory : public WindowTest, public ::testing::WithParamInterface<AddFailure> {
protected:
    // A stack whose next row needs a new chunk of cells: 1,022 records, and 1,024 rows fill the
    // first chunk exactly.
    void SetUp() override {
        WindowTest::SetUp();
        for (int i = 0; i < 1022; ++i)
            st.push(monitor{"f", "m", i, i});
        Form1->StringGrid1->SetRowCount(1024);
        ShowStack(st);
        ASSERT_EQ(1024, static_cast<int>(GridCells::rowsPerChunk));
    }

    // Clicks Add with the failure armed for the handler's own allocations alone.
    static void ClickAddFailing(const AddFailure& failure) {
        const std::function<void()> add = Form1->Button1->OnClick;
        Form1->Button1->OnClick = [&add, &failure] {
            // No kept block is left to take: every node comes from the heap.
            node_blocks::give_back();
            *failure.allocations_until_failure = failure.allocations_before;
            add();
        };
        Click(Form1->Button1);
        *failure.allocations_until_failure = -1;
        Form1->Button1->OnClick = add;
    }
};

TEST_P(AddOutOfMemory, LeavesStackGridAndModelAsTheyWere) {
    const auto nodes = NodesOf(st);
    const auto rows = DataRows();
    const QAbstractItemModel* model = Form1->StringGrid1->model();
    const int modelRows = model->rowCount();
    const int headerRows = Form1->StringGrid1->verticalHeader()->count();
    Type(Form1->Edit1, "Sony");
    Type(Form1->Edit2, "Trinitron");
    // The views must hear of an insertion's end whenever they heard of its start.
    int insertionsBegun = 0, insertionsEnded = 0;
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted,
                     [&insertionsBegun] { ++insertionsBegun; });
    QObject::connect(model, &QAbstractItemModel::rowsInserted,
                     [&insertionsEnded] { ++insertionsEnded; });

    ClickAddFailing(GetParam());
    EXPECT_EQ(insertionsBegun, insertionsEnded);

    ASSERT_EQ(shown, std::vector<AnsiString>{"Out of memory"});
    EXPECT_EQ(NodesOf(st), nodes);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 1024);
    EXPECT_EQ(DataRows(), rows);
    EXPECT_EQ(model->rowCount(), modelRows);
    EXPECT_EQ(Form1->StringGrid1->verticalHeader()->count(), headerRows);
    EXPECT_EQ(Form1->Label6->GetText(), " ");

    // Once there is room, the same Add works.
    Click(Form1->Button1);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"Sony", "Trinitron", "3000", "200"}));
    EXPECT_EQ(Row(1023), (std::vector<std::string>{"f", "m", "0", "0"}));
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 1025);
    EXPECT_EQ(model->rowCount(), 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AddOutOfMemory,
    ::testing::Values(AddFailure{"GridGrowth", &chunk_allocations_until_failure, 0},
                      AddFailure{"Listing", &node_allocations_until_failure, 2}),
    [](const ::testing::TestParamInfo<AddFailure>& info) { return info.param.name; });

// Without the hook, the user sees the error in the real box.
TEST_F(AddOutOfMemory, ShowsOutOfMemoryInTheErrorBox) {
    Application->OnException = nullptr;
    QString text;
    QObject guard; // drops the reading if no box opens
    QTimer::singleShot(0, &guard, [&text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    ClickAddFailing({"GridGrowth", &chunk_allocations_until_failure, 0});
    EXPECT_EQ(text, "Out of memory");
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 1024);
}

} // namespace
