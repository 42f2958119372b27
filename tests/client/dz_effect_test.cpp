// The hold'em table's drawing helpers on a small card sheet made in the test: the faces of card bytes
// (their frames per part and variant, one node per byte and variant, reused clean after a table closed
// mid-showdown), the bytes that are no card, the chip classes of amounts and a chip spot's stack.
#include <gtest/gtest.h>

#include "app/games/dz/dzutils/DZEffect.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/ProgressTimer.h"
#include "login_fixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "support/CaseNames.h"
#include "widget_fixture.h"

namespace {

// The size of the card background. The places of the parts on a face are worked out from it in the
// checks below.
constexpr float kCardW = 70, kCardH = 95;

// Fills the frame cache with frames that have a name and a size but no image, which is enough to
// tell which frame a part uses and where it sits.
class DZCards : public ::testing::Test {
protected:
    void SetUp() override {
        // Frames of distinct sizes, so that a part's place tells which frame it is.
        frame("bg", kCardW, kCardH);
        for (int rank = 1; rank <= 13; ++rank) {
            frame("r" + std::to_string(rank), 18, 22);
            frame("b" + std::to_string(rank), 18, 22);
        }
        // The big picture of a court card has its own frame per rank and suit, named rank first:
        // T131 is rank 13 of suit 1. The lower ranks share one BC frame per suit.
        for (int suit = 1; suit <= 4; ++suit) {
            frame("SC" + std::to_string(suit), 16, 16);
            frame("BC" + std::to_string(suit), 40, 50);
            for (int rank = 11; rank <= 13; ++rank) frame("T" + std::to_string(rank) + std::to_string(suit), 44, 54);
        }
    }
    // The frame cache is shared by the whole process, so these made-up frames must not stay for
    // tests that load real sheets.
    void TearDown() override { engine::SpriteFrameCache::instance().removeAll(); }
    // The rect and the original size are equal, so a sprite made from the frame has exactly this
    // size, with no trimmed border to shift its parts.
    static void frame(const std::string& stem, float w, float h) {
        auto made = std::make_shared<engine::SpriteFrame>();
        made->rect = {0, 0, w, h};
        made->originalSize = {w, h};
        made->name = stem + ".png";
        engine::SpriteFrameCache::instance().addSpriteFrame(made, made->name);
    }
    // The face's own frame comes first, then its children in drawing order. A child that is no
    // sprite or has no frame gives "?" instead of being skipped, so a surplus part shows up as a
    // difference.
    static std::vector<std::string> framesOf(const engine::SpritePtr& face) {
        std::vector<std::string> names{face->spriteFrame() ? face->spriteFrame()->name : "?"};
        for (const auto& child : face->children()) {
            auto part = std::dynamic_pointer_cast<engine::Sprite>(child);
            names.push_back(part && part->spriteFrame() ? part->spriteFrame()->name : "?");
        }
        return names;
    }
};

struct FaceCase {
    const char* name;
    // The low four bits are the rank, and the suit number in the frame names is 4 less the high
    // four bits. So 0x3D is rank 13 of suit 1, and 0x0A is rank 10 of suit 4.
    int card;
    std::vector<std::string> hole;   // bg, rank symbol, small suit
    std::string picture;             // the board variant's fourth part
};
void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << c.name;
}

class DZFaces : public DZCards, public ::testing::WithParamInterface<FaceCase> {};

// Asks for both variants of one byte. The board variant has to be the hole variant plus one more
// part at the end, so the first three names are shared.
TEST_P(DZFaces, ShowTheRankSuitAndOnTheBoardThePicture) {
    const FaceCase& c = GetParam();
    auto hole = DZEffect::instance().packetCard(c.card, true);
    auto board = DZEffect::instance().packetCard(c.card);
    ASSERT_TRUE(hole && board);
    EXPECT_EQ(framesOf(hole), c.hole);
    std::vector<std::string> withPicture = c.hole;
    withPicture.push_back(c.picture);
    EXPECT_EQ(framesOf(board), withPicture);
    // The byte is kept on the node as an int. The cast throws on any other stored type, so a
    // change of type fails here too.
    EXPECT_EQ(std::any_cast<int>(board->userData().at(DZEffect::kCardNum)), c.card);
    // The rank symbol in the top-left corner, the small suit right below it, the picture bottom right.
    const auto& parts = board->children();
    // Half the rank symbol's 18 by 22 plus a margin of 5 from the left and top edges: (14, 79).
    EXPECT_EQ(parts[0]->position(), engine::Vec2(9 + 5, kCardH - 11 - 5));
    // Down from the rank's centre by half the rank, 11, and half the small suit, 8, so the two
    // touch without a gap: (14, 60).
    EXPECT_EQ(parts[1]->position(), engine::Vec2(9 + 5, kCardH - 11 - 5 - 11 - 8));
    const engine::Size picture = parts[2]->contentSize();
    // Half the picture plus the same margin of 5 from the right and bottom edges. The king's 44 by
    // 54 picture stands at (43, 32), the smaller 40 by 50 one at (45, 30).
    EXPECT_EQ(parts[2]->position(), engine::Vec2(kCardW - picture.width / 2 - 5, picture.height / 2 + 5));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, DZFaces,
    ::testing::Values(FaceCase{"KingOfSuitOne", 0x3D, {"bg.png", "b13.png", "SC1.png"}, "T131.png"},
                      FaceCase{"AceOfSuitTwo", 0x21, {"bg.png", "r1.png", "SC2.png"}, "BC2.png"},
                      FaceCase{"TenOfSuitFour", 0x0A, {"bg.png", "r10.png", "SC4.png"}, "BC4.png"}),
    casenames::ByPrint());

