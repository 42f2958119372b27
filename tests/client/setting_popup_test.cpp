// The settings popup over the hall: its three stored switches as the sound utility then plays, the
// version, and the log-out of each login kind.
#include "app/modules/login/HCLoginModel.h"
#include "app/modules/set/Setting.h"
#include "app/widgets/MCheckBox.h"
#include "engine/store/KeyValueStore.h"
#include "hall_fixture.h"
#include "support/CaseNames.h"

namespace {

using halltest::HallTest;

// Drives the settings popup through taps and compares three things after each: the box's tick, the
// stored key and what the recorded audio shows. Each test goes through openSettings first, which
// enters the hall, opens the popup from it and clears the list of played sounds, so stored keys
// and the login kind must be set before that call. The keys say "off" while the boxes say "on", so
// a stored true stands for an unticked box. Two parameterized classes reuse the same helpers for
// quick repeated touches and for the log-out of each login kind.
class SettingTest : public HallTest {
protected:
    std::shared_ptr<Setting> openSettings() {
        hall = enterHall();
        hall->goSet();
        host.advance(400);
        auto popup = std::dynamic_pointer_cast<Setting>(services().HCUIManager().HCCurrentNode());
        EXPECT_TRUE(popup);
        audio->played.clear();
        return popup;
    }
    // A missing box records a failure and reads as unticked, so a wrong field name shows up as a
    // failed check instead of a null dereference.
    static bool ticked(const ViewBase& popup, const std::string& name) {
        auto box = std::dynamic_pointer_cast<MCheckBox>(popup.field(name));
        EXPECT_TRUE(box) << name;
        return box && box->isSelected();
    }
    // A release on the box; a wait first, since a node lets one release through per 0.5 s.
    void touch(const ViewBase& popup, const std::string& name) {
        host.advance(600);
        tap(popup.field(name));
    }
    // The order is music, vibrate, effect; the expected vectors in the tests rely on it.
    static std::vector<bool> boxes(const ViewBase& popup) {
        return {ticked(popup, "Setting_music"), ticked(popup, "Setting_vibrate"),
                ticked(popup, "Setting_effect")};
    }
    // Tries to start a click through the sound utility itself, so a test sees the effect switch at
    // work and not only its stored key.
    bool effectPlays() { return services().HCUtilsSound().playSound("Hall/Source/Sound/click").has_value(); }

