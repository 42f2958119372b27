// The bull table's popups: the trend record (the last ten rounds, the newest framed under the pointer),
// the reward pool's plain amount, the help popup's tabs and pages, and the two spare layouts. A picture
// of the record is saved under the build folder (brnn-shots/) for a person to look at.
#include <array>
#include <filesystem>
#include <map>
#include <set>

#include "app/games/brnn/BRNNGameRecord.h"
#include "app/modules/help/HCBrnnHelpView.h"
#include "brnn_fixture.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/TextRasterizer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/WebView.h"
#include "layout/Loader.h"

namespace {

using namespace brnntest;

// Searches depth first, starting with the root itself, and returns the first match in child order,
// or null. Where a name occurs more than once the later nodes are never reached, so use countNodes
// for those. The root must not be null.
engine::NodePtr findNode(const engine::NodePtr& root, const std::string& name) {
    if (root->name() == name) return root;
    for (const auto& child : root->children()) {
        if (auto found = findNode(child, name)) return found;
    }
    return nullptr;
}

int countNodes(const engine::NodePtr& root, const std::string& name) {
    int n = root->name() == name ? 1 : 0;
    for (const auto& child : root->children())
        n += countNodes(child, name);
    return n;
}

class BRNNPopups : public BRNNTable {
protected:
    // Opens the table with a pool whose shortened and plain forms differ, so the pool tests can
    // tell which of the two a text shows.
    std::shared_ptr<BRNNView> seated() {
        auto view = open();
        loginReply();
        Json body = snapshot();
        body["PrizePoolScore"] = 4165456;
        push(151, "ServerScenceMessageFree", body);
        host.advanceFrames(20);
        return view;
    }
    // Round r: the areas won as the bits of r, tian the lowest.
    static Json rounds(int count) {
        // Starts as an explicit array, so a count of 0 sends an empty list and not a null. Rounds
        // are numbered from 1, which gives the columns different patterns: round 5 is binary 0101
        // and wins Tian and Xuan, round 10 is 1010 and wins Di and Huang.
        Json items = Json::array();
        for (int r = 1; r <= count; ++r) {
            items.push_back({{"Tian", (r & 1) != 0},
                             {"Di", (r & 2) != 0},
                             {"Xuan", (r & 4) != 0},
                             {"Huang", (r & 8) != 0}});
        }
        return items;
    }
};

// ---- the record ----------------------------------------------------------------------------------

struct RecordCase {
    const char* name;
    int items;
    // With more than ten items the oldest fall away: twelve items leave rounds 3 to 12, so this is
    // 12 - 10 + 1 = 3. For the empty record it is never used, as there is no column.
    int firstRound;  // the round of the first column
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name << " " << c.items << " items";
}

class BRNNRecord : public BRNNPopups, public ::testing::WithParamInterface<RecordCase> {};

// Follows one request through its stages: the message is sent and the spinner is up, the reply
// fills the columns and takes the spinner down, then the popup is closed and a second reply comes
// too late.
TEST_P(BRNNRecord, ShowsTheLastTenRoundsTheNewestFramedUnderThePointer) {
    const RecordCase& c = GetParam();
    auto view = seated();
    host.clearSent();
    view->requestGameRecord();
    host.advanceFrames(20);
    EXPECT_EQ(host.sentTo(150, 4).size(), 1u);
    // The table holds the popup by a weak pointer, so it has to be locked, and the lock gives null
    // once the popup is gone.
    auto popup = std::dynamic_pointer_cast<BRNNGameRecord>(view->recordPool.recordLayer.lock());
    ASSERT_TRUE(popup);
    EXPECT_TRUE(spinnerUp()) << "waiting for the record";
    push(4, "ServerMessageReplyRecords", {{"Items", rounds(c.items)}});
    host.advanceFrames(2);
    EXPECT_FALSE(spinnerUp());

    const int shown = std::min(c.items, 10);
    ASSERT_TRUE(popup->tableView);
    EXPECT_EQ(popup->tableView->numberOfCells(), static_cast<std::size_t>(shown));
    EXPECT_FALSE(popup->tableView->isContentScroll());
    const auto cells = popup->tableView->visibleCells();
    // As the columns do not scroll, every one of them must be among the visible cells, at most
    // ten.
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(shown));
    for (const auto& cell : cells) {
        // The column number is taken from the cell itself and not from the loop, so the check does
        // not depend on the order in which visible cells are returned.
        const int k = static_cast<int>(cell->idx());
        const int round = c.firstRound + k;
        SCOPED_TRACE("column " + std::to_string(k));
        EXPECT_NEAR(cell->position().x, 73.9f * k, 0.01f);
        for (int row = 0; row < 4; ++row) {
            // Inside a cell the marks carry the tags 10 to 13 from the top row of the data, Tian,
            // to Huang, and tag 1 is the frame. Changing a tag in the popup breaks these lookups.
            auto mark = std::dynamic_pointer_cast<engine::Sprite>(cell->getChildByTag(10 + row));
            ASSERT_TRUE(mark);
            EXPECT_EQ(mark->position(), (engine::Vec2{40, BRNNGameRecord::kMarkY[row]}));
            // The row number picks the bit that rounds() set for that area. In the case of twelve,
            // column 0 is round 3, binary 0011, so rows 0 and 1 are won and rows 2 and 3 are lost.
            const bool won = (round >> row) & 1;
            EXPECT_EQ(mark->texture()->key(), won ? "Games/BRNN/record/brnn_record_win.png"
                                                  : "Games/BRNN/record/brnn_record_lose.png");
        }
        EXPECT_EQ(cell->getChildByTag(1)->isVisible(), k == shown - 1) << "only the newest is framed";
    }
    // The pointer stands over the newest column (the empty record: one column left of the first).
    auto pointer = popup->field("brnn_record_point_new_1");
    // For ten columns this is -320 + 73.9 * 9 = 345.1, while the pointer's 776.97 less 432 is
    // 344.97. That steady gap of 0.13 is why the tolerance is 0.2 here and can be 0.01 in the next
    // check, which uses the pointer's own base. With no columns the formula gives -393.9, one step
    // left of the first.
    const float newest = -320 + 73.9f * static_cast<float>(shown - 1);
    EXPECT_NEAR(pointer->position().x - 432, newest, 0.2f);
    EXPECT_NEAR(pointer->position().x, 776.97f - (10 - shown) * 73.9f, 0.01f);

