// The room list against the test host: the cards of each game, entering a room and its refusals, the
// state a refusal leaves, a level without a room, the release of the previous game's message table, the
// sound switch, the card sweep on a fake clock, the per-game card animations and the recharge push.
#include <gtest/gtest.h>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/help/HCBrnnHelpView.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/modules/shop/HCPurchaseSuccessScore.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"
#include "hall_fixture.h"
#include "support/CaseNames.h"

namespace {

using halltest::gateRoom;
using halltest::HallTest;
using halltest::ViewSwap;
using nlohmann::ordered_json;

class RoomListTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        // The counter is static and outlives a view, so without this reset a test would begin its
        // sweep at the card where an earlier test stopped.
        HCRoomListView::times = 1;
    }
    // The gate's rooms of one game: level, base bet, minimum and maximum.
    static void rooms(const std::string& game, const std::vector<std::array<std::int64_t, 4>>& levels) {
        // Rooms are added to the session's list and never removed here, so a second call for the
        // same game extends it.
        for (const auto& [level, baseBet, min, max] : levels)
            session().HCRoomList.add(
                RoomEntry::fromRecord(gateRoom(game, static_cast<int>(level), baseBet, min, max)));
    }
    std::shared_ptr<HCRoomListView> enterList(const std::string& game) {
        // Set before the scene is entered, because the list picks its rooms, texts and pictures by
        // this name.
        session().HCCurrentGameName = game;
        // A scene is entered anew only from another one.
        if (!services().HCUIManager().HCCurrentScene() || scene() == halltest::kRoomListView) enter("halltest.Before");
        auto view = std::dynamic_pointer_cast<HCRoomListView>(enter(halltest::kRoomListView));
        EXPECT_TRUE(view);
        // Two frames let the list build its cells before a test looks at them.
        runFrames(2);
        return view;
    }
    static std::shared_ptr<engine::ui::TableView> table(const ViewBase& view) {
        return std::dynamic_pointer_cast<engine::ui::TableView>(view.getChildByName("RoomList_TableView"));
    }
    static engine::NodePtr cell(const ViewBase& view, std::size_t level) {
        // Levels count from 1 and cells from 0. A view without the table gives null instead of
        // failing here.
        auto cards = table(view);
        return cards ? cards->cellAtIndex(level - 1) : nullptr;
    }
    // A card's node by tag: the card is the cell's first child.
    static std::string cardText(const ViewBase& view, std::size_t level, int tag) {
        // A missing cell, card or text gives a marker, which keeps a card that is absent apart
        // from one whose text is empty.
        engine::NodePtr at = cell(view, level);
        engine::NodePtr card = at && !at->children().empty() ? at->children().front() : nullptr;
        auto text = card ? std::dynamic_pointer_cast<engine::ui::Text>(card->getChildByTag(tag)) : nullptr;
        return text ? text->string() : "<none>";
    }
    // The card itself counts as one child, so 1 means a plain card and each running or lasting
    // animation adds one.
    static std::size_t underCell(const ViewBase& view, std::size_t level) {
        engine::NodePtr at = cell(view, level);
        return at ? at->childrenCount() : 0;
    }
};

