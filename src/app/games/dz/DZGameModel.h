#pragma once
// The hold'em table's model: it logs in to the game server, hears every message of the table, keeps the
// seat map and the last hand messages (DZTableState, changed by DZRules) and hands each message to one
// operation of the table's screen (DZTablePage, attached by the view). It carries the user's actions out, the relief money with its
// leave timer, the quick recharge, and the logout with its fallback back to the room list.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/games/dz/DZTableState.h"
#include "app/modules/game/HCGameModel.h"

class DZTablePage;

class DZGameModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // The table's state. The handlers change it; a test's set-up may put the table in a given state.
    const DZTableState& state() const { return state_; }
    DZTableState& state() { return state_; }
    // The model's fields under the table's names.
    bool turnMe() const { return state_.turnMe; }
    const std::array<nlohmann::ordered_json, 9>& playUserList() const { return state_.playUserList; }
    const nlohmann::ordered_json& GameUserInfoBack() const { return state_.GameUserInfoBack; }
    const std::array<DZTableState::HandRecord, 2>& previous2AddScoreData() const {
        return state_.previous2AddScoreData;
    }

    // The screen the table's messages are told to (held weakly). Without one, a view that is itself a
    // DZTablePage is told.
    void pageAttached(std::weak_ptr<DZTablePage> page);

    // Registers every handler, then logs in with the preset body.
    void onCreate() override;
    // The table closes: the leave timer and the logout fallback go with it.
    void onDestory() override;

    // The handlers, in the order they are registered.
    void serverReadly();
    void gameLoginSuccess(const NetMessage& message);
    void logoutBack();
    void myselfInfoBack(const NetMessage& message);
    void userSitupBack();
    void userReadlyBack();
    void gameUserInfoBack(const NetMessage& message);
    void otherUserSitupBack(const NetMessage& message);
    void otherUserDropLineBack(const NetMessage& message);
    void otherUserKickBack();
    void queryBenefits(const NetMessage& message);
    void receiveBenefits(const NetMessage& message);
    void gameHandCardBack(const NetMessage& message);
    void sendCardBack(const NetMessage& message);
    void userGiveUpBack(const NetMessage& message);
    void gameEndBack(const NetMessage& message);
    void getAddCoinBack(const NetMessage& message);
    void gameErrorBack(const NetMessage& message);
    void gameFreeStatusBack(const NetMessage& message);
    void gameDataStatusBack(const NetMessage& message);
    void gameRewardDealerBack(const NetMessage& message);
    void gameEndCanReadly();
    void gameTakeUserBack(const NetMessage& message);

    // What the table's controls send.
    // A bet of whole chips: status 1 all-in, 2 check, 3 call, 4 raise.
    void addCoin(std::int64_t score, int status);
    void userGiveUp();
    void gameReadly();
    void situp();
    // Leaves the table: no new hand is drawn, the logout goes out, and the room list shows 5-10 s later
    // unless the answer brings it sooner.
    void gameLogout();
    // The room list, while the hold'em table is shown; the logout fallback goes.
    void backRoomList();
    // The relief offer; its Done claims the money (the leave timer goes), its Back only closes it.
    void showCharityAlert();
    // The quick recharge of 30 through the host's payment, where the platform has one.
    void gotoPayView();

private:
    std::shared_ptr<DZTablePage> page() const;
    // The relief answer's leave timer: gameLogout once, 20-25 s later.
    void armLeaveTimer();
    void cancelLeaveTimer();
    void applySeatRecord(const nlohmann::ordered_json& record);
    void showToast(const std::string& text);

    DZTableState state_;
    std::weak_ptr<DZTablePage> page_;
};
