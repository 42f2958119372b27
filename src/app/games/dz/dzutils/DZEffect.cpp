/*
 * Builds the table's pictures and runs their movements on nodes the caller passes in. Card bytes
 * are split into rank and suit and drawn once into cached faces; amounts are split into six chip
 * classes and stacked on a chip spot. What a spot shows is kept in its chip node's user data, so
 * each call continues from the last one. The singleton itself holds the faces, the current turn
 * ring, the light's step function and the random generator. Start progessCircle on another seat
 * only after progessCircleStop, because just the latest ring is remembered.
 */
#include "app/games/dz/dzutils/DZEffect.h"

#include <cmath>

#include "app/HCServices.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace {

// The position in this list gives the suit number, so 0x30 is suit 1 and 0x00 is suit 4. The suit
// numbers are part of the frame names on the card sheet.
constexpr std::array<int, 4> kSuitBits{0x30, 0x20, 0x10, 0x00};  // suit numbers 1 to 4

int suitNumber(int suitBits) {
    for (std::size_t i = 0; i < kSuitBits.size(); ++i) {
        if (kSuitBits[i] == suitBits) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Suits 1 and 3 are black, 2 and 4 red.
const char* colourOf(int suit) {
    return suit % 2 == 1 ? "b" : "r";
}

void placeAt(const engine::NodePtr& part, float x, float y) {
    part->setAnchorPoint({0.5f, 0.5f});
    part->setPosition(x, y);
}

std::string chipImage(int chipClass) {
    return std::string(DZEffect::kChipImage) + std::to_string(chipClass) + ".png";
}

// Tries the three text node kinds in turn. A null node or one of another kind is left alone,
// because each cast then gives null.
void showText(const engine::NodePtr& node, const std::string& text) {
    if (auto ui = std::dynamic_pointer_cast<engine::ui::Text>(node)) {
        ui->setString(text);
    } else if (auto font = std::dynamic_pointer_cast<engine::ui::TextBMFont>(node)) {
        font->setString(text);
    } else if (auto label = std::dynamic_pointer_cast<engine::Label>(node)) {
        label->setString(text);
    }
}

// Reads a user data entry only when it was stored as exactly T. std::any does not convert, so an
// int stored where std::int64_t is asked for reads as none.
template <class T>
std::optional<T> userValue(const engine::NodePtr& node, const char* key) {
    auto it = node->userData().find(key);
    if (it == node->userData().end()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&it->second)) return *value;
    return std::nullopt;
}

}  // namespace

DZEffect& DZEffect::instance() {
    static DZEffect effect;
    return effect;
}

std::pair<int, int> DZEffect::getCardReal(int card) {
    // The low four bits are the rank and the high four the suit: 0x2B gives rank 11 and suit bits
    // 0x20.
    return {card & 15, card & 240};
}

bool DZEffect::isCard(int card) {
    // Must come before the split, because the masks drop higher bits: 0x101 would otherwise pass
    // as rank 1 with suit bits 0x00.
    if (card <= 0 || card > 0xFF) return false;
    const auto [rank, suit] = getCardReal(card);
    return rank >= 1 && rank <= 13 && suitNumber(suit) != 0;
}

engine::SpritePtr DZEffect::getCardPNG(const std::string& stem) {
    const std::string name = stem + ".png";
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    if (!frames.findSpriteFrame(name)) frames.addSpriteFramesWithFile(kCardSheet);
    return engine::Sprite::createWithSpriteFrameName(name);
}

engine::SpritePtr DZEffect::packetCard(int card, bool mine) {
    if (!isCard(card)) {
        HC_LOG(Warn) << "card value error: " << card;
        return nullptr;
    }
    // A reference into the map: a first request inserts an empty entry, and the face built below
    // is stored through it. The variant is part of the key because the hole card face lacks the
    // large picture.
    engine::SpritePtr& face = cardCache[{mine, card}];
    if (!face) {
        const auto [rank, suitBits] = getCardReal(card);
        const int suit = suitNumber(suitBits);
        face = getCardPNG("bg");
        const engine::Size size = face->contentSize();
        auto symbol = getCardPNG(colourOf(suit) + std::to_string(rank));
        const engine::Size symbolSize = symbol->contentSize();
        // The rank symbol sits in the top left corner, kMargin from both edges. Positions are for
        // centres, hence the half sizes.
        placeAt(symbol, symbolSize.width / 2 + kMargin, size.height - symbolSize.height / 2 - kMargin);
        face->addChild(symbol);
        auto small = getCardPNG("SC" + std::to_string(suit));
        // The small suit sign hangs directly under the rank symbol, on the same centre line.
        placeAt(small, symbol->positionX(),
                symbol->positionY() - symbolSize.height / 2 - small->contentSize().height / 2);
        face->addChild(small);
        if (!mine) {
            // Ranks 11 to 13 have a picture for each rank and suit, such as "T112.png" for rank 11
            // of suit 2; lower ranks share one picture per suit, such as "BC2.png".
            auto picture = getCardPNG(rank >= 11 ? "T" + std::to_string(rank) + std::to_string(suit)
                                                 : "BC" + std::to_string(suit));
            const engine::Size pictureSize = picture->contentSize();
            placeAt(picture, size.width - pictureSize.width / 2 - kMargin, pictureSize.height / 2 + kMargin);
            face->addChild(picture);
        }
        face->userData()[kCardNum] = card;
    }
    // A face left in an earlier table's tree (a table closed mid-showdown) comes back clean.
    face->removeFromParent();
    face->stopAllActions();
    face->setVisible(true);
    face->setOpacity(255);
    face->setRotation(0);
    face->setScale(1);
    return face;
}