    // Kept after openSettings so that a test can open the popup a second time from the same hall.
    std::shared_ptr<HCHallView> hall;
};

TEST_F(SettingTest, AFirstStartTicksEveryBoxAndShowsTheVersion) {
    auto popup = openSettings();
    ASSERT_TRUE(popup);
    EXPECT_EQ(boxes(*popup), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(text(*popup, "Setting_version_txt"), "v1.0.0");
    EXPECT_TRUE(audio->played.empty()) << "opening plays nothing";
}

// Two boxes start unticked and one ticked, so a change that leaks from the music box into the
// others shows. The keys are set before openSettings because the hall starts its music on entry.
TEST_F(SettingTest, AfterTheRoomListsSoundOffTickingMusicBringsItBackAtFullVolumeWhileEffectsStayOff) {
    settings->setBool("isMusicOff", true);
    settings->setBool("isEffectOff", true);
    settings->setBool("isVibrateOff", false);
    auto popup = openSettings();
    ASSERT_TRUE(popup);
    EXPECT_EQ(boxes(*popup), (std::vector<bool>{false, true, false}));

    // The hall had started its music at volume 0; ticking starts it again from the beginning.
    const std::size_t playingBefore = audio->playing.size();
    touch(*popup, "Setting_music");
    EXPECT_TRUE(ticked(*popup, "Setting_music"));
    EXPECT_FALSE(settings->getBool("isMusicOff"));
    ASSERT_EQ(audio->played.size(), 1u);
    EXPECT_EQ(audio->played[0].file, services().HCUtilsSound().fileOf(Setting::kMusic));
    EXPECT_TRUE(audio->played[0].loop);
    EXPECT_EQ(audio->played[0].volume, 1.0f);
    // One track stopped and one started leaves the count as it was; a silent track left running
    // would make it one higher.
    EXPECT_EQ(audio->playing.size(), playingBefore) << "the music at volume 0 was stopped first";
    EXPECT_TRUE(settings->getBool("isEffectOff"));
    EXPECT_FALSE(effectPlays());

    touch(*popup, "Setting_music");
    EXPECT_FALSE(ticked(*popup, "Setting_music"));
    EXPECT_TRUE(settings->getBool("isMusicOff"));
    EXPECT_TRUE(audio->playing.empty()) << "unticking stops the hall music";
}

TEST_F(SettingTest, UntickingEffectsSilencesTheNextEffectAndTickingLetsItPlay) {
    auto popup = openSettings();
    ASSERT_TRUE(popup);
    touch(*popup, "Setting_effect");
    EXPECT_FALSE(ticked(*popup, "Setting_effect"));
    EXPECT_TRUE(settings->getBool("isEffectOff"));
    EXPECT_FALSE(effectPlays());
    touch(*popup, "Setting_effect");
    EXPECT_FALSE(settings->getBool("isEffectOff"));
    EXPECT_TRUE(effectPlays());
    EXPECT_FALSE(settings->getBool("isMusicOff")) << "the music key is the music box's alone";
}

// The counts taken around the touch show that the switch changes its own key and nothing else: no
// sound starts and no message goes out.
TEST_F(SettingTest, VibrationIsOnlyStored) {
    auto popup = openSettings();
    ASSERT_TRUE(popup);
    const auto sentBefore = host.sent().size();
    touch(*popup, "Setting_vibrate");
    EXPECT_FALSE(ticked(*popup, "Setting_vibrate"));
    EXPECT_TRUE(settings->getBool("isVibrateOff"));
    EXPECT_FALSE(settings->getBool("isMusicOff"));
    EXPECT_FALSE(settings->getBool("isEffectOff"));
    EXPECT_TRUE(audio->played.empty());
    EXPECT_EQ(host.sent().size(), sentBefore);

    // A popup opened again reads what was stored.
    popup->removeWithNode(popup->getName());
    host.advance(600);
    hall->goSet();
    host.advance(400);
    auto again = std::dynamic_pointer_cast<Setting>(services().HCUIManager().HCCurrentNode());
    ASSERT_TRUE(again);
    EXPECT_EQ(boxes(*again), (std::vector<bool>{true, false, true}));
}

// Pairs a box with its key, whose value is the opposite of the tick.
struct BoxCase {
    const char* box;
    const char* key;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.box;
}

class SettingQuickTouches : public SettingTest, public ::testing::WithParamInterface<BoxCase> {};

// The box is fetched once and checked throughout, so its look and its stored key are compared on
// the same node after every touch, both those let through and those held back.
TEST_P(SettingQuickTouches, ABoxShowsWhatIsStoredAfterTouchesWithinHalfASecond) {
    auto popup = openSettings();
    ASSERT_TRUE(popup);
    auto box = std::dynamic_pointer_cast<MCheckBox>(popup->field(GetParam().box));
    ASSERT_TRUE(box);
    touch(*popup, GetParam().box);
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(settings->getBool(GetParam().key));
    // Touches the binding holds back: the key stays, and so does the box.
    for (int i = 0; i < 3; ++i) {
        // Taps directly, since touch() would first advance 600 ms and so let the release through.
        tap(box);
        EXPECT_TRUE(settings->getBool(GetParam().key));
        // Touch 1 was the accepted one before the loop, so i = 0 is reported as touch 2.
        EXPECT_FALSE(box->isSelected()) << "touch " << i + 2 << " within half a second";
        EXPECT_FALSE(box->isBright()) << "the unticked look";
    }
    // The wait inside touch() ends the hold, and this single release turns the box back on; had a
    // held-back touch been counted, the result would differ.
    touch(*popup, GetParam().box);
    EXPECT_FALSE(settings->getBool(GetParam().key));
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->isBright());
}

INSTANTIATE_TEST_SUITE_P(Boxes, SettingQuickTouches,
                         ::testing::Values(BoxCase{"Setting_music", "isMusicOff"},
                                           BoxCase{"Setting_vibrate", "isVibrateOff"},
                                           BoxCase{"Setting_effect", "isEffectOff"}),
                         [](const auto& test) { return casenames::identifier(test.param.box); });

// The two flags tell which stored login must survive the log-out; the password follows
// accountKept.
struct LogOutCase {
    const char* name;
    int loginKind;
    bool guestKept, accountKept;
};
void PrintTo(const LogOutCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingLogOut : public SettingTest, public ::testing::WithParamInterface<LogOutCase> {};

// Both logins are stored beforehand, whatever kind is used, so that the test can tell erasing one
// from erasing both.
TEST_P(SettingLogOut, ForgetsOnlyTheStoredLoginOfTheKindUsedAndShowsTheLoginScene) {
    const LogOutCase& c = GetParam();
    settings->setString("YouKeLogin", "device-1");
    settings->setString("Account", "13800000000");
    services().protectedSettings().setString("AccountPwd", "secret-pass");
    session().HCLoginSendMsgType = c.loginKind;
    auto popup = openSettings();
    ASSERT_TRUE(popup);
    const auto sentBefore = host.sent().size();
    touch(*popup, "Setting_loginOut");
    runFrames(2);

    EXPECT_EQ(settings->getString("YouKeLogin"), c.guestKept ? "device-1" : "");
    EXPECT_EQ(settings->getString("Account"), c.accountKept ? "13800000000" : "");
    EXPECT_EQ(services().protectedSettings().getString("AccountPwd"), c.accountKept ? "secret-pass" : "");
    // An absent key also reads as an empty text, so has() is needed to tell a removed password
    // from one overwritten with nothing.
    EXPECT_EQ(services().protectedSettings().has("AccountPwd"), c.accountKept)
        << "the password leaves the protected store";
    EXPECT_FALSE(settings->has("AccountPwd")) << "never written to the plain store";
    EXPECT_EQ(scene(), logintest::kLogin);
    EXPECT_TRUE(services().HCUIManager().HCCurrentScene()->nodeArray.empty()) << "every hall popup closed";
    EXPECT_EQ(host.sent().size(), sentBefore) << "the log-out sends nothing";
}

// The cases mirror each other: a guest log-out erases YouKeLogin and keeps the account with its
// password, an account log-out does the reverse.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingLogOut,
    ::testing::Values(LogOutCase{"AfterAGuestLogin", HCLoginModel::FastRegister, false, true},
                      LogOutCase{"AfterAnAccountLogin", HCLoginModel::LoginByAccount, true, false}),
    casenames::ByName());

}  // namespace
