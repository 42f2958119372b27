// The bull table's cards and badges: what a card byte draws, the badge of each result, the deal and the
// flip on the virtual clock with their sounds, the table clear after a settlement, and the cached
// sprites coming back whole after a visit left in the middle of a flip. Two pictures of the flip are
// saved under the build folder (brnn-shots/) for a person to look at.
#include <filesystem>

#include "app/games/brnn/BRNNCards.h"
#include "app/games/brnn/custom/BRNNCardSprite.h"
#include "app/games/brnn/custom/BRNNCowSprite.h"
#include "app/utils/HCUtilsSound.h"
#include "brnn_fixture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/BitmapLabel.h"

namespace {

using namespace brnntest;

// Takes the place of the real player and keeps the file names in the order played, so the tests
// can count sounds and see which came last.
class Sounds : public HCAudioPlayer {
public:
    int play(const std::string& file, bool, float) override {
        files.push_back(file);
        // The running count serves as the handle, so handles start at 1 and no two are alike.
        return static_cast<int>(files.size());
    }
    void stop(int) override {}
    // Matches one whole file name; the caller leaves out the extension, which is added here.
    int count(const std::string& name) const {
        return static_cast<int>(std::count(files.begin(), files.end(), name + ".m4a"));
    }
    int countPrefix(const std::string& prefix) const {
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        return static_cast<int>(std::count_if(files.begin(), files.end(),
                                              [&](const std::string& f) { return f.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::string> files;
};

// Gives the texture's key, or an empty string for a missing node, a node of another kind or a
// sprite without texture. A placeholder texture fails the test, since its key alone would not tell
// that the picture did not load.
std::string picture(const engine::NodePtr& node) {
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(node);
    if (!sprite || !sprite->texture()) return "";
    EXPECT_FALSE(sprite->texture()->isPlaceholder()) << sprite->texture()->key();
    return sprite->texture()->key();
}

// Reads both kinds of text node. Casting a null pointer gives null, so a part that was not created
// reads as an empty string, and the badge test depends on that.
std::string label(const engine::NodePtr& node) {
    if (auto text = std::dynamic_pointer_cast<engine::BitmapLabel>(node)) return text->string();
    if (auto text = std::dynamic_pointer_cast<engine::ui::Text>(node)) return text->string();
    return "";
}

// ---- what a byte draws ---------------------------------------------------------------------------

struct ByteCase {
    const char* name;
    // The upper half of the byte is the suit and the lower half the number: 0x3D is suit half 3
    // and number 13.
    int byte;
    // In these cases the middle of the card has either a picture (king, jack) or a big suit mark
    // (ace, ten), not both.
    std::string number, picture, small, big;  // "" for none
};

void PrintTo(const ByteCase& c, std::ostream* out) {
    *out << c.name << " 0x" << std::hex << c.byte;
}

class BRNNCardBytes : public BRNNTable, public ::testing::WithParamInterface<ByteCase> {};

TEST_P(BRNNCardBytes, DrawTheNumberThePictureAndTheSuitMarks) {
    const ByteCase& c = GetParam();
    // The byte is split by the same helpers that the cards are built from, so a fault in either
    // half shows as a wrong picture.
    auto card = BRNNCardSprite::create(BRNNCards::suitOf(c.byte), BRNNCards::numberOf(c.byte));
    const std::string dir = "Games/BRNN/cardRes/";
    EXPECT_EQ(picture(card), dir + "brnn_card_card_gray.png");
    EXPECT_EQ(picture(card->cardBg), dir + "brnn_card_paidi.png");
    EXPECT_EQ(picture(card->num), dir + c.number);
    // None is compared as an empty string; without the check on c.picture the expectation would be
    // the bare folder name.
    EXPECT_EQ(card->pic ? picture(card->pic) : "", c.picture.empty() ? "" : dir + c.picture);
    EXPECT_EQ(picture(card->small), dir + c.small);
    EXPECT_EQ(card->big ? picture(card->big) : "", c.big.empty() ? "" : dir + c.big);
    // The number at the top left, the suit mark under it, the big mark or picture in the middle.
    const engine::Size size = card->contentSize();
    // y runs upwards, so height minus 30 is 30 px below the top edge, and the suit mark sits 40 px
    // lower.
    EXPECT_EQ(card->num->position(), (engine::Vec2{size.width / 5, size.height - 30}));
    EXPECT_EQ(card->small->position(), (engine::Vec2{size.width / 5, size.height - 70}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BRNNCardBytes,
                         ::testing::Values(ByteCase{"SpadeKing", 0x3D, "brnn_card_heise13.png",
                                                    "brnn_card_heiseK.png", "brnn_card_xiaoheitao.png", ""},
                                           ByteCase{"DiamondAce", 0x01, "brnn_card_1.png", "",
                                                    "brnn_card_xiaofangjiao.png", "brnn_card_dafangjiao.png"},
                                           ByteCase{"HeartJack", 0x2B, "brnn_card_11.png",
                                                    "brnn_card_redJ.png", "brnn_card_xiaohongtao.png", ""},
                                           ByteCase{"ClubTen", 0x1A, "brnn_card_heise10.png", "",
                                                    "brnn_card_xiaomeihua.png", "brnn_card_dameihua.png"}),
                         logintest::CaseName());

// With the back as its suit, a card ignores its number, here 7. A number past 13 with a real suit
// still gives a card front, only with nothing on it.
TEST_F(BRNNTable, TheBackAndAnImpossibleNumberDrawNoMarks) {
    auto back = BRNNCardSprite::create(BRNNCards::kBack, 7);
    EXPECT_EQ(picture(back->cardBg), "Games/BRNN/cardRes/brnn_card_beimian.png");
    EXPECT_FALSE(back->num || back->pic || back->small || back->big);
    auto blank = BRNNCardSprite::create(2, 14);
    EXPECT_EQ(picture(blank->cardBg), "Games/BRNN/cardRes/brnn_card_paidi.png");
    EXPECT_FALSE(blank->num || blank->pic || blank->small || blank->big);
}

// ---- the badges ----------------------------------------------------------------------------------

struct BadgeCase {
    const char* name;
    int slot;  // 0 the banker's hand
    // The sign is the area's result and the size its multiple: -2 is a loss at double. 0 counts as
    // a loss.
    int winRate;
    // 0 means that the player put nothing on this area.
    std::int64_t bet;
    bool myBanker;
    // 1 is huang (the player's side won), 3 is hui (it lost) and 2 is lan, used for the banker's
    // own hand.
    int colour;
    std::string amount, multiple;  // "" for none
    // Looked at only when the badge has an amount, so its value is idle in the cases without one.
    bool winFont;
    bool noBet;
};

void PrintTo(const BadgeCase& c, std::ostream* out) {
    *out << c.name << " slot " << c.slot << " rate " << c.winRate << " bet " << c.bet;
}

class BRNNBadges : public BRNNTable, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(BRNNBadges, ShowTheResultInTheColourOfThePlayersSide) {
    const BadgeCase& c = GetParam();
    const int colour = BRNNCowSprite::colourOf(c.slot, c.winRate, c.myBanker);
    EXPECT_EQ(colour, c.colour);
    std::optional<std::int64_t> bet;
    std::optional<int> rate;
    // The banker's own hand has no bet and no rate, so both stay unset. That is different from a
    // bet of 0, which shows the no-bet text.
    if (c.slot > 0) {
        bet = c.bet;
        rate = c.winRate;
    }
    auto badge = BRNNCowSprite::create(colour, 7, bet, rate, c.myBanker);
    const char* word = c.colour == 1 ? "huang" : c.colour == 2 ? "lan" : "hui";
    EXPECT_EQ(picture(badge->numPic), std::string("Games/BRNN/cardRes/brnn_niu_") + word + "_7.png");
    // The amount is bet times rate: 5000 × 3 = 15000 reads +1.5W and 20000 × -2 reads -4W, while
    // 3000 stays written out. A rate of 0 gives -0, because it counts as a loss.
    EXPECT_EQ(label(badge->scoreNum), c.amount);
    EXPECT_EQ(label(badge->beilvNum), c.multiple);
    if (auto amount = std::dynamic_pointer_cast<engine::BitmapLabel>(badge->scoreNum)) {
        EXPECT_EQ(amount->font(),
                  engine::BitmapFont::load(c.winFont ? BRNNConfig::brnnWinRate : BRNNConfig::brnnLoseRate));
        // Anchored at its right edge, so a longer amount grows to the left.
        EXPECT_EQ(amount->anchorPoint(), (engine::Vec2{1, 0.5f}));
    }
    // A banker also has a bet of 0 on an area but must not see the no-bet text, so noBet is false
    // in those cases.
    EXPECT_EQ(label(badge->meiXiaZhu), c.noBet ? "没有下注" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BRNNBadges,
    ::testing::Values(BadgeCase{"WinTimesThree", 1, 3, 5000, false, 1, "+1.5W", "×3", true, false},
                      BadgeCase{"LossTimesTwo", 2, -2, 20000, false, 3, "-4W", "×2", false, false},
                      BadgeCase{"SmallWin", 3, 1, 3000, false, 1, "+3000", "×1", true, false},
                      BadgeCase{"BigWin", 4, 2, 1000000, false, 1, "+200W", "×2", true, false},
                      BadgeCase{"ZeroRateIsALoss", 1, 0, 1000, false, 3, "-0", "×0", false, false},
                      BadgeCase{"NoBet", 2, 2, 0, false, 1, "", "", true, true},
                      BadgeCase{"BankerSeesAnAreaWin", 1, 2, 0, true, 3, "", "", true, false},
                      BadgeCase{"BankerSeesAnAreaLose", 3, -1, 0, true, 1, "", "", true, false},
                      BadgeCase{"TheBankersOwnHand", 0, 5, 0, false, 2, "", "", true, false}),
    logintest::CaseName());

// ---- the deal and the flip -----------------------------------------------------------------------

class BRNNDeal : public BRNNTable {
protected:
    // The base set-up has to run first, because the recorder is put into the services afterwards
    // and uses their settings. The sounds must be replaced before a test opens the table, or its
    // first ones would be missed.
    void SetUp() override {
        BRNNTable::SetUp();
        sounds = std::make_shared<Sounds>();
        services().installed.HCUtilsSound =
            std::make_shared<HCUtilsSound>(services().installed.settings, "windows", sounds);
    }

    // A table in its betting phase.
    std::shared_ptr<BRNNView> betting() {
        auto view = open();
        loginReply();
        Json body = snapshot();
        body["BetTimeRemaining"] = 10;
        body["TotalBetInfo"] = {0, 0, 0, 0};
        push(152, "ServerScenceMessageAddBet", body);
        return view;
    }
    // Tian's hand is mixed; the banker's hand comes last.
    static Json mixedHands() {
        Json list = hands();
        // Left to right these are (1, 13), (4, 1), (2, 10), (3, 1), (2, 1) as suit and number: the
        // suit is 4 minus the upper half of the byte, so 0x3D gives 1 and 0x01 gives 4. The hand
        // is unsorted and holds three aces, so dealt order and sorted order differ.
        list[0]["Cards"] = {0x3D, 0x01, 0x2A, 0x11, 0x21};
        list[0]["WinRate"] = 3;
        list[1]["Cards"] = {0x12, 0x13, 0x14, 0x15, 0x16};
        list[2]["Cards"] = {0x22, 0x23, 0x24, 0x25, 0x26};
        // A type that names the banker's badge picture and voice, so the tests can tell them from
        // the others.
        list[4]["OxNum"] = 10;
        return list;
    }
    void deal() { push(103, "ServerMessageSendCardsInfo", {{"Cards", mixedHands()}}); }

    // With faces set it returns the cards that show a front, otherwise the backs. Hidden ones are
    // left out, so backs already turned do not count although they are still on the node.
    static std::vector<std::shared_ptr<BRNNCardSprite>> cards(const BRNNView& view, bool faces) {
        std::vector<std::shared_ptr<BRNNCardSprite>> found;
        for (const auto& child : view.field("brnn_card_node")->children()) {
            auto card = std::dynamic_pointer_cast<BRNNCardSprite>(child);
            if (card && (card->huaxing != BRNNCards::kBack) == faces && card->isVisible())
                found.push_back(card);
        }
        return found;
    }
    static int shownFaces(const BRNNView& view) {
        int whole = 0;
        for (const auto& face : cards(view, true)) {
            // Counts a face only at its full resting size and opacity. The comparison is exact, so
            // a face that is still turning, or was left half turned, is not counted.
            if (face->scaleX() == 0.36f && face->scaleY() == 0.36f && face->opacity() == 255) ++whole;
        }
        return whole;
    }
    static bool backShown(int dealIndex) {
        // The deal index counts from 1 and the cache from 0; at() throws when the deal has not
        // filled the cache yet.
        return BRNNHands::cardCaches().cardBMCacheArray.at(dealIndex - 1)->isVisible();
    }
    bool badgeShown(int slot) {
        // Slot 0 is the banker and 1 to 4 are the areas. A badge that was never made, or is gone
        // already, counts as not shown.
        auto badge = handPart().cow_word_all.at(slot).lock();
        return badge && badge->isVisible();
    }
    // Tian's faces from left to right as (suit, number).
    static std::vector<std::pair<int, int>> tian(const BRNNView& view) {
        auto faces = cards(view, true);
        std::vector<std::shared_ptr<BRNNCardSprite>> row;
        for (const auto& face : faces) {
            // The cards carry no mark of their hand, so tian's are picked by place: the row at y
            // 240, left of x 400.
            if (face->position().y == 240 && face->position().x < 400) row.push_back(face);
        }
        // The children's order need not be the order on the table, so the row is sorted by x.
        std::sort(row.begin(), row.end(), [](auto& a, auto& b) { return a->position().x < b->position().x; });
        std::vector<std::pair<int, int>> out;
        for (const auto& face : row)
            out.emplace_back(face->huaxing, face->number);
        return out;
    }

    std::shared_ptr<Sounds> sounds;
};

// The steps add up on one virtual clock that starts at the deal, so changing one of them shifts
// every later check. The backs leave first and are all down by 0.95 s; then the banker's hand
// turns, followed by tian, di, xuan and huang.
TEST_F(BRNNDeal, DealsTheBacksThenTurnsTheHandsOneASecondWithTheirVoices) {
    auto view = betting();
    deal();
    EXPECT_FALSE(areasOn(*view)) << "betting is closed";
    // Five hands of five cards.
    ASSERT_EQ(BRNNHands::cardCaches().cardBMCacheArray.size(), 25u);
    host.advance(50);
    EXPECT_FALSE(backShown(1));
    host.advance(50);  // 0.1 s: the first back has left, the second hand's not yet
    EXPECT_TRUE(backShown(1));
    EXPECT_FALSE(backShown(2));
    EXPECT_EQ(sounds->count("BRNN/audio/brnn_send_card"), 1);
    host.advance(850);  // 0.95 s: every back has landed, none turned
    EXPECT_EQ(cards(*view, false).size(), 25u);
    EXPECT_EQ(sounds->count("BRNN/audio/brnn_send_card"), 25);
    EXPECT_EQ(sounds->count("BRNN/audio/fanzhuanpai"), 0);
    auto first = BRNNHands::cardCaches().cardBMCacheArray[0];
    EXPECT_EQ(first->position(), (engine::Vec2{565, 600}))
        << "the banker's first card, 2 px left of its place";
    host.advance(150);  // 1.1 s: the flip has begun on the banker's hand
    // At least one, since the exact number of cards turned by this moment is not what matters.
    EXPECT_GE(sounds->count("BRNN/audio/fanzhuanpai"), 1);
    EXPECT_FALSE(badgeShown(0));
    host.advance(4350);  // 5.45 s: four hands turned, huang's badge not yet
    EXPECT_TRUE(badgeShown(3));
    EXPECT_FALSE(badgeShown(4));
    // One voice for each hand turned so far: the banker, tian, di and xuan.
    EXPECT_EQ(sounds->countPrefix("BRNN/audio/womanbull_"), 4);
    host.advance(250);  // 5.7 s
    EXPECT_TRUE(badgeShown(4));
    ASSERT_EQ(sounds->countPrefix("BRNN/audio/womanbull_"), 5);
    EXPECT_EQ(sounds->files.back(), "BRNN/audio/womanbull_3.m4a") << "huang's type";
    host.advance(1300);  // 7 s: all done
    // One flip sound per card, as with the deal sound.
    EXPECT_EQ(sounds->count("BRNN/audio/fanzhuanpai"), 25);
    EXPECT_EQ(sounds->count("BRNN/audio/womanbull_10"), 1) << "the banker's voice, once";
    EXPECT_EQ(shownFaces(*view), 25);
    EXPECT_TRUE(cards(*view, false).empty()) << "every back is hidden";
    // The flip shows a hand in the order received, each face resting on its dealt place.
    EXPECT_EQ(tian(*view), (std::vector<std::pair<int, int>>{{1, 13}, {4, 1}, {2, 10}, {3, 1}, {2, 1}}));
    auto banker = handPart().cow_word_all[0].lock();
    ASSERT_TRUE(banker);
    // The badge sits 45 px to the right of the hand's place and 10 px below it.
    EXPECT_EQ(banker->position(), (engine::Vec2{567 + 45, 600 - 10}));
    EXPECT_EQ(picture(std::static_pointer_cast<BRNNCowSprite>(banker)->numPic),
              "Games/BRNN/cardRes/brnn_niu_lan_10.png");
}

// Someone who enters while the hands are out gets them finished: no clock step is made before the
// checks, so nothing may depend on an animation.
TEST_F(BRNNDeal, TheFaceUpDisplaySortsEachHandAndPutsItsBadgeAtOnce) {
    open();
    loginReply();
    Json dealing = snapshot();
    dealing["TotalBetInfo"] = {0, 0, 0, 0};
    dealing["Cards"] = mixedHands();
    push(153, "ServerScenceMessageSendCard", dealing);
    auto view = currentTable();
    EXPECT_EQ(shownFaces(*view), 25);
    // Ordered by number, so the three aces come first, then the ten and the king. Equal numbers go
    // by the upper half of the byte: 0x01, 0x11, 0x21.
    EXPECT_EQ(tian(*view), (std::vector<std::pair<int, int>>{{4, 1}, {3, 1}, {2, 1}, {2, 10}, {1, 13}}));
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_TRUE(badgeShown(slot)) << slot;
    // 10 px below tian's row at y 240, the same drop as for the banker's badge.
    EXPECT_EQ(handPart().cow_word_all[1].lock()->position(), (engine::Vec2{304, 230}));
    // No deal, flip or voice sound may play for cards that are simply put there.
    EXPECT_EQ(sounds->countPrefix("BRNN/audio/"), 1) << "only the music";
}

TEST_F(BRNNDeal, FiveSecondsAfterASettlementTheTableIsEmpty) {
    auto view = betting();
    // The bet leaves chips, two labels and a background on xuan, so the clear has more to remove
    // than cards.
    push(1, "ServerMessageReplyAddBet",
         {{"ErrorCode", 0}, {"BetArea", 2}, {"SingleScore", 1000}, {"TotalBetScore", {0, 0, 3000, 0}}});
    ASSERT_EQ(text(*view, "brnn_Text_my_xuan"), "1000");
    deal();
    // The deal has to be over first, so that the settlement meets 25 resting faces.
    host.advance(7000);
    push(104, "ServerMessageSettlementResult", {{"Score", 51000}, {"PrizePoolScore", 7}});
    // 4.9 s and then 5.1 s after the settlement, just before and just after the clear.
    host.advance(4900);
    EXPECT_EQ(shownFaces(*view), 25) << "the hands stay until the clear";
    host.advance(200);
    // onTable counts hidden backs too, so zero means that the cards were taken off the node and
    // not merely hidden.
    EXPECT_EQ(onTable(*view), 0u);
    EXPECT_EQ(text(*view, "brnn_Text_my_xuan"), "");
    EXPECT_EQ(text(*view, "brnn_Text_other_xuan"), "");
    EXPECT_FALSE(visible(*view, "brnn_Image_my_xuan_bg"));
    EXPECT_EQ(state().scoreArray, (std::array<std::int64_t, 4>{}));
    // The timer's handle is empty again once it has fired.
    EXPECT_FALSE(view->screen.clearCardFuncId);
}

TEST_F(BRNNDeal, LeavingMidFlipLeavesTheCachedCardsWholeForTheNextVisit) {
    betting();
    deal();
    // Caught while some faces are only partly turned, which is the condition in which a cached
    // sprite could be kept.
    host.advance(2300);  // the banker's and tian's hands turned, di's turning
    ui().showScene(kHall);
    // The change of scene takes some frames; the voices are counted only when the hall is up.
    host.advanceFrames(20);
    ASSERT_EQ(scene(), kHall);
    const int voices = sounds->countPrefix("BRNN/audio/womanbull_");
    // Longer than the remaining hands would have needed, so a flip still running would be heard.
    host.advance(5000);
    EXPECT_EQ(sounds->countPrefix("BRNN/audio/womanbull_"), voices) << "no voice after the table closed";

    // Back during a deal: every face shows whole, on the new table's card node.
    open();
    loginReply();
    Json dealing = snapshot();
    dealing["TotalBetInfo"] = {0, 0, 0, 0};
    dealing["Cards"] = mixedHands();
    push(153, "ServerScenceMessageSendCard", dealing);
    auto view = currentTable();
    // The card sprites are kept across visits, so these are the same ones the flip was using. They
    // must be set back to full size and opacity before they are shown.
    EXPECT_EQ(shownFaces(*view), 25);
    for (const auto& face : BRNNHands::cardCaches().cardCacheArray)
        EXPECT_EQ(face->getNumberOfRunningActions(), 0u);

    // A deal arriving before the clear takes the shown hands off and deals them again.
    deal();
    // The shown faces go at once, without waiting for the first new back to leave.
    EXPECT_EQ(shownFaces(*view), 0);
    host.advance(7000);
    EXPECT_EQ(shownFaces(*view), 25);
    // No more than one set of everything: leftovers from the first showing, such as a second set
    // of badges, would raise the number.
    EXPECT_EQ(onTable(*view), 55u) << "25 faces, 25 hidden backs, 5 badges";
}

// ---- pictures ------------------------------------------------------------------------------------

class BRNNFlipShots : public BRNNDeal {
protected:
    void SetUp() override {
        BRNNDeal::SetUp();
        auto renderer = engine::SdlRenderer::createHeadless();
        // A fatal failure in SetUp keeps the test body from running, so nothing is drawn without a
        // renderer. The check also has to come before the pointer is moved away.
        ASSERT_TRUE(renderer);
        engine::Director::get().setRenderer(std::move(renderer));
    }
    void shoot(const std::string& name) {
        // The frame must be drawn before its pixels are read, or the picture would show an earlier
        // moment.
        engine::Director::get().drawScene();
        const engine::Image picture = engine::Director::get().renderer().readPixels();
        const auto folder = std::filesystem::path(HC_BINARY_DIR) / "brnn-shots";
        // Does nothing when the folder is already there, so repeated runs work.
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(picture.savePng((folder / (name + ".png")).string(), &error)) << error;
    }
};

TEST_F(BRNNFlipShots, MidFlipAndAllHandsShown) {
    auto view = betting();
    // The 5000 put two chips on tian. They land long before the first picture, so both pictures
    // show chips together with cards.
    push(1, "ServerMessageReplyAddBet",
         {{"ErrorCode", 0}, {"BetArea", 0}, {"SingleScore", 5000}, {"TotalBetScore", {5000, 0, 0, 0}}});
    deal();
    host.advance(3100);  // the banker's and tian's hands turned, di's cards turning
    shoot("mid-flip");
    // These two checks tie the saved picture to its moment: tian is done and di is not.
    EXPECT_TRUE(badgeShown(1));
    EXPECT_FALSE(badgeShown(2));
    // 6.1 s after the deal, when the last hand has turned and its badge is up.
    host.advance(3000);
    shoot("hands-shown");
    EXPECT_EQ(shownFaces(*view), 25);
}

}  // namespace
