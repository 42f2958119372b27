#pragma once
// The hall scene: the player card, the game and feature buttons the switches allow, phone binding for
// guests, the two most-played games, the banners, the broadcast ticker with its drop-down list, red
// dots, the guide character and the hall's animations; every way into the games and services starts
// here. Its model, HCHallModel, tells it what changed.
#include <array>
#include <cstdint>
#include <string>

#include "app/modules/hall/HCHallModel.h"
#include "app/modules/login/HCBindingPhoneModel.h"
#include "app/utils/HCUtilsCommon.h"
#include "packages/mvc/ViewBase.h"

class HCHallView : public ViewBase, public HCHallModelView, public HCPhoneBoundListener {
public:
    static constexpr const char* kMusic = "Hall/Source/Sound/background";
    static constexpr const char* kCountDownKey = "Hall_CountDown";
    static constexpr double kCountDownSeconds = 2;
    static constexpr int kNoticeZ = 501;
    static constexpr float kNoticeShownY = 600;
    static constexpr float kNoticeHiddenY = 2000;
    // The drop-down lists the latest broadcasts of the run, at most this many.
    static constexpr std::size_t kNoticeRows = 100;

    static const ViewClass& viewClass();

    void onCreate() override;
    // After a binding: the player card shows the record again; the binding is no longer offered.
    void phoneBound() override;
    void onShow() override;
    void onClose() override;

    void initView();
    void isSignInShow();
    // Characters `from` to `to` (1-based) of the local time written "%Y-%m-%d %H:%M:%S".
    static std::string getTime(std::time_t seconds, int from, int to);
    void scheduleCountDown();
    void unScheduleCountDown();

    void touchUp(const engine::NodePtr& node) override;
    void clickGame(const std::string& gameKey);
    // The direct entry into HCCurrentGameName.
    void goGame();
    // The guide speaks: kind 1 from her face, kind 2 from the rest of her.
    void showQiPao(int kind);
    void goTask();
    void goRankList();
    void goSet();
    void goKefu();
    void goShopping();
    void goBangdingPhone();
    void goFootMarkGameOne();
    void goFootMarkGameTwo();
    void goPayCenter();
    void loudSpeakerEvent();
    void noticeExitEvent();

    // What the model tells.
    void showScore(std::int64_t score) override;
    void showRedDots(const HCHallRules::RedDots& dots) override;
    void showNotice(const nlohmann::ordered_json& record) override;
    // Fills the drop-down list from the latest kNoticeRows of HallNoticeArray.
    void initNoticeListView();
    // Slides the outgoing ticker text out and the incoming one in.
    void notificationTextAction(const engine::NodePtr& outgoing, const engine::NodePtr& incoming);

    // Which ticker text takes the next broadcast.
    int currentNoticeText = 0;
    std::array<HCMostPlayed, 2> smailGoGameTable{};
    // The game button of the next light sweep (1 BRNN, 2 VUDA, 3 SHZ, 4 DZPK) and the guide's blink
    // count: kept by the class from one hall visit to the next.
    static int times;
    static int showZhanYan;

private:
    void setupFootprints();
    void initBanners();
    void playCreationAnimations();
    void countDown();
    void initNoticeNode();
    void showSwitchedButtons();
    void offerPhoneBinding();
    void goFootMarkGame(std::size_t which);
    void showPopup(const std::string& viewName);
    HCHallModel* hallModel() const;

    engine::NodePtr noticeNode_;
};
