#pragma once
// The room list of one game: the player's avatar, nickname and coins, a notice line and a card per room
// level from the room table, each entered by a touch after the room's coin checks; the game's help, one
// switch for music and effects together, the way back to the hall, and the game's background and card
// animations (for hold'em and fishing a light that sweeps the four cards in turn every 3 s).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/modules/roomlist/HCRoomListModel.h"
#include "app/modules/roomlist/HCRoomListRules.h"
#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class TableView;
class TableViewCell;
}  // namespace engine::ui

class HCRoomListView : public ViewBase, public HCRoomListModelView {
public:
    static constexpr const char* kMusic = "Hall/Source/Sound/background";
    static constexpr const char* kSweepKey = "RoomList_CardSweep";
    static constexpr double kSweepSeconds = 3;
    static constexpr const char* kSoundOn = "RoomList/Source/RoomImage/roomSoundEffect.png";
    static constexpr const char* kSoundOff = "RoomList/Source/RoomImage/roomSoundEffect_disable.png";

    static const ViewClass& viewClass();

    void onCreate() override;
    void onShow() override;
    void onClose() override;

    void initTableView();
    void loginGame(int level);
    void resetSoundEffectBtn();
    void touchUp(const engine::NodePtr& node) override;

    // The card sweep, shared by every visit: started once the fourth card exists, stopped on close.
    void scheduleCountDown();
    static void unScheduleCountDown();

    void showScore(std::int64_t score) override;

    // The cells built, by level 1 to 4, and the card the next sweep step lights (1 to 4).
    static std::array<std::weak_ptr<engine::Node>, 4> cellArray;
    static int times;

    bool soundOn() const { return soundOn_; }

private:
    std::shared_ptr<engine::ui::TableViewCell> buildCell(std::size_t index);
    void sweepStep();
    void toggleSound();
    HCRoomListModel* listModel() const;

    const HCRoomListRules::Look* look_ = nullptr;
    std::string gameKey_;
    bool soundOn_ = true;
    std::weak_ptr<engine::ui::TableView> table_;
    // The view whose schedule runs the sweep; empty while none runs.
    static std::weak_ptr<HCRoomListView> sweepHost_;
};
