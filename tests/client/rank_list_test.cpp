// The wealth rank list over the hall: the request under the spinner, the rows with their medals and
// highlight, the player's own bar, whole amounts, and rows that keep their data while the list scrolls.
#include <gtest/gtest.h>

#include "app/modules/ranklist/RankListView.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"
#include "hall_fixture.h"

namespace {

using halltest::HallTest;
using nlohmann::ordered_json;

constexpr std::int64_t kPlayer = 100001;  // the fixture's player

// A reply listing these user ids in place order; player i is "玩家i" with 1000 × (100 − i) coins.
ordered_json listing(const std::vector<std::int64_t>& ids) {
    // Made an array explicitly, so that no ids gives an empty list and not a JSON null.
    ordered_json info = ordered_json::array();
    int i = 0;
    for (std::int64_t id : ids) {
        // Counts before use, so places start at 1: the first entry gets 99000 coins and FaceID 2,
        // the fifth 95000 and FaceID 1. Names follow the place and not the id, so an id listed
        // twice yields two distinguishable rows.
        ++i;
        info.push_back({{"UserID", id}, {"NickName", "玩家" + std::to_string(i)},
                        {"Score", 1000 * (100 - i)}, {"FaceID", i % 5 + 1}});
    }
    return {{"Info", info}};
}

// A test calls open(), which leaves the popup waiting for its list, then reply() to fill it, and
// reads the rows through helpers that accept a null node. A missing row or child therefore ends in
// a failed comparison that shows what was absent, not in a crash.
class RankList : public HallTest {
protected:
    std::shared_ptr<RankListView> open() {
        auto hall = enterHall();
        // Drops whatever entering the hall sent, so that the messages found later are the popup's
        // own.
        host.clearSent();
        auto popup = std::dynamic_pointer_cast<RankListView>(hall->showWithNode("ranklist.RankListView"));
        // Lets the popup finish opening before a test looks at it.
        runFrames(30);
        return popup;
    }
    // Answers under the same pair of numbers, 7 and 1, that the request is looked up by.
    void reply(const ordered_json& body) { logonReply(7, 1, "logon.message.ReplyRankListInfo", body); }