TEST_F(RoomListTest, CardsShowTheirGamesTexts) {
    rooms("texas", {{1, 5000, 200000, 0}, {2, 50, 2000, 0}});
    auto holdem = enterList("texas");
    // The assertion comes first because the texts and pictures below are taken from cells that
    // must exist.
    ASSERT_EQ(table(*holdem)->numberOfCells(), 2u);
    EXPECT_EQ(cardText(*holdem, 1, 141), "盲注:5000/1万");
    EXPECT_EQ(cardText(*holdem, 1, 31), "最大携带:200万");
    EXPECT_TRUE(visible(*holdem, "RoomList_DzBg"));
    // The second card is used because its level, 2, and its picture number, 1, differ.
    engine::NodePtr card = cell(*holdem, 2)->children().front();
    auto picture = std::dynamic_pointer_cast<engine::ui::ImageView>(card->getChildByTag(15));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->textureName(), "RoomList/Source/DZImage/dzRoomImg_1.png");
    EXPECT_EQ(card->position(), (engine::Vec2{137.5f, 87}));

    // The texas rooms stay in the session. The slot list must still show only its own, and the
    // background of the first game must be hidden again.
    rooms("shz", {{1, 100, 0, 0}});
    auto slot = enterList("shz");
    EXPECT_EQ(cardText(*slot, 1, 31), "押分:100-1000");
    EXPECT_FALSE(visible(*slot, "RoomList_DzBg"));
    rooms("by", {{1, 1, 100, 100000}});
    EXPECT_EQ(cardText(*enterList("by"), 1, 31), "大于100进入");
    rooms("brnn", {{1, 100, 20000, 0}});
    EXPECT_EQ(cardText(*enterList("brnn"), 1, 31), "进房下线2万");
}

struct EntryCase {
    const char* name;
    // Both limits belong to the level 2 room. The level 1 room has none and is there only to make
    // level 2 a real choice.
    const char* game;
    std::int64_t min;
    std::int64_t max;
    std::int64_t coins;
    const char* scene;  // "" when refused
    const char* alert;
};
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}
// WithParamInterface adds the row to a fixture that is already a test, which avoids a second test
// base class.
class RoomListEntry : public RoomListTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(RoomListEntry, EntersOrRefusesByTheRoomsLimits) {
    const EntryCase& c = GetParam();
    // The coins must be in place before loginGame compares them with the limits.
    session().HCUserInfo = player(c.coins);
    rooms(c.game, {{1, 10, 0, 0}, {2, 500, c.min, c.max}});
    auto list = enterList(c.game);
    list->loginGame(2);
    // Leaves time for the room's scene to open when the player is let in. After a refusal the list
    // is still the scene.
    host.advance(1500);
    EXPECT_EQ(session().HCCurrentRoomName, "中级场");
    EXPECT_EQ(session().HCBaseBet, 500) << "set before the check";
    EXPECT_FALSE(session().HCIsJumpHell);
    // Guards the dereference below: the login request's preset is empty until a room has been
    // chosen.
    ASSERT_TRUE(CommonMsgDefine::LoginByUserIDRequest_151_0.proto);
    // The server of the chosen room is put into the login preset even when the player is then
    // refused.
    EXPECT_EQ((*CommonMsgDefine::LoginByUserIDRequest_151_0.proto)["ServerID"],
              session().HCRoomList.room(c.game, 2)->ServerID);
    if (*c.scene) {
        EXPECT_EQ(scene(), c.scene);
        EXPECT_TRUE(alerts().empty());
    } else {
        EXPECT_EQ(scene(), halltest::kRoomListView);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].info.content.value_or(""), c.alert);
        // A refusal also means that no login to the game server was sent.
        EXPECT_TRUE(host.sentTo(151, 0).empty());
    }
}

const char* const kTooFew = "你的游戏币不足10万,请补充游戏币或者选择较低场次进入";
// Each game with a minimum gets a pair of rows around it, 100,000 coins and 99,999, so an
// off-by-one in the comparison shows. The last row has no coins and still gets in.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomListEntry,
    ::testing::Values(
        EntryCase{"holdemEqual", "texas", 100000, 0, 100000, "dz.DZGameView", ""},
        EntryCase{"holdemOneLess", "texas", 100000, 0, 99999, "", kTooFew},
        EntryCase{"slotEqual", "shz", 100000, 0, 100000, "shz.mainGame.SHZMainGameLayerView", ""},
        EntryCase{"slotOneLess", "shz", 100000, 0, 99999, "", kTooFew},
        EntryCase{"fishingEqual", "by", 100000, 0, 100000, "vuda.types.VUDAClassicView", ""},
        EntryCase{"fishingOneLess", "by", 100000, 0, 99999, "", kTooFew},
        EntryCase{"fishingAtMaximum", "by", 100, 100000, 100000, "",
                  "您的财富已超过10万,请到更宽广的海域遨游吧!"},
        EntryCase{"fishingBelowMaximum", "by", 100, 100000, 99999, "vuda.types.VUDAClassicView", ""},
        EntryCase{"bullWithNothing", "brnn", 100000, 0, 0, "brnn.BRNNView", ""}),
    casenames::ByName());

