/*
 * Finds or creates the Mary screen's visible parts and animates them when the screen adapter asks.
 * The ring's lights and the plates are looked up in the layout by consecutive tags, the centre
 * windows are created at layout anchors, and the settlement panel is loaded from its own layout.
 * Each part has to be found or made before its other calls have an effect. A missing light, plate
 * or panel is tolerated, and calls for it do nothing.
 */
#include "app/games/shz/maryGame/SHZMaryParts.h"

#include "app/core/HCRandom.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/other/SHZWindowsNodeView.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "layout/Loader.h"

namespace {

constexpr double kFlash = 3;
constexpr int kFlashes = 15;

}  // namespace

// --- the ring

void SHZMaryRing::found(const engine::Node& layout) {
    sprites_.clear();
    for (int p = 1; p <= kPositions; ++p) {
        auto sprite = std::dynamic_pointer_cast<engine::Sprite>(layout.getChildByTag(kFirstTag + p - 1));
        if (sprite) {
            sprite->setVisible(false);
        } else {
            HC_LOG(Warn) << "shz: the Mary ring has no position " << p;
        }
        // A missing light is stored as null so that index p - 1 keeps matching position p.
        sprites_.push_back(sprite);
    }
}

std::shared_ptr<engine::Sprite> SHZMaryRing::sprite(int position) const {
    if (position < 1 || position > static_cast<int>(sprites_.size())) return nullptr;
    return sprites_[static_cast<std::size_t>(position - 1)];
}

void SHZMaryRing::stepped(int faded, int lit) {
    if (auto off = sprite(faded)) {
        off->stopAllActions();
        off->runAction(engine::Sequence::create(engine::FadeOut::create(kFade), engine::Hide::create()));
    }
    if (auto on = sprite(lit)) {
        // The light may still be fading from the last lap, and its pending Hide would switch it
        // off again. FadeOut also lowers the opacity, so it is restored here.
        on->stopAllActions();
        on->setOpacity(255);
        on->setVisible(true);
    }
}

void SHZMaryRing::landingFlashed(int position) {
    auto landed = sprite(position);
    if (!landed) return;
    landed->setOpacity(255);
    landed->setVisible(true);
    landed->runAction(engine::Blink::create(kFlash, kFlashes));
}

// --- the centre windows

void SHZMaryCentre::made(engine::Node& screen, const engine::Node& layout) {
    windows_.clear();
    const engine::NodePtr parent = screen.shared_from_this();
    for (int i = 0; i < 4; ++i) {
        const engine::NodePtr anchor = layout.getChildByTag(kFirstAnchorTag + i);
        // A missing anchor puts the window at 0, 0. The anchor's position in the layout is used
        // unchanged in the screen, so both need the same origin.
        const engine::Vec2 at = anchor ? anchor->position() : engine::Vec2{0, 0};
        auto window = SHZWindowsNodeView::create();
        window->setPosition(at);
        window->_mod->winInstance = window;
        window->_intIdx = i + 1;
        // No reply has come yet, so the window starts on a random symbol.
        window->_mod->_intType = HCRandom::between(1, 9);
        window->createBorder(parent, at);
        screen.addChild(window, kWindowZ);
        windows_.push_back(window);
    }
}

void SHZMaryCentre::spinStarted() {
    for (const auto& window : windows_) {
        // Ends whatever the window still plays, such as a win from the last turn, before the new
        // spin.
        window->stopActionOrAnimation();
        window->runningTurn();
    }
}

void SHZMaryCentre::stopped(const std::vector<int>& symbols) {
    // The shorter list sets the limit; a window without a symbol is not stopped.
    for (std::size_t i = 0; i < windows_.size() && i < symbols.size(); ++i) {
        windows_[i]->_mod->setType(symbols[i]);
        windows_[i]->setPause();
    }
}

void SHZMaryCentre::winShown(int window) {
    if (window < 1 || window > static_cast<int>(windows_.size())) return;
    const auto& shown = windows_[static_cast<std::size_t>(window - 1)];
    SHZGameNumber& number = SHZGameNumber::instance();
    // Animation and sound follow the symbol the window holds now, so stopped has to run first;
    // without a row both are null.
    SymbolPayRow* row = number.getWindowMeessage(shown->_mod->_intType);
    SoundSlot* sound = nullptr;
    if (row) {
        const auto slot = number._mainSound.find(row->name);
        if (slot != number._mainSound.end()) sound = &slot->second;
    }
    shown->runActionTwo(row ? row->animation : nullptr, 0, 0, true, sound);
}

// --- the plates

void SHZMaryPlates::found(const engine::Node& layout) {
    plates_.clear();
    for (int k = 0; k < kPlates; ++k) {
        engine::NodePtr plate = layout.getChildByTag(kFirstTag + k);
        if (plate) {
            plate->setVisible(false);
        } else {
            HC_LOG(Warn) << "shz: the Mary screen has no plate " << k + 1;
        }
        plates_.push_back(plate);
    }
}

std::shared_ptr<engine::Node> SHZMaryPlates::plate(int number) const {
    // Number 0, which stands for no plate, ends here as null, like any other number outside the
    // list.
    if (number < 1 || number > static_cast<int>(plates_.size())) return nullptr;
    return plates_[static_cast<std::size_t>(number - 1)];
}

void SHZMaryPlates::flashed(int number) {
    if (auto shown = plate(number)) shown->runAction(engine::Blink::create(kFlash, kFlashes));
}

// --- the settlement

void SHZMarySettlement::made(engine::Node& screen, engine::Vec2 centre,
                             const std::function<void(const engine::NodePtr&)>& bind) {
    panel_ = layout::create(kModule).root;
    if (!panel_) return;
    panel_->setPosition(centre);
    panel_->setVisible(false);
    screen.addChild(panel_, kZ);
    for (const char* name : {kDoubleUp, kCollect}) {
        // bind is called unchecked and would throw if empty, so the caller must pass a real
        // function.
        if (auto pressed = panel_->getChildByName(name)) bind(pressed);
    }
}

engine::NodePtr SHZMarySettlement::button(const char* name) const {
    return panel_ ? panel_->getChildByName(name) : nullptr;
}

void SHZMarySettlement::shown(std::int64_t won) {
    if (!panel_) return;
    panel_->setVisible(true);
    const engine::NodePtr anchor = panel_->getChildByName(kAmountAnchor);
    if (!anchor) return;
    // The label is made on the first showing and reused after that; a total of 250 reads +250.
    if (!amount_) {
        amount_ = engine::ui::TextBMFont::create("", kFont);
        amount_->setAnchorPoint({0.5f, 0.5f});
        anchor->addChild(amount_, 2);
    }
    amount_->setString("+" + std::to_string(won));
}

void SHZMarySettlement::removed() {
    if (panel_) panel_->removeFromParent();
    panel_.reset();
    // Dropped along with the panel, so that the next panel gets a label of its own.
    amount_.reset();
}
