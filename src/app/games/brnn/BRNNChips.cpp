/*
 * Drives the chip buttons with their glow, the bet totals on the four areas and the chips that fly
 * between players and areas. find, areasFound and totalsFound look the nodes up; the state is read
 * through the source given to find and is not changed here, so the caller must update it before
 * reporting an event. Chips laid or flown into an area are listed by listChip, the settlement
 * moves chips from those lists, and cleared takes them off the table. Areas count from 0 in the
 * bet methods and from 1 in the settlement and in BRNNActionUtil calls.
 */
#include "app/games/brnn/BRNNChips.h"

#include <algorithm>
#include <string>

#include "app/HCServices.h"
#include "app/games/brnn/BRNNActionUtil.h"
#include "app/games/brnn/BRNNBets.h"
#include "app/games/brnn/BRNNConfig.h"
#include "app/games/brnn/BRNNSettlement.h"
#include "app/games/brnn/custom/BRNNCoinSprite.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/text/BitmapLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "packages/mvc/ViewBase.h"

namespace {

const char* const kChipDir = "Games/BRNN/brnnGame/";
const char* const kGlowDir = "Games/BRNN/anim/bairenchang/brctouxiangjiangchitx/";
const char* const kBetSound = "BRNN/audio/send_bet_to_table";
const char* const kSelected = "brnn_chip_select_bg_y.png";
const char* const kOffered = "brnn_chip_bg_y.png";
const char* const kDimmed = "brnn_chip_bg_n.png";

const std::array<const char*, 4> kAreas{"brnn_Image_tian", "brnn_Image_di", "brnn_Image_xuan",
                                        "brnn_Image_huang"};
const std::array<const char*, 4> kPlates{"brnn_Image_my_tian_bg", "brnn_Image_my_di_bg",
                                         "brnn_Image_my_xuan_bg", "brnn_Image_my_huang_bg"};
const std::array<const char*, 4> kMyTexts{"brnn_Text_my_tian", "brnn_Text_my_di", "brnn_Text_my_xuan",
                                          "brnn_Text_my_huang"};
const std::array<const char*, 4> kTableTexts{"brnn_Text_other_tian", "brnn_Text_other_di",
                                             "brnn_Text_other_xuan", "brnn_Text_other_huang"};
const std::array<const char*, 5> kChips{"brnn_Button_one", "brnn_Button_two", "brnn_Button_three",
                                        "brnn_Button_four", "brnn_Button_five"};

void playBetSound() {
    if (services().installed.HCUtilsSound) services().HCUtilsSound().playSound(kBetSound);
}

HCPoint placeOf(int chair) {
    // Chairs count from 1, and a chair out of range takes the nearest end: 0 becomes 1 and 12
    // becomes 10.
    return BRNNConfig::keyLocPos[static_cast<std::size_t>(std::clamp(chair, 1, 10))];
}

}  // namespace

void BRNNChips::find(const ViewBase& table, BRNNTableSource source) {
    source_ = std::move(source);
    // Emptied first so that a second find does not append five more. A button that is not found
    // still takes its place in the list, which keeps index i as chip i + 1.
    bottomButtonArray.clear();
    for (const char* name : kChips)
        bottomButtonArray.push_back(std::dynamic_pointer_cast<engine::ui::Button>(table.field(name)));
    flash_ = table.field("brnn_flash_btn_node");
    cards_ = table.field("brnn_card_node");
}

void BRNNChips::areasFound(const ViewBase& table) {
    for (int i = 0; i < 4; ++i) {
        areaArray[i] = table.field(kAreas[i]);
        if (areaArray[i]) areaArray[i]->setTag(i);
        auto plate = std::dynamic_pointer_cast<engine::ui::ImageView>(table.field(kPlates[i]));
        areaBottomImgArray[i] = plate;
        if (plate) plate->setVisible(false);
    }
}

void BRNNChips::totalsFound(const ViewBase& table) {
    for (int i = 0; i < 4; ++i) {
        myShowScores[i] = std::dynamic_pointer_cast<engine::ui::Text>(table.field(kMyTexts[i]));
        otherShowScores[i] = std::dynamic_pointer_cast<engine::ui::Text>(table.field(kTableTexts[i]));
    }
}