// Asking twice for the same byte and variant gives the same node, so one face cannot stand in two
// places at once. The two variants are separate nodes.
TEST_F(DZCards, AByteAndVariantAreOneNodeAndBytesThatAreNoCardHaveNone) {
    DZEffect& effect = DZEffect::instance();
    EXPECT_EQ(effect.packetCard(0x12, true), effect.packetCard(0x12, true));
    EXPECT_NE(effect.packetCard(0x12, true), effect.packetCard(0x12));
    // Each value breaks a different bound: rank 0 in 0x00 and 0x30, rank 14 in 0x0E, a high half
    // of 4 in 0x4D, and numbers outside a byte in 0x100 and -1.
    for (const int card : {0x00, 0x0E, 0x4D, 0x30, 0x100, -1}) EXPECT_FALSE(effect.packetCard(card)) << card;
}

// Because a face is kept and handed out again, what one table did to it would show at the next.
// The test spoils each property in turn and then asks for the same byte.
TEST_F(DZCards, AFaceLeftInAClosedTableComesBackDetachedAndClean) {
    auto table = engine::Node::create();
    auto face = DZEffect::instance().packetCard(0x1B);
    table->addChild(face);
    face->setVisible(false);
    face->setOpacity(40);
    face->setRotation(30);
    // Five seconds long, so it is still running when the table goes. If it were kept, it would
    // drag the face away at its next use.
    face->runAction(engine::MoveTo::create(5, {300, 300}));
    table.reset();  // the table's tree is gone mid-showdown
    auto again = DZEffect::instance().packetCard(0x1B);
    // An assert, because the checks below mean something only for the very node that was left
    // behind.
    ASSERT_EQ(again, face);
    EXPECT_EQ(again->parent(), nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->opacity(), 255);
    EXPECT_EQ(again->rotation(), 0);
    EXPECT_EQ(again->getNumberOfRunningActions(), 0u);
}

struct ChipCase {
    std::int64_t amount;
    // Numbered from 1, in ascending order, to match how the loop below collects them.
    std::vector<int> classes;
};

// A class counts as shown when its number of chips is not zero; how many there are does not
// matter. So 49 gives a single class although it holds 49 chips of it.
TEST(DZChips, AnAmountShowsOneChipOfEachClassItHas) {
    const std::vector<ChipCase> cases{{0, {}},        {49, {1}},       {50, {2}},   {99, {1, 2}},
                                      {100, {3}},     {150, {2, 3}},   {1050, {2, 4}},
                                      {1234567, {1, 2, 3, 4, 5, 6}}};
    for (const ChipCase& c : cases) {
        const auto counts = DZEffect::getChipColorNum(c.amount);
        std::vector<int> classes;
        for (int i = 0; i < 6; ++i) {
            if (counts[static_cast<std::size_t>(i)] != 0) classes.push_back(i + 1);
        }
        EXPECT_EQ(classes, c.classes) << c.amount;
    }
    // The amount is split from the largest class down, with class values 1, 50, 100, 1000, 10000
    // and 100000: 12 * 100000 + 3 * 10000 + 4 * 1000 + 5 * 100 + 1 * 50 + 17 = 1234567. The
    // largest class has no upper limit, so it takes the 12.
    EXPECT_EQ(DZEffect::getChipColorNum(1234567), (DZEffect::ChipCounts{17, 1, 5, 4, 3, 12}));
}

