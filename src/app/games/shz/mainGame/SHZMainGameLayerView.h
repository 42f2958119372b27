#pragma once
// The slot's main screen until its reels are drawn: the stand-in table's scene showing the player's
// coins, the total bet, a start line and the last spin's symbols, driven by SHZMainGameLayerModel. It
// logs in to the game server once a visit, when shown, and resets the slot's visit when it closes on
// leaving.
#include <string>

#include "app/games/shz/mainGame/SHZMainGameLayerModel.h"
#include "app/modules/game/HCStandInTable.h"

class SHZMainGameLayerView : public HCStandInTable, public SHZMainGamePage {
public:
    static const ViewClass& viewClass();
    static constexpr const char* kScore = "SHZ_yuanBao";
    static constexpr const char* kAllBet = "SHZ_First_allbetscore";
    static constexpr const char* kStart = "SHZ_First_kaishiBtn";
    static constexpr const char* kBoard = "SHZ_Board";

    void onCreate() override;
    void onShow() override;
    void onClose() override;

    void forAssignment() override;
    void speciallyGoodEffect(bool credit, std::optional<std::int64_t> amount = std::nullopt) override;
    void backRoom() override;
    void resetStartAndAutomaticBtn() override {}
    void setStartBtnType(int) override {}
    void setAutomaticBtnType(int) override {}
    bool isAutomatic() const override { return _isAutomatic; }
    void setAutomatic(bool on) override { _isAutomatic = on; }
    std::string allBetScoreText() const override;
    void setWindowTypes(const SHZMainGameRules::Board& board) override;

    // A spin: the pending win is credited, then the total bet staked and the spin sent.
    void touchGo();

    bool _isAutomatic = false;

protected:
    std::string gameTitle() const override { return "水浒传"; }

private:
    std::shared_ptr<SHZMainGameLayerModel> model() const;
    void showText(const char* name, const std::string& text);
};