DZEffect::ChipCounts DZEffect::getChipColorNum(std::int64_t amount) {
    const std::int64_t a = std::max<std::int64_t>(0, amount);
    // 123456 gives 6, 1, 4, 3, 2, 1: 6 left over below 50, one 50, four hundreds, three thousands,
    // two ten thousands and one hundred thousand. The last count has no upper limit. A negative
    // amount counts as 0.
    return {a % 50, (a / 50) % 2, (a / 100) % 10, (a / 1000) % 10, (a / 10000) % 10, a / 100000};
}

std::pair<std::vector<engine::SpritePtr>, DZEffect::ChipCounts> DZEffect::getAddScoreImg(std::int64_t amount) {
    engine::TextureCache& textures = engine::TextureCache::instance();
    // The six images are loaded together, so class 1 stands for the whole set.
    if (!textures.find(chipImage(1))) {
        for (int chipClass = 1; chipClass <= 6; ++chipClass) textures.addImage(chipImage(chipClass));
    }
    const ChipCounts counts = getChipColorNum(amount);
    std::vector<engine::SpritePtr> images;
    for (int chipClass = 1; chipClass <= 6; ++chipClass) {
        // One image per class whatever its count: 400 has four hundreds but gives a single class 3
        // image.
        if (counts[static_cast<std::size_t>(chipClass - 1)] != 0) images.push_back(engine::Sprite::create(chipImage(chipClass)));
    }
    return {images, counts};
}

void DZEffect::addScoreEffect(const engine::NodePtr& target, std::optional<std::int64_t> amount,
                              std::optional<std::int64_t> setTo, const std::string& prefix) {
    if (!target) return;
    // A chip spot has the chip node itself; a seat names its bet spot in use.
    engine::NodePtr spot = target;
    // A target with a child "addScore" is the spot itself. Otherwise its user data entry of that
    // name must hold the spot, and without one nothing is shown.
    if (!target->getChildByName("addScore")) {
        const auto inUse = userValue<engine::NodePtr>(target, "addScore");
        if (!inUse || !*inUse) return;
        spot = *inUse;
    }
    const engine::NodePtr chips = spot->getChildByName("addScore");
    if (!chips) return;
    spot->setVisible(true);
    std::int64_t value = userValue<std::int64_t>(chips, kChipValue).value_or(0);
    if (setTo) {
        // Setting the value already shown does not drop the chips again. The key check lets a
        // first setTo of 0 through, since a missing value also reads as 0.
        if (*setTo == value && chips->userData().contains(kChipValue)) return;
        value = *setTo;
    }
    // When both are given, the amount is added on top of setTo.
    value += amount.value_or(0);
    chips->userData()[kChipValue] = value;
    showText(spot->getChildByName("txtAddScore"), prefix + HCUtilsAide::numberToKW(value));
    if (auto bg = spot->getChildByName("bg")) bg->setVisible(true);

    auto [images, counts] = getAddScoreImg(value);
    // The old counts must be read before the next line overwrites them, or no class would ever
    // look new.
    const std::optional<ChipCounts> before = userValue<ChipCounts>(chips, kNumList);
    chips->userData()[kNumList] = counts;
    if (before) {
        for (int chipClass = 6; chipClass >= 1; --chipClass) {
            const auto i = static_cast<std::size_t>(chipClass - 1);
            // Going from 60 to 160 brings the first hundred, so class 3 rises from 0 and the old
            // stack is cleared. Going from 160 to 260 brings no new class, and the old images stay
            // under the new ones.
            if (counts[i] != 0 && (*before)[i] == 0) {
                chips->removeAllChildren();
                break;
            }
        }
    }
    const engine::Size size = chips->contentSize();
    const int n = static_cast<int>(images.size());
    for (int k = 0; k < n; ++k) {
        const engine::SpritePtr& image = images[static_cast<std::size_t>(n - 1 - k)];  // the largest class first
        // Each image starts 6 higher than the one below and lands 2 higher, and takes 0.3 s
        // longer: three images need 0.5, 0.8 and 1.1 s. The bottom chip therefore lands first.
        image->setPosition(size.width / 2, 100.0f + 6.0f * static_cast<float>(k));
        chips->addChild(image);
        const double seconds = (500.0 + 300.0 * k) / 1000.0;
        image->runAction(engine::EaseAction::create(
            engine::MoveTo::create(seconds, {size.width / 2, size.height / 2 + 2.0f * static_cast<float>(k)}),
            engine::easing::Kind::QuintInOut));
    }
}