// Builds the smallest spot that addScoreEffect can work on: a node with a chip holder and a label,
// both found by name.
class DZChipSpot : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        spot_ = engine::Node::create();
        auto chips = engine::Node::create();
        chips->setName("addScore");
        chips->setContentSize({40, 40});
        spot_->addChild(chips);
        auto text = engine::ui::Text::create("", "", 20);
        text->setName("txtAddScore");
        spot_->addChild(text);
    }
    std::size_t chipCount() { return spot_->getChildByName("addScore")->children().size(); }
    std::string shown() {
        return std::dynamic_pointer_cast<engine::ui::Text>(spot_->getChildByName("txtAddScore"))->string();
    }
    engine::NodePtr spot_;
};

TEST_F(DZChipSpot, KeepsOldImagesUntilAClassAppears) {
    // 150 is one hundred and one fifty, two classes and so two images.
    DZEffect::addScoreEffect(spot_, 150);
    EXPECT_EQ(shown(), "150");
    EXPECT_EQ(chipCount(), 2u);
    DZEffect::addScoreEffect(spot_, 50);  // 200: class 3 alone, none new
    EXPECT_EQ(shown(), "200");
    EXPECT_EQ(chipCount(), 3u) << "one image over the old ones";
    // What is new is judged against the classes of the last amount, not the images lying there.
    // 200 had class 3 alone, so class 2 counts as new although a class 2 image from the first 150
    // still lies on the spot.
    DZEffect::addScoreEffect(spot_, 50);  // 250: class 2 is new
    EXPECT_EQ(chipCount(), 2u) << "the old ones go, two fall in";
    DZEffect::addScoreEffect(spot_, std::nullopt, 250, "x");
    EXPECT_EQ(shown(), "250") << "setTo equal to the value changes nothing, not even the text";
    EXPECT_EQ(chipCount(), 2u);
    // With setTo the amount becomes 1050 and is not added to the 250. As the value changes this
    // time, the prefix is written as well.
    DZEffect::addScoreEffect(spot_, 0, 1050, "底池:");
    EXPECT_EQ(shown(), "底池:1050");
}

}  // namespace