void BRNNChips::forget() {
    // The glow is a child of the flash node, not owned here, so it has to come off before the
    // reset below loses both references.
    if (!clipNode.expired()) {
        if (auto flash = flash_.lock()) flash->removeAllChildren();
    }
    *this = {};
}

const BRNNTableState* BRNNChips::table() const {
    // Null before find and after forget, so callers check the result.
    return source_ ? source_() : nullptr;
}

// ---- the chip buttons ----------------------------------------------------------------------------

void BRNNChips::chipsLabelled(std::function<void(int)> chosen) {
    for (int i = 0; i < static_cast<int>(bottomButtonArray.size()); ++i) {
        auto button = bottomButtonArray[i].lock();
        if (!button) continue;
        // Reports the chip's number from 1 to 5, the same count that defaultBtnIndex uses.
        button->addClickEventListener([chosen, i](const engine::ui::WidgetPtr&) { chosen(i + 1); });
        // Relabelling replaces the old number; without this a second label would lie over the
        // first.
        button->removeChildByTag(kChipLabelTag);
        auto label = engine::BitmapLabel::create(HCUtilsAide::numberToKW(BRNNConfig::addBetArray[i]),
                                                 BRNNConfig::green_number_fnt);
        const engine::Size size = button->contentSize();
        label->setPosition(size.width / 2, size.height / 2);
        label->setTag(kChipLabelTag);
        button->addChild(label, 1);
    }
}

void BRNNChips::glowMade() {
    auto flash = flash_.lock();
    if (!flash) return;
    // Allows one glow at a time when this is called again.
    flash->removeChildByTag(kGlowTag);
    auto stencil = engine::Sprite::create(std::string(kChipDir) + "brnn_bottom_stencil.png");
    auto clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(false);
    clip->setContentSize(stencil->contentSize());
    auto glow = engine::Sprite::create(std::string(kGlowDir) + "brcangx.png");
    glow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.5), engine::FadeIn::create(0.5))));
    clip->addChild(glow);
    auto turn = engine::Sprite::create(std::string(kGlowDir) + "brcangx2.png");
    turn->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 360)));
    clip->addChild(turn);
    clip->setTag(kGlowTag);
    auto first = bottomButtonArray.empty() ? nullptr : bottomButtonArray.front().lock();
    // Waits off to the left until placeGlow moves it under a chip. Its height is set now because
    // placeGlow keeps the glow's current height while the player has no coins.
    clip->setPosition(-300, first ? first->position().y : 0);
    flash->addChild(clip);
    clipNode = clip;
}

void BRNNChips::chipsDimmed(int offered) {
    // offered is a count, so it is also the index of the first chip to dim: with 2 offered, chips
    // 3, 4 and 5 go dark and take no touch.
    for (int i = offered; i < 5 && i < static_cast<int>(bottomButtonArray.size()); ++i) {
        if (auto button = bottomButtonArray[i].lock()) {
            button->setBright(false);
            button->setTouchEnabled(false);
            if (auto label = button->getChildByTag(kChipLabelTag)) label->setOpacity(100);
        }
    }
}

void BRNNChips::placeGlow() {
    const BRNNTableState* state = table();
    auto glow = clipNode.lock();
    if (!state || !glow) return;
    const int index = state->defaultBtnIndex;
    // The index counts from 1; when it names no button, the glow stays where it is.
    auto chosen = index >= 1 && index <= static_cast<int>(bottomButtonArray.size())
                      ? bottomButtonArray[index - 1].lock()
                      : nullptr;
    if (!chosen) return;
    // Back at the buttons' height whenever the player has coins again.
    glow->setPosition(chosen->position().x,
                      state->owner_score > 0 ? chosen->position().y : glow->position().y);
}

void BRNNChips::chipChosen(int index) {
    // The glow follows defaultBtnIndex in the state, not the index passed in, so the state must
    // hold the new choice before this call.
    placeGlow();
    const BRNNTableState* state = table();
    // While the number of offered chips is unknown, the first chip alone counts as offered.
    const int offered = state ? state->enabledButtons.value_or(1) : 1;
    for (int k = 0; k < offered && k < static_cast<int>(bottomButtonArray.size()); ++k) {
        if (auto button = bottomButtonArray[k].lock())
            button->loadTextureNormal(std::string(kChipDir) + (k + 1 == index ? kSelected : kOffered));
    }
}