// ---- flights, the turn ring and light, seats and cards -------------------------------------------------

namespace {

// A node stored in the seat's user data wins over a child of the same name.
engine::NodePtr seatField(const engine::NodePtr& seat, const char* name) {
    if (auto value = userValue<engine::NodePtr>(seat, name)) return *value;
    return seat->getChildByName(name);
}

engine::FiniteTimeActionPtr cubic(engine::ActionIntervalPtr action) {
    return engine::EaseAction::create(std::move(action), engine::easing::Kind::CubicInOut);
}

}  // namespace

void DZEffect::getScoreEffect(const engine::NodePtr& parent, const engine::NodePtr& fromNode,
                              const engine::NodePtr& toNode) {
    if (!parent || !fromNode || !toNode) return;
    getAddScoreImg(0);  // the chip images in the texture cache
    // Both positions are used directly for children of parent, so the two nodes must share its
    // coordinate space.
    const engine::Vec2 start = fromNode->position() + engine::Vec2(50, 50);
    const engine::Vec2 end = toNode->position() + engine::Vec2(50, 50);
    std::uniform_int_distribution<int> chipClass(1, 6);
    for (int i = 1; i <= 7; ++i) {
        auto chip = engine::Sprite::create(chipImage(chipClass(chipRandom_)));
        chip->setPosition(start);
        parent->addChild(chip);
        const double seconds = 0.15 * i;
        // Moving and fading run together for the same time, and only then does the chip remove
        // itself from the parent.
        chip->runAction(engine::Sequence::create(
            engine::Spawn::create(cubic(engine::MoveTo::create(seconds, end)), engine::FadeOut::create(seconds)),
            engine::RemoveSelf::create()));
    }
}

void DZEffect::progessCircle(const engine::NodePtr& seat) {
    if (!seat) return;
    // The ring is made on a seat's first turn and stored in its user data; later turns find it
    // here and restart it from 0.
    engine::NodePtr ring = seatField(seat, kProgress);
    auto timer = std::dynamic_pointer_cast<engine::ProgressTimer>(ring);
    if (!timer) {
        auto side = std::dynamic_pointer_cast<engine::Sprite>(seatField(seat, kImgSide));
        // The ring takes the side image's frame, or its texture when it has no frame, and falls
        // back to an empty sprite.
        engine::SpritePtr picture = side && side->spriteFrame() ? engine::Sprite::createWithSpriteFrame(side->spriteFrame())
                                    : side && side->texture()   ? engine::Sprite::createWithTexture(side->texture())
                                                                : engine::Sprite::create();
        timer = engine::ProgressTimer::create(picture);
        timer->setType(engine::ProgressTimer::Type::Radial);
        timer->setAnchorPoint({0, 0});
        timer->setPosition(3, -5);
        seat->addChild(timer);
        seat->userData()[kProgress] = engine::NodePtr(timer);
    }
    timer->setVisible(true);
    timer->setPercentage(0);
    timer->runAction(engine::ProgressTo::create(kTurnMs / 1000.0, 100));
    currDrawMap_ = timer;
}

void DZEffect::progessCircleStop() {
    // The ring is held weakly, so one destroyed with its seat is simply skipped, and a second stop
    // does nothing.
    if (auto ring = currDrawMap_.lock()) {
        ring->stopAllActions();
        ring->setVisible(false);
    }
    currDrawMap_.reset();
}

