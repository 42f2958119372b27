/*
 * Draws one reel window: a clipped cell with the symbol at the back and two tall strips that pass
 * over it during a spin. runningTurn shows the strips and sets them moving, setPause hides them
 * again and lets the symbol bounce, and runActionOne or runActionTwo then plays a win. The model
 * holds the symbol, and the delayed steps read it when they fire, not when they are queued.
 * Actions are spread over the view, the symbol, the light, the strips and the border, so stopping
 * one node does not stop the others.
 */
#include "app/games/shz/other/SHZWindowsNodeView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/HCServices.h"
#include "app/core/HCRandom.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Layout.h"

namespace {

constexpr const char* kStrip = "shz_running";
constexpr const char* kLight = "shz_guang";
constexpr double kFlashFrame = 0.15;

}  // namespace

std::shared_ptr<SHZWindowsNodeView> SHZWindowsNodeView::create() {
    auto view = std::make_shared<SHZWindowsNodeView>();
    view->_mod = std::make_shared<SHZWindowsNodeModel>();
    view->build();
    // The model's back link is weak, since the view owns the model. Until it is set, setType
    // stores a symbol without drawing it.
    view->_mod->winInstance = view;
    return view;
}

engine::Vec2 SHZWindowsNodeView::gridPosition(int i) {
    // Windows count from 1, five to a row: window 1 is at (180, 455), window 7 at (375, 315) and
    // window 15 at (960, 175).
    return {180.0f + 195.0f * static_cast<float>((i - 1) % 5), 455.0f - 140.0f * static_cast<float>((i - 1) / 5)};
}

const std::array<std::string, 5>& SHZWindowsNodeView::_borderImageAry() {
    static const std::array<std::string, 5> images{"shz_border_00", "shz_border_01", "shz_border_02",
                                                   "shz_border_03", "shz_border_04"};
    return images;
}

void SHZWindowsNodeView::showImage(engine::Sprite& sprite, const std::string& name) {
    if (!name.empty()) HCUtilsView::setHCTexture(sprite, name);
}

void SHZWindowsNodeView::build() {
    _panel = engine::ui::Layout::create();
    _panel->setContentSize({kCellWidth, kCellHeight});
    _panel->setClippingEnabled(true);
    _panel->setAnchorPoint({0.5f, 0.5f});
    addChild(_panel);

    _sprite = engine::Sprite::create();
    _sprite->setAnchorPoint({0, 0});
    _panel->addChild(_sprite);
    _ligheSp = engine::Sprite::create();
    showImage(*_ligheSp, kLight);
    _ligheSp->setPosition(kLightHome);
    _panel->addChild(_ligheSp);
    // Added after the symbol and the light, so the strips cover both while they are visible.
    _turnSp = engine::Sprite::create();
    _turnSpTwo = engine::Sprite::create();
    for (const auto& strip : {_turnSp, _turnSpTwo}) {
        showImage(*strip, kStrip);
        strip->setContentSize({kCellWidth, kStripHeight});
        strip->setAnchorPoint({0, 0});
        strip->setVisible(false);
        _panel->addChild(strip);
    }
    _turnSp->setPosition(0, 0);
    _turnSpTwo->setPosition(0, kStripHeight);
    // Has no parent yet, but the win shows use _border without a null test, so a window that never
    // gets createBorder still needs one.
    _border = engine::Sprite::create();
}

void SHZWindowsNodeView::createBorder(const engine::NodePtr& parent, engine::Vec2 position) {
    _border = engine::Sprite::create();
    showImage(*_border, _borderImageAry()[0]);
    _border->setPosition(position);
    _border->setVisible(false);
    // The border hangs on the given parent and not on the panel, whose clipping would cut off what
    // reaches beyond the cell.
    if (parent) parent->addChild(_border, kBorderZ);
    _mod->setType(_mod->_intType);
}

void SHZWindowsNodeView::initData(int offset) {
    _turnSp->setPositionY(static_cast<float>(-offset));
    // The second strip stays exactly one strip height above the first, so no gap opens between
    // them at any offset.
    _turnSpTwo->setPositionY(kStripHeight - static_cast<float>(offset));
}

void SHZWindowsNodeView::changeBlackOrColor(bool colour) {
    const int symbol = _mod->_intType;
    showImage(*_sprite, colour ? SHZGameNumber::lementUp(symbol) : SHZGameNumber::lementDown(symbol));
}

void SHZWindowsNodeView::setPause(double delay) {
    // The action is kept by the symbol, which this view owns; a strong pointer in the callback
    // would close a circle and keep the view alive.
    std::weak_ptr<SHZWindowsNodeView> self = std::static_pointer_cast<SHZWindowsNodeView>(shared_from_this());
    _sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([self] {
            auto view = self.lock();
            if (!view) return;
            for (const auto& strip : {view->_turnSp, view->_turnSpTwo}) {
                // Paused and not stopped, so the motion keeps its place and runningTurn can resume
                // it without building it again.
                strip->pause();
                strip->setVisible(false);
            }
        }),
        engine::MoveBy::create(0.1, {0, -kBounce}), engine::MoveBy::create(0.1, {0, kBounce})));
}

void SHZWindowsNodeView::runningTurn() {
    _turnSp->setVisible(true);
    _turnSpTwo->setVisible(true);
    if (_mod->_isAction) {
        _turnSp->resume();
        _turnSpTwo->resume();
        return;
    }
    // A random start keeps windows that spin together from showing the same part of the strip.
    buildTurn(HCRandom::between(0, 999));
}