void BRNNChips::chipsSwitched(bool on) {
    const BRNNTableState* state = table();
    const int offered = state ? state->enabledButtons.value_or(1) : 1;
    const int chosenIndex = state ? state->defaultBtnIndex : 1;
    // Runs over the offered chips only, so those that chipsDimmed turned off stay off when betting
    // opens.
    for (int k = 0; k < offered && k < static_cast<int>(bottomButtonArray.size()); ++k) {
        auto button = bottomButtonArray[k].lock();
        if (!button) continue;
        button->setBright(on);
        button->setTouchEnabled(on);
        const bool chosen = k + 1 == chosenIndex;
        // When on, the chosen chip gets the selected picture and the rest the plain one; when off,
        // all of them get the dimmed one, the chosen chip included.
        button->loadTextureNormal(std::string(kChipDir) + (on && chosen ? kSelected
                                                           : on         ? kOffered
                                                                        : kDimmed));
        if (auto label = button->getChildByTag(kChipLabelTag)) label->setOpacity(on ? 255 : 100);
    }
    // Moved before it is shown, so the glow does not flash at its former place.
    if (on) placeGlow();
    if (auto glow = clipNode.lock()) glow->setVisible(on);
}

void BRNNChips::areasSwitched(bool on) {
    for (const auto& area : areaArray) {
        if (auto image = std::dynamic_pointer_cast<engine::ui::Widget>(area)) image->setTouchEnabled(on);
    }
}

void BRNNChips::glowParked() {
    // This changes the height too, so a later placeGlow brings the glow back to the buttons'
    // height only if the player has coins.
    if (auto glow = clipNode.lock()) glow->setPosition(-100, -100);
}

// ---- bets ----------------------------------------------------------------------------------------

void BRNNChips::totalsShown(const std::array<std::int64_t, 4>& tableTotals) {
    const BRNNTableState* state = table();
    for (int i = 0; i < 4; ++i) {
        // A total of 0 leaves the old text standing; emptying the labels is the work of cleared.
        if (auto label = otherShowScores[i].lock(); label && tableTotals[i] > 0)
            label->setString(HCUtilsAide::numberToKW(tableTotals[i]));
        const std::int64_t mine = state ? state->scoreArray[i] : 0;
        if (mine <= 0) continue;
        if (auto label = myShowScores[i].lock()) label->setString(HCUtilsAide::numberToKW(mine));
        if (auto plate = areaBottomImgArray[i].lock()) plate->setVisible(true);
    }
}

void BRNNChips::snapshotLaid(const std::array<std::int64_t, 4>& totals) {
    auto cards = cards_.lock();
    const HCPoint stand = placeOf(BRNNConfig::standChairID);
    for (int i = 0; i < 4; ++i) {
        if (totals[i] <= 0) {
            // Forgets the area's chips without removing their nodes.
            areaArrayArray[i].clear();
            continue;
        }
        if (auto label = otherShowScores[i].lock()) label->setString(HCUtilsAide::numberToKW(totals[i]));
        // The pile shows the size of the total, not its exact value: 12000 lays 3 chips. They
        // count as the standing players' chips, whoever placed the bets.
        for (int n = 1; n <= BRNNBets::scoreToCoinNumber(totals[i]); ++n) {
            BRNNActionUtil::reseed(n);
            const HCPoint to = BRNNActionUtil::getRandomNum(areaArray, i + 1, cards);
            listChip(i + 1, BRNNActionUtil::sceneChipRunAction(stand, to, i + 1, cards));
        }
    }
}

void BRNNChips::fly(HCPoint from, int area, int chips, bool reseeded) {
    auto cards = cards_.lock();
    for (int i = 1; i <= chips; ++i) {
        if (reseeded) BRNNActionUtil::reseed(i);
        const HCPoint to = BRNNActionUtil::getRandomNum(areaArray, area + 1, cards);
        // Each chip starts 0.02 s after the one before, so the third leaves at 0.06 s and the
        // chips can be told apart.
        listChip(area + 1, BRNNActionUtil::addBetAction(from, to, area + 1, 0.02 * i, cards));
    }
}