    // The popup closes and forgets; a late reply changes nothing.
    ui().removeWithNode("brnn.BRNNGameRecord");
    host.advanceFrames(30);
    // The test's own popup pointer still keeps the object alive at this point, so the weak pointer
    // can be expired only because the table cleared it. The reply that follows therefore finds no
    // popup to fill.
    EXPECT_TRUE(view->recordPool.recordLayer.expired());
    push(4, "ServerMessageReplyRecords", {{"Items", rounds(2)}});
}

INSTANTIATE_TEST_SUITE_P(Cases, BRNNRecord,
                         ::testing::Values(RecordCase{"Three", 3, 1}, RecordCase{"None", 0, 1},
                                           RecordCase{"Ten", 10, 1}, RecordCase{"Twelve", 12, 3}),
                         logintest::CaseName());

// An item without its four fields must still make a column, with each missing field read as a
// loss.
TEST_F(BRNNPopups, ARecordItemWithoutItsFieldsShowsFourLosses) {
    auto view = seated();
    view->requestGameRecord();
    host.advanceFrames(20);
    push(4, "ServerMessageReplyRecords", {{"Items", {Json::object()}}});
    auto popup = std::dynamic_pointer_cast<BRNNGameRecord>(view->recordPool.recordLayer.lock());
    ASSERT_TRUE(popup);
    auto cell = popup->tableView->cellAtIndex(0);
    ASSERT_TRUE(cell);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(std::dynamic_pointer_cast<engine::Sprite>(cell->getChildByTag(10 + row))->texture()->key(),
                  "Games/BRNN/record/brnn_record_lose.png");
    }
}

// ---- the reward pool -----------------------------------------------------------------------------

