#pragma once
// The hold'em raise panel: a column over the raise button with a vertical slider that chooses a raise
// between the turn's smallest raise and the player's all-in, an "All in" button and three shortcut
// buttons whose titles and amounts follow the betting situation. The table view writes each turn's
// limits into it and reads the chosen amount (realValue); a shortcut or "All in" sends at once.
// Amounts are whole chips: fractions (two thirds of the pot, half an odd raise) are dropped.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/core/HCClickContext.h"
#include "engine/core/Node.h"

namespace engine::ui {
class Slider;
class Text;
class Button;
}  // namespace engine::ui

class DZControlsTable;

class DZAddScore : public HCClickContext, public std::enable_shared_from_this<DZAddScore> {
public:
    static constexpr int kRaise = 4;  // the bet status every send of the panel carries

    // Binds the four buttons and the slider to the panel and hides it (scale 0).
    static std::shared_ptr<DZAddScore> create(engine::NodePtr target, std::weak_ptr<DZControlsTable> context);

    // The panel node and the table it sends for.
    engine::NodePtr target;
    std::weak_ptr<DZControlsTable> context;

    // Written by the table view.
    std::int64_t realValueMax = 0;  // the turn's BetMaxScore: the most the player can put in
    std::int64_t realValueMin = 0;  // the turn's BetMinScore: the least raise
    std::int64_t poolValue = 0;     // the pot as last handed over
    std::int64_t AddLessScore = 0;  // the amount to call; 0 nothing to call
    bool hasPucliCard = false;      // the board has cards
    bool firstAdd = true;           // nothing bet since the hand started
    // The amount chosen on the slider; 0 for none. The table view sets it to 0 after any action.
    std::int64_t realValue = 0;
    // Set at each opening.
    std::int64_t bblindValue = 0;  // the big blind
    double addScoreValue = 0;      // the raise unit, half the smallest raise

    // Opens the panel at the place of the widget last pressed, or closes it when it is showing.
    void changeVisible(bool flag);
    // Hides the panel at once (no animation); true shows it at full size.
    void setVisible(bool flag);
    // Makes value the choice and shows it; without a percent the slider goes to the value's place.
    void showVavle(std::int64_t value, std::optional<int> percent = std::nullopt);
    // Makes value the choice (0: none) and shows it; the panel's close callback calls it with 0.
    void scaleBack(std::int64_t value = 0);
    // "All in" and the shortcuts.
    void touchUp(const engine::NodePtr& sender) override;
    // Works a shortcut's amount out and sends it; with no amount that applies nothing is sent. Either
    // way the panel closes.
    void addScoreShortKey(int numerator, int denominator, int multiple,
                          std::optional<std::int64_t> fixed = std::nullopt);
    // The slider moved by the user.
    void sliderEvent();

    // A shortcut's amount by the four rules, none when no rule applies.
    std::optional<std::int64_t> shortcutAmount(int numerator, int denominator, int multiple,
                                               std::optional<std::int64_t> fixed) const;

private:
    DZAddScore() = default;
    void bind();
    void titleShortcuts();

    std::shared_ptr<engine::ui::Slider> slider_;
    std::shared_ptr<engine::ui::Text> txtScore_;
    std::shared_ptr<engine::ui::Button> btnAll_, btn1_, btn23_, btn12_;
};
