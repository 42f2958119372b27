#pragma once
// The settings popup over the hall: the music, vibration and effects switches, stored at once under
// "isMusicOff", "isVibrateOff" and "isEffectOff" (a box is ticked while its key is false), the client's
// version, and the log-out, which forgets the stored login of the kind the player used and returns to the
// login scene. It has no model and sends nothing.
#include "packages/mvc/ViewBase.h"

class Setting : public ViewBase {
public:
    static constexpr const char* kMusic = "Hall/Source/Sound/background";
    static constexpr const char* kMusicOffKey = "isMusicOff";
    static constexpr const char* kEffectOffKey = "isEffectOff";
    static constexpr const char* kVibrateOffKey = "isVibrateOff";

    static const ViewClass& viewClass();

    void onCreate() override;
    void initView();

    // The switches, each given the touched box: music, vibration, effects.
    void selectedEvent1(const engine::NodePtr& box);
    void selectedEvent2(const engine::NodePtr& box);
    void selectedEvent3(const engine::NodePtr& box);
    void loginOut();
    // Empties "YouKeLogin" after a guest login, "Account" and the protected "AccountPwd" after an
    // account login, nothing after any other kind.
    static void clearLocalData();
};