TEST_F(RoomListTest, ALevelWithoutARoomSaysSoAndChangesNoEntry) {
    rooms("texas", {{1, 50, 0, 0}, {2, 500, 0, 0}, {4, 50000, 0, 0}});
    auto list = enterList("texas");
    // Levels 1, 2 and 4 make four cards, since the count follows the highest level and not the
    // number of rooms.
    ASSERT_EQ(table(*list)->numberOfCells(), 4u);
    EXPECT_EQ(cardText(*list, 3, 31), "");
    EXPECT_EQ(cardText(*list, 3, 141), "");
    list->loginGame(1);  // refused by nothing: the table opens; come back for the empty card
    list = enterList("texas");
    // Kept after a successful entry, so that the comparisons below have real values to protect
    // rather than initial ones.
    const auto bet = session().HCBaseBet;
    const auto preset = CommonMsgDefine::LoginByUserIDRequest_151_0.proto;
    // Set to true so that the call must visibly clear it: the flag is reset even when the level
    // has no room.
    session().HCIsJumpHell = true;
    list->loginGame(3);
    runFrames(2);
    EXPECT_EQ(text(*list, "RoomList_Desc"), "高级场暂未开放");
    // The room's name changes although nothing is entered, while the base bet and the login preset
    // below keep the values of level 1.
    EXPECT_EQ(session().HCCurrentRoomName, "高级场");
    EXPECT_FALSE(session().HCIsJumpHell);
    EXPECT_EQ(session().HCBaseBet, bet);
    // The preset still names the room entered before, so an empty card cannot redirect the next
    // login.
    EXPECT_EQ(CommonMsgDefine::LoginByUserIDRequest_151_0.proto, preset);
    EXPECT_EQ(scene(), halltest::kRoomListView);
}

// These three live at namespace scope because the entries point to each other: the push holds the
// address of the reply, and the table the addresses of both. They are defined in that order and
// must outlive the table's registration.
MessageEntry fakeGameReply =
    MessageEntry::reply("ReplyCharityInfo_150_3", "common.message.ReplyCharityInfo", kCommonServerMessagePB);
MessageEntry fakeGamePush = MessageEntry::push("CallReplyCharityInfo_150_3", 150, 3, &fakeGameReply);
MessageTable fakeGameTable("proto.FakeGameMsgDefine", {&fakeGameReply, &fakeGamePush});

TEST_F(RoomListTest, OpeningTheListReleasesTheGameTablePlayedBefore) {
    HCMsgManager::addModule("proto.FakeGameMsgDefine", fakeGameTable);
    services().HCMsgManager().regMessage("FakeGameMsgDefine", "proto.FakeGameMsgDefine");
    // Proves that the table was there to begin with. Without this the null below would say
    // nothing.
    ASSERT_NE(services().HCMsgManager().global("FakeGameMsgDefine"), nullptr);
    enterList("texas");
    EXPECT_EQ(services().HCMsgManager().global("FakeGameMsgDefine"), nullptr);
    EXPECT_FALSE(services().HCMsgManager().isRegistered("FakeGameMsgDefine"));
    // Only the game's table goes; the one for the logon server is still needed by the list.
    EXPECT_NE(services().HCMsgManager().global("LogonMsgDefine"), nullptr);
    EXPECT_EQ(host.sentTo(1, 0).size(), 1u);
}