void SHZWindowsNodeView::buildTurn(int offset) {
    _mod->_isAction = true;
    _mod->_addNum = offset;
    _turnSp->stopAllActions();
    _turnSpTwo->stopAllActions();
    // setPause may have left the strips paused, and a new motion on a paused node would not
    // advance.
    _turnSp->resume();
    _turnSpTwo->resume();
    initData(offset);
    const float phase = static_cast<float>(offset);
    // Each strip gets the height it reaches after one pass and the height it started from. With an
    // offset of 300 the first goes from -300 to 300 below minus one strip height and jumps back to
    // -300, while the second comes down to -300 and jumps back up. The positions set by initData
    // must match these numbers.
    turnAction(_turnSp, -kStripHeight - phase, -phase);
    turnAction(_turnSpTwo, -phase, kStripHeight - phase);
}

void SHZWindowsNodeView::turnAction(const std::shared_ptr<engine::Sprite>& strip, float wrapY, float resetY) {
    std::weak_ptr<engine::Sprite> weak = strip;
    strip->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(_mod->_speed, {0, -kStripHeight}), engine::CallFunc::create([weak, wrapY, resetY] {
            auto sprite = weak.lock();
            // Many small moves add up to rounding errors, hence a tolerance of half a unit in
            // place of an exact comparison.
            if (sprite && std::abs(sprite->position().y - wrapY) < 0.5f) sprite->setPositionY(resetY);
        }))));
}

void SHZWindowsNodeView::runActionOne(int symbol, double delay, int borderIndex) {
    // The symbol changes at once; only the highlight waits for the delay. With a delay of 1 it
    // lasts from 1 s to 1.5 s, and the window is then left dimmed.
    _mod->setType(symbol);
    std::weak_ptr<SHZWindowsNodeView> self = std::static_pointer_cast<SHZWindowsNodeView>(shared_from_this());
    const int index = std::clamp(borderIndex, 1, 5);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([self, index] {
            auto view = self.lock();
            if (!view) return;
            showImage(*view->_sprite, SHZGameNumber::lementAnimation(view->_mod->_intType));
            showImage(*view->_border, _borderImageAry()[static_cast<std::size_t>(index - 1)]);
            view->_border->setVisible(true);
            view->_ligheSp->runAction(engine::MoveBy::create(0.5, {186, -160}));
        }),
        engine::DelayTime::create(0.5), engine::CallFunc::create([self] {
            auto view = self.lock();
            if (!view) return;
            view->_border->setVisible(false);
            // The light's move also takes 0.5 s and may not have had its last step. It is stopped
            // before being put back, or that step would shift it from its home.
            view->_ligheSp->stopAllActions();
            view->_ligheSp->setPosition(kLightHome);
            showImage(*view->_sprite, SHZGameNumber::lementDown(view->_mod->_intType));
        })));
}

void SHZWindowsNodeView::runActionTwo(const std::shared_ptr<engine::Animate>& animation, double delay,
                                      int borderIndex, bool flashBorder, SoundSlot* sound) {
    std::weak_ptr<SHZWindowsNodeView> self = std::static_pointer_cast<SHZWindowsNodeView>(shared_from_this());
    const int index = std::clamp(borderIndex, 1, 5);
    std::vector<engine::FiniteTimeActionPtr> steps;
    steps.push_back(engine::DelayTime::create(delay));
    // The slot is held as a plain pointer until the delay is over, so it must live that long;
    // entries of the record's sound maps do.
    steps.push_back(engine::CallFunc::create([self, index, flashBorder, sound] {
        auto view = self.lock();
        if (!view) return;
        if (sound) sound->ID = services().HCUtilsSound().playSound(sound->path);
        // A flashing border runs through all five images, so the index counts only for the still
        // one.
        if (flashBorder) {
            view->borderRunAction(view->_border);
        } else {
            showImage(*view->_border, _borderImageAry()[static_cast<std::size_t>(index - 1)]);
            view->_border->setVisible(true);
        }
    }));
    if (animation) {
        // The animation may be shared by several windows, and a running action keeps the progress
        // of a single target, so each window plays its own clone. With no animation the border is
        // hidden again as soon as it is shown.
        if (auto copy = std::dynamic_pointer_cast<engine::FiniteTimeAction>(animation->clone()))
            steps.push_back(copy);
    }
    steps.push_back(engine::CallFunc::create([self] {
        auto view = self.lock();
        if (!view) return;
        view->_border->setVisible(false);
        // Brings back the coloured still image after the last frame and also resets the scan copy
        // of the symbol.
        view->_mod->setType(view->_mod->_intType);
    }));
    _sprite->runAction(engine::Sequence::create(std::move(steps)));
}

void SHZWindowsNodeView::borderRunAction(const std::shared_ptr<engine::Sprite>& border) {
    if (!border) return;
    border->setVisible(true);
    // "shz_border_00" to "shz_border_04".
    auto flash = HCUtilsView::createAnimation("shz_border_0", 5, kFlashFrame);
    // Five frames of 0.15 s played four times take 3 s. After the 2.85 s animation of a paytable
    // row, the closing step of runActionTwo hides the border slightly sooner.
    border->runAction(engine::Sequence::create(engine::Repeat::create(flash, 4), engine::Hide::create()));
}

void SHZWindowsNodeView::stopActionOrAnimation() {
    // runActionOne runs on the view, setPause and runActionTwo on the symbol, and the sweep on the
    // light, so all three are stopped. The strips keep their motion and visibility.
    stopAllActions();
    _sprite->stopAllActions();
    _ligheSp->stopAllActions();
    if (_border) _border->setVisible(false);
    _ligheSp->setPosition(kLightHome);
    // A bounce cut off halfway would otherwise leave the symbol too low.
    _sprite->setPosition(0, 0);
    _mod->setType(_mod->_intType);
}