void DZEffect::trunLightRota(const engine::NodePtr& light, const engine::NodePtr& seat) {
    if (!light || !seat) return;
    light->setVisible(true);
    const float s0 = light->scaleY();
    const float r0 = light->rotation();
    const engine::Size seatSize = seat->contentSize();
    engine::Vec2 d = seat->position() - light->position();
    // A seat less than its own width to either side counts as straight above or below, so the
    // light points vertically. Otherwise it aims at the seat's position plus half its size.
    if (-seatSize.width < d.x && d.x < seatSize.width) {
        d.x = 0;
        d.y += seatSize.height / 2;
    } else {
        d.x += seatSize.width / 2;
        d.y += seatSize.height / 2;
    }
    // atan2 counts anticlockwise and node rotation clockwise, hence the minus. Angle 0 is the
    // light pointing down: d = (0, -100) gives 90 - 90 = 0, and d = (0, 100) gives -180.
    const float theta = -std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f - 90.0f;
    light->runAction(engine::RotateBy::create(0.5, theta - r0));
    const float height = light->contentSize().height;
    // The scale that makes the light as long as the distance: 300 away with a height of 100 gives
    // 3, so from scale 1 each step adds 2/3. A light without height keeps its scale.
    const float target = height > 0 ? std::hypot(d.x, d.y) / height : s0;
    const float step = (target - s0) / 3;
    std::weak_ptr<engine::Node> weak = light;
    auto s = std::make_shared<float>(s0);
    refreshScaleY = [weak, s, step, target] {
        auto node = weak.lock();
        if (!node || !node->isRunning()) return;  // the light has left the scene
        // Adds a step only while the target lies ahead in the step's direction, so later ticks
        // just set the reached scale again.
        if ((step < 0 && target < *s) || (step > 0 && target > *s)) *s += step;
        node->setScaleY(*s);
    };
    // The listener keeps its own copy of the function, so replacing refreshScaleY later does not
    // change a run already registered.
    services().HCUtilsEffect().addTimeListener(
        TimerHandler(HCCallbackKey::named(this, 1), [step = refreshScaleY](const std::any&) { step(); }), 200, 500);
}

void DZEffect::allPlayerRound(const std::vector<engine::NodePtr>& seats, int steps, const engine::NodePtr& player,
                              RoundDone onDone) {
    const int count = static_cast<int>(seats.size());
    if (count == 0 || steps < 1) return;
    // All places are read before the first seat moves, since every path is built from the starting
    // layout. A null seat still takes an index, so the others keep their order.
    std::vector<engine::Vec2> places;
    for (const auto& seat : seats) places.push_back(seat ? seat->position() : engine::Vec2());
    for (int i = 0; i < count; ++i) {
        const engine::NodePtr& seat = seats[static_cast<std::size_t>(i)];
        if (!seat) continue;
        std::vector<engine::Vec2> points{{0, 0}};
        // Points are offsets from the seat's own place and wrap round the table: with five seats
        // and two steps, seat index 4 passes index 0 and ends at index 1.
        for (int k = 1; k <= steps; ++k) points.push_back(places[static_cast<std::size_t>((i + k) % count)] - places[static_cast<std::size_t>(i)]);
        HCUtilsEffect::ArgDone done;
        if (seat == player && onDone) {
            done = [onDone](const engine::NodePtr& node, const std::vector<std::any>&) { onDone(node); };
        }
        HCUtilsEffect::tweenCurve(seat, points, 200 * steps, 1, done);
    }
}

void DZEffect::headCardEffect(const engine::NodePtr& card, engine::Vec2 target) {
    if (!card) return;
    card->setPosition(0, 0);
    card->setRotation(0);
    card->runAction(cubic(engine::MoveTo::create(0.5, target)));
}

void DZEffect::publicCardEffect(const std::vector<engine::NodePtr>& cards, const engine::NodePtr& board) {
    if (!board || cards.size() < 3) return;
    // Skips the first two entries and counts board cards up to the first empty place, at most
    // five. Cards behind a gap are not moved.
    std::size_t n = 0;
    while (2 + n < cards.size() && n < 5 && cards[2 + n]) ++n;
    if (n == 0) return;
    const engine::Size face = cards[2]->contentSize();
    const engine::Size area = board->contentSize();
    const float x0 = (area.width - static_cast<float>(n) * face.width) / 2 + face.width / 2;
    for (std::size_t p = 0; p < n; ++p) {
        const engine::NodePtr& card = cards[2 + p];
        // The anchor is the card's top left corner, so a final y of face.height leaves its lower
        // edge at 0 on the board.
        card->setAnchorPoint({0, 1});
        card->setPosition(0, area.height);
        card->runAction(cubic(engine::MoveTo::create(1.0, {face.width * static_cast<float>(p) + x0, face.height})));
    }
}