TEST_F(BRNNPopups, ThePoolShowsItsPlainNumberAndKeepsItWhileOpen) {
    auto view = seated();
    // The short form cuts off and does not round: 4165456 / 10000 is 416.5456, which is shown as
    // 416.54 and not as 416.55.
    EXPECT_EQ(text(*view, "brnn_Text_jiangchi_num"), "416.54万");
    view->rewardPoolEvent();
    host.advanceFrames(20);
    // The popup just opened is the current node of the interface, so it is reached here without a
    // pointer from the table.
    auto popup = std::dynamic_pointer_cast<ViewBase>(ui().HCCurrentNode());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getName(), "brnn.RewardPool");
    EXPECT_EQ(text(*popup, "brnn_score_num"), "4165456");
    // A line taller than the amount's box is not drawn at all.
    auto amount = std::dynamic_pointer_cast<engine::ui::Text>(popup->field("brnn_score_num"));
    ASSERT_TRUE(amount);
    // Runs the label's text and style through the line placement by itself. An amount can have the
    // right string and still be invisible, so the text check above is not enough; one placed line
    // means it fits.
    std::vector<engine::PlacedLine> lines;
    engine::TextRasterizer::placeLines(amount->label()->block(), amount->label()->style(), lines);
    EXPECT_EQ(lines.size(), 1u) << "the amount is drawn";
    auto root = popup->getResourceNode();
    for (const char* label : {"四炸", "五花牛", "五小牛"}) {
        bool found = false;
        // Each label may sit in any of the three nodes. The check asks that all three texts are
        // there, not which node carries which.
        for (const char* name : {"Text_5_0", "Text_5_0_0", "Text_5_0_0_0"}) {
            auto t = std::dynamic_pointer_cast<engine::ui::Text>(findNode(root, name));
            found = found || (t && t->string() == label);
        }
        EXPECT_TRUE(found) << label;
    }
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(findNode(root, "Text_1"))->string(), "40%");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(findNode(root, "Text_5_1_0_0"))->string(), "");

    // The settlement lowers the pool to 7 while the popup is open. The table's text follows at
    // once, without a frame being run, and 7 is too small for the shortened form. The popup took
    // its amount when it opened.
    push(104, "ServerMessageSettlementResult", {{"Score", 51000}, {"PrizePoolScore", 7}});
    EXPECT_EQ(text(*view, "brnn_Text_jiangchi_num"), "7");
    EXPECT_EQ(text(*popup, "brnn_score_num"), "4165456") << "the open popup keeps its amount";
}

// ---- help ----------------------------------------------------------------------------------------

struct HelpCase {
    const char* name;
    host::Platform platform;
};