TEST_F(RoomListTest, TheSoundSwitchTurnsMusicAndEffectsTogether) {
    // Starts with the two settings apart, music off and effects not, to see how one button shows a
    // mixed state.
    settings->setBool("isMusicOff", true);
    auto list = enterList("texas");
    auto button = std::dynamic_pointer_cast<engine::ui::Button>(list->field("RoomList_SoundEffectBtn"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(list->soundOn()) << "one setting still on";
    EXPECT_EQ(button->normalTexture(), HCRoomListView::kSoundOn);
    // The test audio numbers its sounds upwards, so one below the next number is the sound started
    // last, here the music of the list.
    const int music = audio->next - 1;
    EXPECT_TRUE(audio->playing.contains(music));

    tap(button);
    EXPECT_FALSE(list->soundOn());
    // One tap writes both settings, so they agree from now on whatever they were before.
    EXPECT_TRUE(settings->getBool("isMusicOff"));
    EXPECT_TRUE(settings->getBool("isEffectOff"));
    EXPECT_EQ(button->normalTexture(), HCRoomListView::kSoundOff);
    EXPECT_TRUE(audio->playing.empty());

    host.advance(600);
    tap(button);
    EXPECT_TRUE(list->soundOn());
    EXPECT_FALSE(settings->getBool("isMusicOff"));
    EXPECT_FALSE(settings->getBool("isEffectOff"));
    // Exactly one sound plays after switching on, so the music is started afresh and not doubled.
    // The size is also checked before the last entry is read.
    ASSERT_EQ(audio->playing.size(), 1u);
    EXPECT_EQ(audio->played.back().file, "Hall/Source/Sound/background.m4a");
    EXPECT_EQ(audio->played.back().volume, 1.0f);
}

TEST_F(RoomListTest, TheSweepLightsTheFourCardsInTurnEveryThreeSeconds) {
    rooms("by", {{1, 1, 100, 0}, {2, 10, 100, 0}, {3, 100, 100, 0}, {4, 1000, 100, 0}});
    auto list = enterList("by");
    // What hangs under each cell at rest depends on the game, so later counts are compared with
    // these and not with fixed numbers.
    const std::array<std::size_t, 4> atRest{underCell(*list, 1), underCell(*list, 2), underCell(*list, 3),
                                            underCell(*list, 4)};
    host.advance(2900);
    for (std::size_t level = 1; level <= 4; ++level)
        EXPECT_EQ(underCell(*list, level), atRest[level - 1]) << "nothing before 3 s";
    for (std::size_t level = 1; level <= 4; ++level) {
        // The first step goes from 2900 to 3100 ms and each later one adds 3000, so every look
        // comes about 100 ms after a sweep starts: 3100, 6100, 9100 and 12100 ms.
        host.advance(level == 1 ? 200 : 3000);
        EXPECT_EQ(underCell(*list, level), atRest[level - 1] + 1) << "card " << level;
    }
    host.advance(3000);  // 15 s: card 1 again, its first sweep long gone
    EXPECT_EQ(underCell(*list, 1), atRest[0] + 1);
    // The counter names the next card. Five sweeps lead from 1 through 2, 3, 4 and 1 again to 2.
    EXPECT_EQ(HCRoomListView::times, 2);

    // Forty more turns in one long step. Sweeps that were not taken away would pile up under the
    // cells and break the bound.
    host.advance(120000);
    for (std::size_t level = 1; level <= 4; ++level)
        EXPECT_LE(underCell(*list, level), atRest[level - 1] + 1) << "at most one sweep per card";
}

struct SweepCase {
    // The game picks both the light and the cards it runs over.
    const char* game;
    engine::Vec2 place;   // the sweep's place on its card's cell
    const char* picture;  // a part of the names of the sweep's own pictures
};
// Prints the game, which is different in each row and so tells them apart.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.game;
}
class RoomListSweep : public RoomListTest, public ::testing::WithParamInterface<SweepCase> {
protected:
    // Whether a sprite under the node draws a picture whose name holds the part.
    static bool drawsPicture(const engine::NodePtr& node, const std::string& part) {
        // Tests the node itself first. A sprite without a texture is passed over rather than
        // dereferenced.
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(node);
            sprite && sprite->texture() && sprite->texture()->key().find(part) != std::string::npos)
            return true;
        // Searches depth first and stops at the first match, since the light's pictures may lie
        // several nodes below the sweep.
        for (const engine::NodePtr& child : node->children())
            if (drawsPicture(child, part)) return true;
        return false;
    }
};