namespace {

// The timed effects on a started client: the host's clock runs frames and the timer lists.
class DZTimedEffects : public logintest::LoginTest {
protected:
    // The login scene is entered first because actions advance only on nodes in a running scene; a
    // table left outside it would stand still while the clock moves.
    void SetUp() override {
        LoginTest::SetUp();
        ASSERT_TRUE(enterLogin());
        table_ = engine::Node::create();
        ui().HCCurrentScene()->addChild(table_, 100);
    }
    static engine::NodePtr box(engine::Vec2 at, engine::Size size) {
        auto node = engine::Node::create();
        node->setPosition(at);
        node->setContentSize(size);
        return node;
    }
    engine::NodePtr table_;
};

struct LightCase {
    const char* name;
    engine::Vec2 seat;
    float angle;
};
void PrintTo(const LightCase& c, std::ostream* out) {
    *out << c.name;
}

class DZTurnLight : public DZTimedEffects, public ::testing::WithParamInterface<LightCase> {};

// The seat is 150 high, so its middle is at 100 + 75 = 175 or 550 + 75 = 625. Both lie 225 from
// the light at 400, so the two cases share one set of lengths and differ only in angle.
TEST_P(DZTurnLight, TurnsToTheSeatAndStretchesInThreeEqualSteps) {
    auto light = box({500, 400}, {20, 100});
    // Anchored at its top middle, the light turns around that point and grows away from it, so the
    // far end reaches for the seat.
    light->setAnchorPoint({0.5f, 1});
    table_->addChild(light);
    auto seat = box(GetParam().seat, {110, 150});
    table_->addChild(seat);
    DZEffect::instance().trunLightRota(light, seat);
    std::vector<float> lengths;
    for (int ms = 0; ms < 1500; ms += 50) {
        host.advance(50);
        // Only changes are recorded, so a smooth stretch would give far more than four entries.
        // The first entry is the length before any step.
        if (lengths.empty() || lengths.back() != light->scaleY()) lengths.push_back(light->scaleY());
    }
    EXPECT_NEAR(light->rotation(), GetParam().angle, 0.01);
    // |d| = 225 from the light's anchor to the seat's middle height; the light is 100 high.
    ASSERT_EQ(lengths.size(), 4u);
    // The scale rises from 1 to 225 / 100 = 2.25 in equal parts of about 0.4167: 1.4167, 1.8333,
    // 2.25.
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(lengths[static_cast<std::size_t>(i)], 1 + i * (2.25 - 1) / 3, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Seats, DZTurnLight,
                         ::testing::Values(LightCase{"Below", {490, 100}, 0}, LightCase{"Above", {450, 550}, -180}),
                         casenames::ByPrint());

// currDrawMap gives the running ring and is empty once it was stopped. The ring itself stays with
// its seat and is used again.
TEST_F(DZTimedEffects, TheTurnRingIsHalfFullAfterHalfTheTurnAndStopsHidden) {
    auto seat = box({200, 200}, {110, 150});
    auto side = engine::Sprite::create();
    side->setName(DZEffect::kImgSide);
    seat->addChild(side);
    table_->addChild(seat);
    DZEffect& effect = DZEffect::instance();
    effect.progessCircle(seat);
    auto ring = std::dynamic_pointer_cast<engine::ProgressTimer>(effect.currDrawMap());
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->position(), engine::Vec2(3, -5));
    // Half of a 15 second turn. The check allows one percent, since the clock moves in whole
    // frames.
    host.advance(7500);
    EXPECT_NEAR(ring->percentage(), 50, 1);
    effect.progessCircleStop();
    EXPECT_FALSE(ring->isVisible());
    EXPECT_FALSE(effect.currDrawMap());
    effect.progessCircle(seat);
    EXPECT_EQ(effect.currDrawMap(), ring) << "a seat's ring is made once";
    // Stopped again so that the shared DZEffect holds no running ring when this test's nodes are
    // gone.
    effect.progessCircleStop();
}

TEST_F(DZTimedEffects, SevenChipsLandFromOneFiftyToTenFiftyMillisecondsAndAreGone) {
    auto from = box({100, 100}, {10, 10});
    auto to = box({700, 300}, {10, 10});
    table_->addChild(from);
    table_->addChild(to);
    DZEffect::instance().getScoreEffect(table_, from, to);
    // The two boxes and seven chips, all made at once; only their landing times differ.
    EXPECT_EQ(table_->children().size(), 9u);
    host.advance(100);
    EXPECT_EQ(table_->children().size(), 9u) << "none has landed before 150 ms";
    // 1100 ms in all, just past the last landing. A chip that landed but stayed in the tree would
    // still be counted.
    host.advance(1000);
    EXPECT_EQ(table_->children().size(), 2u) << "all seven landed by 1050 ms and went";
}

// The user in chair 4 goes to place 0 by way of 5, 6, 7 and 8: five places at 200 ms make 1000 ms.
// The checks at 900 and 1200 ms lie on either side of that.
TEST_F(DZTimedEffects, TheSeatsTurnClockwiseTwoHundredMillisecondsAPlace) {
    std::vector<engine::NodePtr> seats;
    std::vector<engine::Vec2> places;
    for (int chair = 0; chair < 9; ++chair) {
        // Each place differs in both axes, so a position tells without doubt which place a seat
        // has reached.
        places.push_back({100.0f + 100 * chair, 300.0f + 10 * chair});
        seats.push_back(box(places.back(), {110, 150}));
        table_->addChild(seats.back());
    }
    // Counts the calls, because the callback must come once, for the user's seat, and not once per
    // seat.
    int arrived = 0;
    DZEffect::allPlayerRound(seats, 5, seats[4], [&](const engine::NodePtr& seat) {
        EXPECT_EQ(seat, seats[4]);
        ++arrived;
    });
    host.advance(900);
    EXPECT_EQ(arrived, 0);
    host.advance(300);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(seats[3]->position(), places[8]) << "chair 3's seat at place 8";
    EXPECT_EQ(seats[4]->position(), places[0]) << "the user's seat at the bottom middle";
}

// The empty entries before and after are places without a card. They must be skipped and must not
// count towards the width that gets centred.
TEST_F(DZTimedEffects, ThreeBoardFacesSlideInCentredInTheBoard) {
    auto board = box({300, 300}, {500, 100});
    table_->addChild(board);
    std::vector<engine::NodePtr> cards{nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        cards.push_back(box({0, 0}, {70, 95}));
        board->addChild(cards.back());
    }
    cards.push_back(nullptr);
    DZEffect::publicCardEffect(cards, board);
    EXPECT_EQ(cards[2]->position(), engine::Vec2(0, 100)) << "from the board's top-left corner";
    host.advance(1100);
    // Three faces of 70 side by side take 210 of the board's 500, which leaves 145 on the left.
    // The centres come to x = 180, 250 and 320, with the middle card at the board's own middle.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(cards[static_cast<std::size_t>(2 + k)]->position(), engine::Vec2((500 - 3 * 70) / 2.0f + 35 + 70.0f * k, 95));
}

}  // namespace
