// Lists filled through a recycling table view, and the grid layout of a panel's children.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ListView.h"
#include "engine/ui/TableView.h"
#include "layout/Loader.h"
#include "support/CaseNames.h"
#include "view_utils_fixture.h"

namespace {

using nlohmann::ordered_json;

// Rows of JSON go into HCUtilsView::initListView, which puts a recycling table view where a
// ListView stood; the cases read the result back from the table's cells. ListFiller prepares the
// panel, the list and the row template, and its fill() hands over a callback that notes each row
// built in fills, so a case can tell which rows were made and in what order. A second fill in one
// case works on the table left by the first. The rest checks the array helpers and the grid that
// places a panel's children, which share nothing with the list cases.
ordered_json entries(int count, const std::string& prefix) {
    ordered_json list = ordered_json::array();
    // Counting from 1 matches the index that the fill callback receives: entries(10, "m") gives m1
    // to m10, and m1 arrives with index 1.
    for (int i = 1; i <= count; ++i)
        list.push_back({{"Message", prefix + std::to_string(i)}});
    return list;
}

// Throws if the item has no such entry, or if the entry holds something other than an
// ordered_json, so a row filled without its data fails the case at once.
const ordered_json& itemDataOf(const engine::NodePtr& item) {
    return std::any_cast<const ordered_json&>(item->userData().at(HCUtilsView::kItemData));
}

class ListFiller : public viewtest::ViewUtilsTest {
protected:
    void SetUp() override {
        ViewUtilsTest::SetUp();
        panel = engine::Node::create();
        view->addChild(panel);
        list = engine::ui::ListView::create();
        // The size, anchor and position set here are what the table is later compared with.
        list->setContentSize({300, 200});
        list->setAnchorPoint({0.5f, 0.5f});
        list->setPosition({160, 120});
        panel->addChild(list);

        // A flat template (height 1), as a layout builds it.
        made = layout::Loader::instance().createFromText(
            R"({"type": "layout", "root": {"kind": "Node", "children": [
            {"kind": "Panel", "name": "item", "size": [300, 1], "children": [
              {"kind": "Text", "name": "label", "text": "---", "size": [120, 30]},
              {"kind": "Node", "name": "icon", "size": [40, 40]}]}]}})",
            "row.json");
        // The template is a child inside the tree that made.root holds, which is why made is a
        // member and not a local.
        rowTemplate = made.root->getChildByName("item");
    }

    // The row items the table shows now.
    std::set<engine::Node*> shownItems(const std::shared_ptr<engine::ui::TableView>& table) const {
        // Plain addresses are enough, because the sets are only compared for identity and the
        // nodes are not used through them.
        std::set<engine::Node*> items;
        for (const auto& cell : table->visibleCells())
            items.insert(cell->getChildByName("cell").get());
        return items;
    }

    // Without a rowHeight the rows are 50 high, and without touched the table gets no touch
    // handler, even if an earlier fill had set one.
    std::shared_ptr<engine::ui::TableView> fill(const ordered_json& data, std::optional<float> rowHeight = {},
                                                HCUtilsView::ListTouched touched = {}) {
        return HCUtilsView::initListView(
            list, data, rowTemplate,
            [this](const engine::NodePtr& item, const ordered_json& element, int index) {
                fills.emplace_back(index, element.value("Message", ""));
                // The row's data has to be on the item before this callback runs, so a filler may
                // read it from there.
                EXPECT_EQ(itemDataOf(item), element);
            },
            std::move(touched), rowHeight);
    }

    engine::NodePtr panel;
    engine::ui::ListViewPtr list;
    layout::Created made;
    engine::NodePtr rowTemplate;
    // Index and message of each row built, in the order of the calls; it grows across fills unless
    // a case clears it.
    std::vector<std::pair<int, std::string>> fills;
};

