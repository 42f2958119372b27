/*
 * Assembles a seat from a loaded parts layout and then changes it mostly by showing and hiding
 * those parts. The factory constructs the node and runs build(), which moves the layout's children
 * into the seat, swaps in the glow and looks the parts up by name. Later calls use the stored
 * pointers and skip null ones, so a seat whose parts layout failed to load still accepts them. The
 * bet spots depend on the isEmpty flag that userIn() and userOut() set, so a seat has to be taken
 * before left() or right() makes a spot visible.
 */
#include "app/widgets/MPlayer.h"

#include <atomic>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "layout/WidgetRegistry.h"

namespace {

// The bet spots by their names in the parts layout, in the order betSpot() counts them.
constexpr const char* kBetSpotNames[MPlayer::kBetSpots] = {"addScore1",  "addScore2",  "addScore31",
                                                           "addScore32", "addScore41", "addScore42"};
// What left(i) and right(i) choose, as betSpot() indexes.
constexpr int kLeftSpots[] = {0, 1, 2, 3};
constexpr int kRightSpots[] = {0, 1, 4, 5};

// A missing parts layout or glow is told once, not once a seat.
std::atomic<bool> reported{false};

void reportOnce(const std::string& what) {
    // exchange() sets the flag and returns its old value in one step, so a single caller logs even
    // if several arrive together.
    if (!reported.exchange(true)) {
        HC_LOG(Error) << "MPlayer: " << what;
    }
}

}  // namespace

MPlayerPtr MPlayer::CreateCustomNode() {
    auto seat = std::make_shared<MPlayer>();
    seat->build();
    return seat;
}

MPlayer::MPlayer() {
    setTexture(kPicture);
    setAnchorPoint({0, 0});
    setContentSize(kBuiltSize);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MPlayer::build() {
    layout::Created parts;
    try {
        parts = layout::create(kParts);
    } catch (const std::exception& error) {
        reportOnce(error.what());
    }
    if (!parts.root) return;

    // The glow takes the place the parts layout keeps for it; found over the search paths only.
    layout::Created glow;
    try {
        glow = layout::create(kGlow);
    } catch (const std::exception& error) {
        reportOnce(error.what());
    }

    // The list is copied because removeFromParent() changes the root's own children during the
    // loop; the copied pointers also keep each child alive between its two parents.
    const std::vector<engine::NodePtr> children = parts.root->children();
    for (const engine::NodePtr& child : children) {
        child->removeFromParent(false);
        engine::NodePtr part = child;
        if (child->name() == "vectory") {
            // Without a glow an empty node takes the place, so isVectory() still has a node to
            // switch.
            part = glow.root ? glow.root : engine::Node::create();
            part->setName("vectory");
            part->setPosition(child->position());
            part->setCascadeOpacityEnabled(true);
            part->setCascadeColorEnabled(true);
            vectory = part;
        }
        addChild(part);
    }
    if (glow.root) {
        vectoryAnimation = glow.animation;
        vectoryAnimation->setTimeSpeed(1);
        vectory->userData()[layout::kAnimationKey] = vectoryAnimation;
        vectory->runAction(vectoryAnimation);
    }

    // These lookups have to follow the loop, since that is where the parts become children of the
    // seat.
    imgBG = getChildByName("ImgBG");
    imgSide = getChildByName("ImgSide");
    imgState = getChildByName("allIn");
    avatar_ = getChildByName("userIn");
    marker_ = getChildByName("unuseCard");
    txtName = getChildByName("txtName");
    txtScore_ = getChildByName("txtScore");
    txtStatus_ = getChildByName("txtStatus");
    handCard = getChildByName("handCard");
    // Names count from 1 and the array from 0: userD_1 lands at index 0, userD_9 at index 8.
    for (int i = 0; i < kDealerSpots; ++i)
        dealerSpots_[static_cast<std::size_t>(i)] = getChildByName("userD_" + std::to_string(i + 1));
    for (int i = 0; i < kBetSpots; ++i)
        betSpots_[static_cast<std::size_t>(i)] = getChildByName(kBetSpotNames[i]);
}

namespace {

void show(const engine::NodePtr& node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// Clearing isEmpty does not bring up a bet spot by itself; that takes a later left() or right().
void MPlayer::userIn() {
    for (const auto& part : {imgBG, avatar_, marker_, txtName, txtScore_})
        show(part, true);
    isEmpty = false;
}

void MPlayer::userOut() {
    for (const auto& part : {imgSide, imgBG, avatar_, marker_, txtName, txtScore_})
        show(part, false);
    isEmpty = true;
}

void MPlayer::isDuser(bool visible, std::optional<int> index) {
    for (const auto& spot : dealerSpots_)
        show(spot, false);
    // isDuser(true, 3) leaves userD_4 as the one visible spot, isDuser(false, 3) leaves none.
    if (index && *index >= 0 && *index < kDealerSpots) show(dealerSpot(*index), visible);
}

void MPlayer::isVectory(bool visible) {
    show(vectory, visible);
}

void MPlayer::setStatus(const std::string& text) {
    // The cast gives null for a missing part as well as for one that is not a text, and both are
    // ignored.
    if (auto line = std::dynamic_pointer_cast<engine::ui::Text>(txtStatus_)) line->setString(text);
}

void MPlayer::left(int index) {
    choose(index, true);
}

void MPlayer::right(int index) {
    choose(index, false);
}

void MPlayer::choose(int index, bool toTheLeft) {
    for (const auto& spot : betSpots_)
        show(spot, false);
    if (index >= 0 && index <= 3) {
        // left(2) picks spot 2, addScore31, and right(2) picks spot 4, addScore41; indexes 0 and 1
        // lead to the same spot from either side.
        addScore = betSpot((toTheLeft ? kLeftSpots : kRightSpots)[index]);
        if (auto chips = addScore ? addScore->getChildByName("addScore") : nullptr) {
            chips->userData().erase(kChipValue);
            chips->userData().erase(kNumList);
        }
    }
    // This reads the member, not the index: after left(1), left(7) shows spot 1 again, and before
    // a first choice the null pointer shows nothing.
    show(addScore, !isEmpty);
}

// Entering replaces the built size and resets the choice to spot 0, so a spot chosen earlier has
// to be chosen again afterwards.
void MPlayer::onEnter() {
    engine::Sprite::onEnter();
    setContentSize(kSeatSize);
    left(0);
}

HC_REGISTER_WIDGET("Widgets.MPlayer",
                   [](const nlohmann::json&) -> engine::NodePtr { return MPlayer::CreateCustomNode(); });
