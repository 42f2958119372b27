#pragma once
// The slot's main screen as its model sees it: SHZMainGamePage told to the screen's parts (the reel
// grid, the spin buttons, the score label) and labels. It shows what the model passes in and the
// slot's record (SHZGameNumber); it never calls the model or the view. The view owns it beside the
// parts, declared after them, and hands the model its page weakly; the spin cycle's flags are the
// view's, which this reads and sets for the model.
#include <cstdint>
#include <optional>
#include <string>

#include "app/games/shz/mainGame/SHZMainGameLayerPage.h"

class HCGame;
class SHZReelGrid;
class SHZScoreLabel;
class SHZSpinButtons;

class SHZMainGameLayerScreen final : public SHZMainGamePage {
public:
    static constexpr const char* kAllBet = "SHZ_First_allbetscore";
    static constexpr const char* kBet = "SHZ_First_betscore";
    static constexpr const char* kExitPanel = "SHZ_exit_panel";
    static constexpr int kExitPanelZ = 101;

    // The parts of the main screen and the spin cycle's flags, owned by the view.
    struct Parts {
        SHZReelGrid& grid;
        SHZSpinButtons& buttons;
        SHZScoreLabel& score;
        // Automatic play is on; a spin waits for its stop.
        bool& automatic;
        bool& stopGame;
    };

    // `scene` is the main screen's view: the screen's nodes are found under it.
    SHZMainGameLayerScreen(HCGame& scene, Parts parts);
    SHZMainGameLayerScreen(const SHZMainGameLayerScreen&) = delete;
    SHZMainGameLayerScreen& operator=(const SHZMainGameLayerScreen&) = delete;

    // SHZMainGamePage.
    void forAssignment() override;
    void speciallyGoodEffect(bool credit, std::optional<std::int64_t> amount = std::nullopt) override;
    void backRoom() override;
    void resetStartAndAutomaticBtn() override;
    void setStartBtnType(int type) override;
    void setAutomaticBtnType(int type) override;
    bool isAutomatic() const override { return parts_.automatic; }
    void setAutomatic(bool on) override { parts_.automatic = on; }
    std::string allBetScoreText() const override;
    void setWindowTypes(const SHZMainGameRules::Board& board) override;

    // The bet labels show the current per-line and total bet.
    void setSubsection();
    void showText(const char* name, const std::string& text);
    // The score the slot's record holds.
    static std::int64_t shownScore();

private:
    HCGame& scene_;
    Parts parts_;
};