TEST_P(RoomListSweep, EachGameSweepsItsCardsWithItsOwnLightInItsPlace) {
    const SweepCase& c = GetParam();
    // Four rooms are needed, because a list with fewer gets no sweep at all.
    rooms(c.game, {{1, 1, 0, 0}, {2, 10, 0, 0}, {3, 100, 0, 0}, {4, 1000, 0, 0}});
    auto list = enterList(c.game);
    engine::NodePtr first = cell(*list, 1);
    ASSERT_TRUE(first);
    const std::size_t atRest = first->childrenCount();
    host.advance(3100);
    // An assertion, since back() below would otherwise return the card and not the sweep.
    ASSERT_EQ(first->childrenCount(), atRest + 1);
    // The sweep is the child added last, so it stands at the end of the list.
    const engine::NodePtr sweep = first->children().back();
    EXPECT_NEAR(sweep->position().x, c.place.x, 0.01f);
    EXPECT_NEAR(sweep->position().y, c.place.y, 0.01f);
    // A sweep that was added but never started would pass the checks of place and picture, so its
    // running actions are checked too.
    EXPECT_GT(sweep->getNumberOfRunningActions(), 0u) << "the light plays";
    EXPECT_TRUE(drawsPicture(sweep, c.picture)) << "the game's own light";
    // Its timeline ends within a second and the light is taken away a few seconds later, long before the
    // card's next turn at 15 s.
    host.advance(6000);
    // The clock is at 9100 ms, with cards 2 and 3 swept in the meantime. The first cell is back to
    // what it held at rest.
    EXPECT_EQ(first->childrenCount(), atRest) << "played once, then gone";
}

// The second place has a height of 344 / 3, about 114.67, which is why the positions are compared
// with a tolerance.
INSTANTIATE_TEST_SUITE_P(Games, RoomListSweep,
                         ::testing::Values(SweepCase{"texas", {137.5f, 87}, "dzpk_dt"},
                                           SweepCase{"by", {137.5f, 344.0f / 3}, "buyu_dtfj"}),
                         casenames::ByPrint());

TEST_F(RoomListTest, TheHelpButtonOpensTheGamesHelpOverTheList) {
    rooms("brnn", {{1, 100, 0, 0}});
    auto list = enterList("brnn");
    tap(list->field("RoomList_HelpBtn"));
    // Thirty frames give the help popup time to open before it is looked up as the current node.
    runFrames(30);
    // The cast is null for another game's help and for no popup at all, so this checks the kind
    // and not just that something opened.
    EXPECT_TRUE(std::dynamic_pointer_cast<HCBrnnHelpView>(ui().HCCurrentNode())) << "the bull game's help";
    EXPECT_EQ(scene(), halltest::kRoomListView) << "over the list";
}

TEST_F(RoomListTest, ALaterVisitSweepsOnFromTheNextCard) {
    rooms("texas", {{1, 50, 0, 0}, {2, 500, 0, 0}, {3, 5000, 0, 0}, {4, 50000, 0, 0}});
    enterList("texas");
    // Sweeps start at 3000 and 6000 ms, so two have run by now and the counter stands at 3.
    host.advance(6500);  // cards 1 and 2 swept
    // Leaving destroys the list but not the static counter, which is what the second visit goes on
    // from.
    enter(halltest::kHallView);
    runFrames(2);
    auto list = enterList("texas");
    const std::size_t third = underCell(*list, 3);
    host.advance(3100);
    EXPECT_EQ(underCell(*list, 3), third + 1);
    // Card 1 has only its card under the cell. A sweep that began again from the start would have
    // added a second child here.
    EXPECT_EQ(underCell(*list, 1), 1u);
}