    // Null when the table has no cell for that index, which is also the case for rows scrolled out
    // of view.
    static engine::NodePtr row(const std::shared_ptr<RankListView>& view, std::size_t index) {
        auto table = view->tableView();
        auto cell = table ? table->cellAtIndex(index) : nullptr;
        return cell ? cell->getChildByName("cell") : nullptr;
    }
    // Gives "?" for a missing or differently typed child, which tells it apart from a label that
    // is there but empty.
    static std::string textIn(const engine::NodePtr& node, const std::string& name) {
        auto label = node ? std::dynamic_pointer_cast<engine::ui::Text>(node->getChildByName(name)) : nullptr;
        return label ? label->string() : "?";
    }
    // Reads the child's own flag; a missing child counts as not shown.
    static bool shownIn(const engine::NodePtr& node, const std::string& name) {
        auto child = node ? node->getChildByName(name) : nullptr;
        return child && child->isVisible();
    }
    static std::string pictureIn(const engine::NodePtr& node, const std::string& name) {
        auto image = node ? std::dynamic_pointer_cast<engine::ui::ImageView>(node->getChildByName(name)) : nullptr;
        return image ? image->textureName() : "?";
    }
    // What a row shows, in one line: place text, medal, highlight, nickname, coins.
    static std::string rowLine(const engine::NodePtr& r) {
        // Takes the fifth character from the end, the one just before ".png": a name ending in
        // 3.png gives 3.
        std::string medal = shownIn(r, "icon") ? pictureIn(r, "icon").substr(pictureIn(r, "icon").size() - 5, 1) : "-";
        // The place text is read even when hidden and then marked, so a medal row in first place
        // reads "1(hidden) medal 1 number" and goes on with its nickname and coins.
        return textIn(r, "rank_num") + (shownIn(r, "rank_num") ? "" : "(hidden)") + " medal " + medal +
               (shownIn(r, "rank_num_icon") ? " number" : "") + (shownIn(r, "mine_item_bg") ? " mine" : "") +
               " " + textIn(r, "nick_name") + " " + textIn(r, "score_num");
    }
};

TEST_F(RankList, AsksForListZeroUnderTheSpinnerAndFillsOnTheReply) {
    auto view = open();
    ASSERT_TRUE(view);
    const auto sent = host.sentTo(7, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The fallback of -1 makes a request without a RankID fail, where a fallback of 0 would pass.
    EXPECT_EQ(host.decodeSent(sent[0], "logon.message.RequestRankListInfo").value("RankID", -1), 0);
    // Input stays off from the request until the reply, and the own bar stays hidden as long.
    EXPECT_FALSE(engine::Director::get().isInputEnabled());
    EXPECT_FALSE(visible(*view, "rank_my_node"));

    reply(listing({7, kPlayer, 9}));
    EXPECT_TRUE(engine::Director::get().isInputEnabled());
    EXPECT_EQ(rowLine(row(view, 0)), "1(hidden) medal 1 number 玩家1 99000");
    // The player is second of the three, so only this row carries the highlight; its coins are
    // 1000 × (100 − 2).
    EXPECT_EQ(rowLine(row(view, 1)), "2(hidden) medal 2 number mine 玩家2 98000");
    EXPECT_EQ(pictureIn(row(view, 1), "rank_num_icon"), "Modules/Hall/RankList/Source/paihang1_num2.png");
    // Place 2 has FaceID 2 % 5 + 1 = 3, which picks the picture ending in _3.
    EXPECT_EQ(pictureIn(row(view, 1), "head_img"), "Modules/Public/Source/Image/Public_touxiangsucai1_3.png");
    EXPECT_TRUE(visible(*view, "rank_my_node"));
    EXPECT_TRUE(visible(*view, "rank_self_rankIcon"));
    EXPECT_EQ(text(*view, "rank_self_rank_num"), "2");
    EXPECT_EQ(text(*view, "rank_self_score_num"), "100000") << "the own bar reads the player record";
    EXPECT_EQ(text(*view, "rank_self_nick_name"), "游客100001");
}

TEST_F(RankList, TheOwnPlaceIsTheFirstListingOfThePlayer) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> ids;
        // Counted from 0 and the last row in each case that has rows, which is why jumping to the
        // bottom brings it into view.
        std::size_t row;  // the row to look at
        // Empty when there is no row to compare.
        std::string line;
        std::string ownText;
        bool ownMedal;
    };
    // In "listed twice" the player holds places 2 and 4: the bar must say 2 with a medal, and row
    // 4 must not be highlighted although it has the player's id.
    const std::vector<Case> cases{
        {"third of three", {1, 2, kPlayer}, 2, "3(hidden) medal 3 number mine 玩家3 97000", "3", true},
        {"ninth", {1, 2, 3, 4, 5, 6, 7, 8, kPlayer}, 8, "9 medal - mine 玩家9 91000", "9", false},
        {"not listed", {1, 2, 3, 4}, 3, "4 medal - 玩家4 96000", "未上榜", false},
        {"listed twice", {1, kPlayer, 3, kPlayer}, 3, "4 medal - 玩家4 96000", "2", true},
        {"empty list", {}, 0, "", "未上榜", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter("hall.HCHallView");
        auto view = open();
        reply(listing(c.ids));
        if (!c.line.empty()) {
            // A row has a cell only while it is in view, and the table needs a frame to make its
            // cells after the jump.
            view->tableView()->jumpToBottom();
            runFrames(1);
            EXPECT_EQ(rowLine(row(view, c.row)), c.line);
        }
        EXPECT_EQ(text(*view, "rank_self_rank_num"), c.ownText);
        EXPECT_EQ(visible(*view, "rank_self_rankIcon"), c.ownMedal);
        backKey();
        // Gives the popup time to close before the next case opens another.
        runFrames(30);
    }
}

TEST_F(RankList, LargeAmountsShowWhole) {
    auto view = open();
    // The second score is 2^53 + 1, which a double cannot hold: passing through one would show
    // 9007199254740992.
    reply({{"Info", ordered_json::array({{{"UserID", 1}, {"NickName", "富豪"}, {"Score", 123456789}, {"FaceID", 1}},
                                         {{"UserID", 2},
                                          {"NickName", "首富"},
                                          {"Score", std::int64_t{9007199254740993}},
                                          {"FaceID", 2}}})}});
    EXPECT_EQ(textIn(row(view, 0), "score_num"), "123456789");
    EXPECT_EQ(textIn(row(view, 1), "score_num"), "9007199254740993");
}

TEST_F(RankList, RowsKeepTheirOwnDataWhileTheListScrollsDownAndUp) {
    std::vector<std::int64_t> ids;
    // The player is put in place 2, so the highlight and a medal sit in a row that leaves the view
    // when the list scrolls.
    for (int i = 1; i <= 20; ++i)
        ids.push_back(i == 2 ? kPlayer : i);
    auto view = open();
    reply(listing(ids));
    auto table = view->tableView();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfCells(), 20u);
    // Checks each row that has a cell and skips the rest, so it would pass on an empty table; the
    // assertions around its calls make sure that the rows of interest are there.
    auto check = [&] {
        for (std::size_t i = 0; i < 20; ++i) {
            auto r = row(view, i);
            if (!r) continue;
            const int place = static_cast<int>(i) + 1;
            SCOPED_TRACE(place);
            EXPECT_EQ(textIn(r, "rank_num"), std::to_string(place));
            EXPECT_EQ(textIn(r, "nick_name"), "玩家" + std::to_string(place));
            // The first three places show a medal in place of the number text, so exactly one of
            // the two is visible in any row.
            EXPECT_EQ(shownIn(r, "icon"), place <= 3);
            EXPECT_EQ(shownIn(r, "rank_num"), place > 3);
            EXPECT_EQ(shownIn(r, "mine_item_bg"), place == 2);
        }
    };
    check();
    // Shows that row 1 had a cell before the jump, without which its absence afterwards would
    // prove nothing.
    ASSERT_TRUE(row(view, 1));
    table->jumpToBottom();
    runFrames(1);
    EXPECT_FALSE(row(view, 1)) << "the top rows went to be reused";
    ASSERT_TRUE(row(view, 19));
    check();
    // On the way back, cells that last showed plain rows must regain the medals and the highlight.
    table->jumpToTop();
    runFrames(1);
    ASSERT_TRUE(row(view, 0));
    check();
}

}  // namespace
