#include "failing_allocator.h"
#include "grid/internal/GridCells.h"
#include "window_fixture.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QTimer>

namespace {

TEST_F(WindowTest, AddWithNoRoomForTheNodeLeavesStackAndGridAsTheyWere) {
    // st's slab full once the two Adds are made: the next push needs a new slab.
    for (std::size_t i = 0; i + 2 < node_blocks::nodes_per_slab; ++i)
        st.push(monitor{"f", "m", 0, 0});
    Add("LG", "Flatron", "75", "180");
    Add("Samsung", "793DF", "85", "250");
    ASSERT_EQ(node_blocks::in_use(), node_blocks::nodes_per_slab);
    const auto nodes = NodesOf(st);
    const auto rows = DataRows();

    Type(Form1->Edit1, "Sony");
    Type(Form1->Edit2, "Trinitron");
    Type(Form1->Edit3, "100");
    Type(Form1->Edit4, "300");
    // Armed as the handler starts, so only the handler's own allocations can fail.
    const std::function<void()> add = Form1->Button1->OnClick;
    Form1->Button1->OnClick = [&add] {
        slab_allocations_until_failure = 0;
        add();
    };
    Click(Form1->Button1);
    slab_allocations_until_failure = -1;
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
    // More records than a slab holds, so the listing needs a second slab.
    const int slab = static_cast<int>(node_blocks::nodes_per_slab);
    const int records = slab + 6;
    for (int i = 0; i < records; ++i)
        st.push(monitor{"f", "m", i, i * 10});
    Form1->StringGrid1->SetRowCount(records + 1);
    const auto nodes = NodesOf(st);
    // The listing's second slab cannot be had: a slab's worth of rows is written, then it stops.
    slab_allocations_until_failure = 1;
    EXPECT_THROW(ShowStack(st), std::bad_alloc);
    slab_allocations_until_failure = -1;
    const int last_listed = records - slab;
    EXPECT_EQ(Row(slab), (std::vector<std::string>{"f", "m", std::to_string(last_listed),
                                                   std::to_string(last_listed * 10)}));
    EXPECT_EQ(Row(slab + 1), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(NodesOf(st), nodes);
    for (int price = (records - 1) * 10; price >= 0; price -= 10)
        ASSERT_EQ(st.pop()->zena, price);
    EXPECT_TRUE(st.empty());
}

// Where an Add runs out of memory: the grid's new row, or the listing of the stack with the new
// record (its first slab; st's push takes a slot of the slab it has).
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
        ASSERT_LT(1023u, node_blocks::nodes_per_slab) << "st's push needs no new slab";
    }

    // Clicks Add with the failure armed for the handler's own allocations alone.
    static void ClickAddFailing(const AddFailure& failure) {
        const std::function<void()> add = Form1->Button1->OnClick;
        Form1->Button1->OnClick = [&add, &failure] {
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
                      AddFailure{"Listing", &slab_allocations_until_failure, 0}),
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