TEST_F(RoomListTest, ThreeRoomsGetNoSweep) {
    rooms("texas", {{1, 50, 0, 0}, {2, 500, 0, 0}, {3, 5000, 0, 0}});
    auto list = enterList("texas");
    // 15 seconds would hold five turns, enough to reach every card if the sweep ran.
    host.advance(15000);
    for (std::size_t level = 1; level <= 3; ++level)
        EXPECT_EQ(underCell(*list, level), 1u) << "card " << level;
    // The counter is still at its start, so a later list with four rooms would begin at card 1.
    EXPECT_EQ(HCRoomListView::times, 1);
}

TEST_F(RoomListTest, CardAnimationsPerGame) {
    rooms("shz", {{1, 10, 0, 0}, {2, 100, 0, 0}, {3, 1000, 0, 0}});
    auto slot = enterList("shz");
    for (std::size_t level = 1; level <= 3; ++level)
        EXPECT_EQ(underCell(*slot, level), 1u) << "three slot rooms: no eyes";
    // Adds the fourth level to the three rooms already in the session. The list must be entered
    // again to build the new card.
    rooms("shz", {{4, 10000, 0, 0}});
    slot = enterList("shz");
    EXPECT_EQ(underCell(*slot, 3), 1u);
    // Two children: the card and its eyes. The third card above stays plain, so the extra node
    // belongs to the fourth alone.
    EXPECT_EQ(underCell(*slot, 4), 2u) << "the fourth card's eyes";

    rooms("brnn", {{1, 100, 0, 0}, {2, 1000, 0, 0}, {3, 10000, 0, 0}});
    auto bull = enterList("brnn");
    for (std::size_t level = 1; level <= 3; ++level) {
        // Bull cards have their animation with only three rooms, unlike the slot cards. The
        // assertion also guards the access to the last child.
        ASSERT_EQ(underCell(*bull, level), 2u) << "bull card " << level;
        // The order 10 is read from the child added last, which is the animation and not the card.
        EXPECT_EQ(cell(*bull, level)->children().back()->localZOrder(), 10);
    }
    // Ten seconds are longer than a sweep lasts, so an effect that ended by itself would be gone
    // by now.
    host.advance(10000);
    EXPECT_EQ(underCell(*bull, 1), 2u) << "the particles stay";
}

// Kept outside the class because the popup is created by the client, and the test has no pointer
// to it.
std::vector<std::string> successScores;
// Takes both bases: the first makes it a view that the client can open, the second receives the
// score.
class SuccessDouble : public ViewBase, public HCPurchaseSuccessScore {
public:
    void setScore(const std::string& score) override { successScores.push_back(score); }
};

TEST_F(RoomListTest, ARechargeUpdatesTheCoins) {
    // The list is shared by the whole program, so entries from an earlier run must go first.
    successScores.clear();
    // Registered before the push arrives, so that the recharge opens this double instead of the
    // real popup.
    ViewSwap popup("app.modules.shop.HCPurchaseSuccessView",
                   [] { return MvcRegistry::makeView<SuccessDouble>(); });
    auto list = enterList("texas");
    EXPECT_EQ(text(*list, "RoomList_Score_Text"), "10万");
    logonReply(1, 2, "logon.message.ReplyUserRecharge", {{"Score", 1000}});
    // The popup gets the amount of the recharge as plain text, not the new total.
    EXPECT_EQ(successScores, std::vector<std::string>{"1000"});
    // The amount is added to the coins: 100,000 + 1000 = 101,000, shown as 10.1万. The session
    // below holds the same total as a number.
    EXPECT_EQ(text(*list, "RoomList_Score_Text"), "10.1万");
    EXPECT_EQ(session().HCUserInfo["Score"], 101000);
}

TEST_F(RoomListTest, BackAndTheBackKeyLeadToTheHall) {
    auto list = enterList("texas");
    tap(list->field("RoomList_BtnBack"));
    runFrames(30);
    EXPECT_EQ(scene(), halltest::kHallView);
    // The list is entered a second time because the button has already left it. Both ways out must
    // end in the same scene.
    enterList("texas");
    backKey();
    runFrames(30);
    EXPECT_EQ(scene(), halltest::kHallView);
}

}  // namespace