TEST_F(ListFiller, TableTakesTheListsPlaceWithRowsOfFiftyFromTheTop) {
    auto table = fill(entries(10, "m"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->parent(), panel);
    // The list is hidden by a zero x scale and stays a child of the panel, so its anchor and
    // position can still be compared below.
    EXPECT_EQ(list->scaleX(), 0);
    EXPECT_EQ(table->contentSize(), engine::Size(300, 200));
    EXPECT_EQ(table->anchorPoint(), list->anchorPoint());
    EXPECT_EQ(table->position(), list->position());
    EXPECT_EQ(table->numberOfCells(), 10u);

    auto first = table->cellAtIndex(0);
    auto second = table->cellAtIndex(1);
    ASSERT_TRUE(first && second);
    // The height of 50 belongs to the cell alone: the item inside keeps the template's height of
    // 1, and its children keep their sizes.
    EXPECT_EQ(first->contentSize(), engine::Size(300, 50));
    EXPECT_GT(first->positionY(), second->positionY()) << "row 1 is at the top";
    engine::NodePtr item = first->getChildByName("cell");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->anchorPoint(), engine::Vec2(0, 0));
    // Each row shows a copy, so the template itself stays free for the next row.
    EXPECT_NE(item, rowTemplate);
    EXPECT_EQ(item->contentSize(), engine::Size(300, 1));
    EXPECT_EQ(item->getChildByName("label")->contentSize(), engine::Size(120, 30));
    EXPECT_EQ(item->getChildByName("icon")->contentSize(), engine::Size(40, 40));
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front(), (std::pair<int, std::string>{1, "m1"}));
    // Ten rows of 50 need 500 pixels and the table is 200 high, so about four rows are in view.
    EXPECT_LT(fills.size(), 10u) << "only the rows in view are built";
}

TEST_F(ListFiller, ASecondFillReusesItsTableAndShowsOnlyTheNewRows) {
    auto table = fill(entries(10, "old"));
    const std::set<engine::Node*> firstItems = shownItems(table);
    // Cleared so that the last check sees the calls of the second fill only.
    fills.clear();

    // Three rows of 60 take 180 of the 200 pixels, so all three are in view and each is filled
    // exactly once. The first fill showed more rows than that, so there are enough cells to
    // recycle.
    auto again = fill(entries(3, "new"), 60.f);
    EXPECT_EQ(again, table);
    EXPECT_EQ(panel->childrenCount(), 2u) << "the list and one table";
    EXPECT_EQ(table->numberOfCells(), 3u);
    EXPECT_EQ(table->visibleCells().size(), 3u);
    // Index 3 had a row in the first fill; past the new end there must be no cell left over.
    EXPECT_EQ(table->cellAtIndex(3), nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        auto cell = table->cellAtIndex(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->contentSize().height, 60);
        EXPECT_EQ(itemDataOf(cell->getChildByName("cell")).value("Message", ""),
                  "new" + std::to_string(i + 1));
    }
    for (engine::Node* item : shownItems(table))
        EXPECT_TRUE(firstItems.count(item)) << "recycled cells keep their row items";
    EXPECT_EQ(fills, (std::vector<std::pair<int, std::string>>{{1, "new1"}, {2, "new2"}, {3, "new3"}}));
}

TEST_F(ListFiller, ATouchedRowReachesTheHandlerWithItsCell) {
    std::vector<std::string> touched;
    auto table = fill(entries(4, "t"), std::nullopt,
                      [&touched](engine::ui::TableView&, const engine::ui::TableViewCellPtr& cell) {
                          touched.push_back(itemDataOf(cell->getChildByName("cell")).value("Message", ""));
                      });
    auto cell = table->cellAtIndex(1);
    ASSERT_TRUE(cell);
    advance(0.05);  // the table enters the running scene
    // (150, 25) is the middle of a cell 300 wide and 50 high, turned into the world coordinates
    // that tap uses.
    tap(cell->convertToWorldSpace({150, 25}));
    EXPECT_EQ(touched, std::vector<std::string>{"t2"});

    fill(entries(4, "u"));  // handlers are replaced: no touch handler now
    // The cell is asked for again, because the refill may have put another cell at this index.
    tap(table->cellAtIndex(1)->convertToWorldSpace({150, 25}));
    EXPECT_EQ(touched.size(), 1u);
}