void PrintTo(const HelpCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNHelp : public BRNNPopups, public ::testing::WithParamInterface<HelpCase> {
protected:
    void SetUp() override {
        // The base set-up runs first, so the list read afterwards is the one it leaves behind. The
        // folder is added at the end, which keeps the folders already listed ahead of it in the
        // search.
        BRNNPopups::SetUp();
        // The packaged pages are found under the modules' folder, as at start-up.
        auto paths = engine::FileUtils::instance().searchPaths();
        paths.push_back(std::string(HC_SOURCE_DIR) + "/src/app/modules");
        engine::FileUtils::instance().setSearchPaths(paths);
    }
    // The view arrives as a const reference, but showing a popup changes it, hence the cast; it is
    // allowed because the views passed in were not created const. A popup of the wrong type gives
    // a failure and null, so callers assert the result.
    std::shared_ptr<HCBrnnHelpView> openHelp(const ViewBase& under) {
        const_cast<ViewBase&>(under).showWithNode("help.HCBrnnHelpView");
        host.advanceFrames(20);
        auto popup = std::dynamic_pointer_cast<HCBrnnHelpView>(ui().HCCurrentNode());
        EXPECT_TRUE(popup);
        return popup;
    }
    // A missing tab, or one that is no button, reads as disabled. An expected "disabled" proves
    // little alone, so the test also sees the first and third tabs enabled at another moment.
    static bool enabled(const ViewBase& popup, const char* tab) {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(popup.field(tab));
        return button && button->isEnabled();
    }
};

TEST_P(BRNNHelp, OpensOnTheRulesAndEachTabFindsItsPackagedPage) {
    // The platform is set before the table and the help popup exist, so whatever they choose by
    // platform is chosen under the one being tested. The expected addresses are the same on all
    // three.
    host.setPlatform(GetParam().platform);
    auto view = seated();
    auto help = openHelp(*view);
    ASSERT_TRUE(help);
    // The web view is kept in a static weak pointer of the class, which refers to the popup opened
    // last.
    auto web = HCBrnnHelpView::WebView.lock();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->contentSize(), (engine::Size{720, 370}));
    EXPECT_EQ(web->url(), "help/cuilan/niu-help01.html");
    EXPECT_FALSE(web->loadedFile().empty()) << "found through the file search";
    EXPECT_NE(web->shownText().find("规则介绍"), std::string::npos);
    // The tab of the page on show is the disabled one, so the buttons' states tell which page is
    // open.
    EXPECT_FALSE(enabled(*help, "BrnnHelp_btn1"));
    EXPECT_TRUE(enabled(*help, "BrnnHelp_btn2"));
    EXPECT_TRUE(enabled(*help, "BrnnHelp_btn3"));

    help->touchUp(help->field("BrnnHelp_btn3"));
    EXPECT_EQ(web->url(), "help/cuilan/niu-help03.html");
    EXPECT_NE(web->shownText().find("五小牛"), std::string::npos);
    EXPECT_TRUE(enabled(*help, "BrnnHelp_btn1"));
    EXPECT_FALSE(enabled(*help, "BrnnHelp_btn3"));
    help->touchUp(help->field("BrnnHelp_btn1"));
    EXPECT_NE(web->shownText().find("规则介绍"), std::string::npos);
    // Looks at each address asked for so far and not just the current one, so a detour through the
    // Android asset path on any tab would be noticed.
    for (const std::string& asked : web->requests())
        EXPECT_EQ(asked.find("android_asset"), std::string::npos) << asked;

    // Reopened, it starts on the first page again.
    help->touchUp(help->field("BrnnHelp_btn2"));
    ui().removeWithNode("help.HCBrnnHelpView");
    host.advanceFrames(30);
    auto again = openHelp(*view);
    ASSERT_TRUE(again);
    EXPECT_FALSE(enabled(*again, "BrnnHelp_btn1"));
    EXPECT_TRUE(enabled(*again, "BrnnHelp_btn2"));
    // Locked anew, since the pointer taken earlier belongs to the closed popup's web view.
    EXPECT_EQ(HCBrnnHelpView::WebView.lock()->url(), "help/cuilan/niu-help01.html");
}

INSTANTIATE_TEST_SUITE_P(Platforms, BRNNHelp,
                         ::testing::Values(HelpCase{"windows", host::Platform::Windows},
                                           HelpCase{"android", host::Platform::Android},
                                           HelpCase{"iphone", host::Platform::IPhone}),
                         logintest::CaseName());

// ---- the spare layouts ---------------------------------------------------------------------------

TEST_F(BRNNPopups, TheSparePanelsBuildWithTheirNodes) {
    // The two layouts are created directly by their module path, without a view around them, so
    // this checks their nodes and first state and no behaviour.
    auto chat = layout::create("Games/BRNN/BrnnChatExpressionNode").root;
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->name(), "brnn_Node");
    for (const char* name : {"brnn_Image_1", "brnn_Chat_Button_xiazuo", "brnn_Chat_Button_Close"})
        EXPECT_TRUE(findNode(chat, name)) << name;
    auto expressions = std::dynamic_pointer_cast<engine::ui::Button>(findNode(chat, "brnn_Button_3"));
    auto messages = std::dynamic_pointer_cast<engine::ui::Button>(findNode(chat, "brnn_Button_4"));
    ASSERT_TRUE(expressions && messages);
    EXPECT_TRUE(expressions->isBright());
    EXPECT_FALSE(messages->isBright()) << "the message tab is drawn unlit";

    auto strip = layout::create("Games/BRNN/top_three").root;
    ASSERT_TRUE(strip);
    // Counted, because the same name is used for several heads and a search by name would stop at
    // the first.
    EXPECT_EQ(countNodes(strip, "head_pic"), 4);
    for (const char* name : {"brnn_Panel_1", "brnn_headPos1", "brnn_headPos2", "brnn_headPos3", "brnn_my_pos",
                             "brnn_score_text1", "brnn_score_text2", "brnn_score_text3", "brnn_my_score",
                             "brnn_top1", "brnn_top2", "brnn_top3", "brnn_banker_icon_1"})
        EXPECT_TRUE(findNode(strip, name)) << name;
    EXPECT_EQ(findNode(strip, "brnn_my_pos")->position(), (engine::Vec2{420, 58}));
    auto panel = std::dynamic_pointer_cast<engine::ui::Widget>(findNode(strip, "brnn_Panel_1"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isTouchEnabled());
}