void BRNNChips::myBetFlown(int area, std::int64_t tableTotal, int chips) {
    const BRNNTableState* state = table();
    if (area < 0 || area > 3 || !state) return;
    // Shows my whole stake on the area from the state, which must already include this bet; chips
    // covers just the new amount.
    if (auto label = myShowScores[area].lock())
        label->setString(HCUtilsAide::numberToKW(state->scoreArray[area]));
    if (auto label = otherShowScores[area].lock(); label && tableTotal > 0)
        label->setString(HCUtilsAide::numberToKW(tableTotal));
    playBetSound();
    fly(placeOf(BRNNConfig::ownerChairID), area, chips, false);
    // Goes over all four areas, so plates of my earlier bets show as well.
    for (int i = 0; i < 4; ++i) {
        if (state->scoreArray[i] <= 0) continue;
        if (auto plate = areaBottomImgArray[i].lock()) plate->setVisible(true);
    }
}

void BRNNChips::seatBetFlown(int seat, const std::array<int, 4>& chips) {
    if (seat < 0 || seat > 5) return;
    for (int area = 0; area < 4; ++area)
        fly(placeOf(seat + 1), area, chips[area], true);
    // One sound for the seat's whole bet, however many areas it covers, and none when no chip
    // flies.
    if (chips[0] + chips[1] + chips[2] + chips[3] > 0) playBetSound();
}

void BRNNChips::standBetFlown(int area, int chips) {
    if (area < 0 || area > 3) return;
    if (chips > 0) playBetSound();
    fly(placeOf(BRNNConfig::standChairID), area, chips, false);
}

void BRNNChips::listChip(int area, const engine::NodePtr& chip) {
    // Takes areas 1-4 and ignores a null chip, so callers can pass on whatever the action
    // returned.
    if (chip && area >= 1 && area <= 4) areaArrayArray[area - 1].push_back(chip);
}

// ---- the settlement ------------------------------------------------------------------------------

void BRNNChips::areaCollected(int area) {
    if (area < 1 || area > 4) return;
    const auto& chips = areaArrayArray[area - 1];
    // The plan names chips by their index in the area's list. The list is not shortened here, so
    // those indexes stay valid through the loop and the entries remain until the area is cleared
    // or laid anew.
    for (const BRNNSettlement::ChipMove& move : BRNNSettlement::collection(chips.size()))
        BRNNActionUtil::areaToPlayerAction(placeOf(move.chair), chips[move.chip].lock(), move.delayFactor);
}

void BRNNChips::bankerPaid(int area, int paid, double step) {
    if (area < 1 || area > 4 || paid <= 0) return;
    playBetSound();
    auto cards = cards_.lock();
    // The banker's chips join the area's list, so this has to come before areaHandedOut if they
    // are to be shared out too. With a step of 0.05, the third chip leaves after 0.15 s.
    for (int j = 1; j <= paid; ++j) {
        const HCPoint to = BRNNActionUtil::getRandomNum(areaArray, area, cards);
        listChip(area,
                 BRNNActionUtil::addBetAction(placeOf(BRNNConfig::bankerChairID), to, area, step * j, cards));
    }
}

void BRNNChips::areaHandedOut(int area, const std::vector<int>& recipients) {
    if (area < 1 || area > 4) return;
    const auto& chips = areaArrayArray[area - 1];
    // Splits the number of chips listed at this moment among the recipients; chips added later are
    // not part of the plan.
    for (const BRNNSettlement::ChipMove& move : BRNNSettlement::split(chips.size(), recipients))
        BRNNActionUtil::areaToPlayerAction(placeOf(move.chair), chips[move.chip].lock(), move.delayFactor);
}

void BRNNChips::cleared() {
    for (const auto& plate : areaBottomImgArray) {
        if (auto image = plate.lock()) image->setVisible(false);
    }
    for (const auto& area : areaArrayArray) {
        for (const auto& ref : area) {
            // The lists hold weak references, so the nodes must be removed before the lists are
            // emptied; otherwise the chips would stay on the table with nothing left to find them
            // by.
            if (auto chip = ref.lock()) chip->removeFromParent();
        }
    }
    areaArrayArray = {};
    for (int i = 0; i < 4; ++i) {
        // Emptied rather than set to 0, so an area without bets shows no number in the next round.
        if (auto label = myShowScores[i].lock()) label->setString("");
        if (auto label = otherShowScores[i].lock()) label->setString("");
    }
}