TEST(ArrayHelpers, AdditionStopsAtTheFirstGapAndRemovalEmptiesInPlace) {
    // A null value, as a field that was never set; the addition turns it into an array.
    ordered_json missing;
    EXPECT_EQ(HCUtilsView::arrayAddition(missing, ordered_json{1, 2}), (ordered_json{1, 2}));
    // Braces around a single number make the array [1], not the number 1.
    ordered_json a{1};
    // 2 is appended, the null ends the walk, and the 3 behind it is not reached.
    HCUtilsView::arrayAddition(a, ordered_json{2, nullptr, 3});
    EXPECT_EQ(a, (ordered_json{1, 2}));
    HCUtilsView::arrayAddition(a, ordered_json());
    EXPECT_EQ(a, (ordered_json{1, 2}));
    HCUtilsView::removeItem(a);
    EXPECT_EQ(a, ordered_json::array());
}

struct GridCase {
    const char* name;
    // Start corner, cell size, step from cell to cell, and whether rows are filled first; a value
    // left out keeps the grid's default.
    HCGridChanges changes;
    engine::Size panel;
    // Its length also sets how many children the test adds.
    std::vector<engine::Vec2> positions;
};

// GoogleTest finds this by argument type and prints the name; without it a failing case would show
// the raw bytes of the struct.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

class GridLayout : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLayout, PlacesChildrenFromTheStartCorner) {
    const GridCase& c = GetParam();
    auto panel = engine::Node::create();
    panel->setContentSize(c.panel);
    HCUtilsView::setHCGridConfig(*panel, c.changes);
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
        auto child = engine::Node::create();
        // An anchor other than (0, 0), so that the check below proves that adding the child resets
        // it.
        child->setAnchorPoint({0.5f, 0.5f});
        HCUtilsView::addHCGridChild(*panel, child);
    }
    std::vector<engine::Vec2> placed;
    for (const auto& child : panel->children()) {
        placed.push_back(child->position());
        EXPECT_EQ(child->anchorPoint(), engine::Vec2(0, 0));
    }
    EXPECT_EQ(placed, c.positions);
}

// Centred: three cells 42 wide at steps of 44 take 2 * 44 + 42 = 130, so x starts at (300 - 130) /
// 2 = 85, and y is (200 - 57) / 2 = 71.5. Top left: the first row sits at 120 - 50 = 70, and a
// third cell at x 100 would pass the panel's edge at 120. Columns: two cells take 45 + 40 = 85 of
// the height of 100, and two columns take 85 of the width, so the first starts at 200 - 85 = 115.
INSTANTIATE_TEST_SUITE_P(Corners, GridLayout,
                         ::testing::Values(
                             // One hand row centred both ways.
                             GridCase{
                                 "CenterCenter",
                                 {"center_center", engine::Size{42, 57}, engine::Vec2{44, -57}, std::nullopt},
                                 {300, 200},
                                 {{85, 71.5f}, {129, 71.5f}, {173, 71.5f}}},
                             // Rows first, downwards from the top left; the third child wraps.
                             GridCase{"LeftTopWraps",
                                      {std::nullopt, std::nullopt, engine::Vec2{50, -50}, std::nullopt},
                                      {120, 120},
                                      {{0, 70}, {50, 70}, {0, 20}}},
                             // Columns first from the bottom right; the third child opens a new column.
                             GridCase{"ColumnsRightBottom",
                                      {"right_bottom", engine::Size{40, 40}, engine::Vec2{45, -45}, false},
                                      {200, 100},
                                      {{115, 45}, {115, 0}, {160, 45}}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