// ---- a picture -----------------------------------------------------------------------------------

TEST_F(BRNNPopups, TheRecordDrawnHeadless) {
    // The renderer is replaced before the table is opened, so the picture of the table and the
    // picture of the popup come from the same one and can be compared pixel by pixel.
    auto renderer = engine::SdlRenderer::createHeadless();
    ASSERT_TRUE(renderer);
    engine::Director::get().setRenderer(std::move(renderer));
    auto view = seated();
    engine::Director::get().drawScene();
    const engine::Image table = engine::Director::get().renderer().readPixels();
    view->requestGameRecord();
    host.advanceFrames(20);
    push(4, "ServerMessageReplyRecords", {{"Items", rounds(12)}});
    host.advanceFrames(20);
    engine::Director::get().drawScene();
    const engine::Image picture = engine::Director::get().renderer().readPixels();
    const auto folder = std::filesystem::path(HC_BINARY_DIR) / "brnn-shots";
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_TRUE(picture.savePng((folder / "record.png").string(), &error)) << error;

    // Every mark is drawn where it stands, over the table, a won area in one colour and a lost one in another.
    auto popup = std::dynamic_pointer_cast<BRNNGameRecord>(view->recordPool.recordLayer.lock());
    ASSERT_TRUE(popup && popup->tableView);
    // Node positions are used as pixel positions below, which holds only while the picture is as
    // wide as the design screen.
    ASSERT_EQ(picture.width(), static_cast<int>(engine::kDesignWidth));
    std::map<std::string, std::set<std::array<int, 3>>> colours;  // by the mark's picture
    int marks = 0;
    for (std::size_t i = 0; i < popup->tableView->numberOfCells(); ++i) {
        auto cell = popup->tableView->cellAtIndex(i);
        ASSERT_TRUE(cell);
        for (int row = 0; row < 4; ++row) {
            auto mark = std::dynamic_pointer_cast<engine::Sprite>(cell->getChildByTag(10 + row));
            ASSERT_TRUE(mark && mark->texture());
            const engine::Rect box = mark->worldBoundingBox();
            const int x = static_cast<int>(box.origin.x + box.size.width / 2);
            // Node coordinates run upwards and picture rows run downwards, so the height is turned
            // over: on a screen 640 high, a centre at 600 is read from row 40.
            const int y = static_cast<int>(engine::kDesignHeight - (box.origin.y + box.size.height / 2));
            const engine::Rgba shown = picture.at(x, y);
            EXPECT_NE(shown, table.at(x, y)) << "cell " << i << " row " << row << ": the mark is not drawn";
            // Dividing by 16 leaves sixteen steps for each channel, so slight differences of shade
            // fall together: 200 and 207 both give 12, while 208 gives 13.
            colours[mark->texture()->key()].insert({shown.r / 16, shown.g / 16, shown.b / 16});
            ++marks;
        }
    }
    EXPECT_EQ(marks, 40) << "the latest ten rounds";
    ASSERT_EQ(colours.size(), 2u) << "won and lost marks";
    // The map is sorted by picture name, so the first set belongs to the lost marks and the second
    // to the won ones. The sets must share no colour at all; rounds 3 to 12 hold both kinds, so
    // neither is empty.
    const auto& first = colours.begin()->second;
    const auto& second = std::next(colours.begin())->second;
    for (const auto& colour : first)
        EXPECT_FALSE(second.contains(colour)) << "a won and a lost mark look alike";
}

}  // namespace
