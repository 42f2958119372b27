/*
 * Builds the row of card nodes and keeps the selection. The layout owns the cards, while `pokers`
 * finds them by number through weak pointers. A touch goes from the card's button to the
 * `onPoint...` methods, and a release goes on to `onClickPoker`, the one place where a card is
 * raised or lowered. It changes `selectPokers` and the card's height together and then tells the
 * listener, so code that selects cards should go through it.
 */
#include "app/games/ddz/modules/player/DDZPokerHand.h"

#include <algorithm>
#include <string>

#include "app/games/ddz/DDZRules.h"
#include "app/games/ddz/modules/base/DDZPoker.h"
#include "app/games/ddz/modules/base/DDZUtilsView.h"
#include "app/utils/HCUtilsView.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr engine::Size kCard{116, 158};
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kPressed{200, 200, 200};

// The number is read from the node's name; `std::stoi` throws for a name that does not start with
// a number or is out of range, and the card then counts as -1.
int numberOf(const engine::NodePtr& card) {
    try {
        return std::stoi(card->name());
    } catch (...) {
        return -1;
    }
}

}  // namespace

void DDZPokerHand::init(const engine::NodePtr& layout, std::function<void(bool)> playButtons) {
    pokers.clear();
    selectPokers.clear();
    pokerLayout = layout;
    playButtons_ = std::move(playButtons);
    // Without a layout the row is only emptied, and a later `updatePokers` stops after clearing
    // its lists.
    if (!layout) return;
    layout->removeAllChildren();
    HCUtilsView::setHCGridConfig(*layout, {.startCorner = "center_bottom",
                                           .cellSize = kCard,
                                           .positionSpacing = engine::Vec2{80, 0},
                                           .horizontalFirst = true});
}

void DDZPokerHand::dealPokers(const std::vector<int>&, const std::vector<int>& sorted) {
    updatePokers(sorted);
}

void DDZPokerHand::updatePokers(const std::vector<int>& cards) {
    pokers.clear();
    // The old nodes are about to be removed, so their selection goes with them; the new cards
    // start lowered.
    selectPokers.clear();
    const engine::NodePtr layout = pokerLayout.lock();
    if (!layout) return;
    layout->removeAllChildren();
    HCUtilsView::setHCGridConfig(
        *layout, {.positionSpacing = engine::Vec2{getSpacing(static_cast<int>(cards.size())), 0}});
    // The touch handlers hold a plain `this`, so this object must stay alive and in place as long
    // as the buttons can be touched.
    for (int n : cards) {
        auto card = DDZPoker::createPokerClone(n, 1);
        card->setCascadeColorEnabled(true);
        auto button = engine::ui::Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(kCard);
        button->setAnchorPoint({0, 0});
        button->setPosition({0, 0});
        button->setName("Button_Poker");
        DDZUtilsView::addButtonTouch(*button, card,
                                     {.down = [this](const engine::NodePtr& c) { onPointDown(c); },
                                      .move = [this](const engine::NodePtr& c) { onPointMove(c); },
                                      .up = [this](const engine::NodePtr& c) { onPointUp(c); },
                                      .cancel = [this](const engine::NodePtr& c) { onPointExit(c); }});
        card->addChild(button);
        HCUtilsView::addHCGridChild(*layout, card);
        pokers[n] = card;
    }
    // The selection was cleared without `onClickPoker`, so the listener has to be told here.
    updatePlayButtons();
}

float DDZPokerHand::getSpacing(int count) const {
    const engine::NodePtr layout = pokerLayout.lock();
    return DDZRules::getSpacing(count, layout ? layout->contentSize().width : 0);
}

void DDZPokerHand::updatePlayButtons() {
    if (playButtons_) playButtons_(hasSelecedPoker());
}

void DDZPokerHand::reselect() {
    // A copy, because `onClickPoker` erases from `selectPokers` while the loop runs.
    const std::vector<int> selected = selectPokers;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        auto found = pokers.find(*it);
        if (found == pokers.end()) continue;
        if (auto card = found->second.lock()) onClickPoker(card);
    }
    updatePlayButtons();
}

void DDZPokerHand::updateSelect(const std::vector<int>& cards) {
    // `onClickPoker` toggles, so the row is lowered first. With 5 and 7 selected and {7, 9} asked
    // for, 7 and 5 go down, then 7 and 9 go up; without this step 7 would end lowered. A number
    // given twice would be raised and lowered again.
    reselect();
    for (int n : cards) {
        auto found = pokers.find(n);
        if (found == pokers.end()) continue;
        if (auto card = found->second.lock()) onClickPoker(card);
    }
}

void DDZPokerHand::onPointDown(const engine::NodePtr& card) {
    card->setColor(kPressed);
}

void DDZPokerHand::onPointMove(const engine::NodePtr&) {}

void DDZPokerHand::onPointUp(const engine::NodePtr& card) {
    card->setColor(kWhite);
    onClickPoker(card);
}

void DDZPokerHand::onPointExit(const engine::NodePtr& card) {
    card->setColor(kWhite);
}

void DDZPokerHand::onClickPoker(const engine::NodePtr& card) {
    const int n = numberOf(card);
    const auto selected = std::find(selectPokers.begin(), selectPokers.end(), n);
    if (selected != selectPokers.end()) {
        // Only the height changes; x keeps the place the card has in the row.
        selectPokers.erase(selected);
        card->setPosition({card->position().x, 0});
    } else {
        selectPokers.push_back(n);
        card->setPosition({card->position().x, kRaised});
    }
    updatePlayButtons();
}
