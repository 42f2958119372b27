// The auto toast's one-at-a-time 2 s rule, and opening a web page on each platform.
#include <string>

#include "app/HCServices.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "host/TestHost.h"
#include "support/CaseNames.h"
#include "view_utils_fixture.h"

namespace {

// Both helpers look the toast up by its tag at each call and keep no pointer, so once it has been
// removed they read as null and as an empty text.
class AutoToast : public viewtest::ViewUtilsTest {
protected:
    engine::NodePtr toast() const { return view->getChildByTag(HCUtilsAide::kAutoToastTag); }
    // The toast's first child is taken to be its label. No toast and a first child of another type
    // both give "".
    std::string toastText() const {
        auto label = toast() ? std::dynamic_pointer_cast<engine::Label>(toast()->children().at(0)) : nullptr;
        return label ? label->string() : "";
    }
};

// On the clock, the first text comes at 0 s and the second is dropped at 1 s. The toast still
// stands at 1.9 s and is gone at 2.1 s.
TEST_F(AutoToast, ASecondTextWithinTwoSecondsIsDroppedAndTheFirstGoesOnTime) {
    HCUtilsAide::showAutoToast(view, "first");
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->localZOrder(), 9999);
    EXPECT_EQ(toast()->position(), engine::Vec2(568, 320));
    EXPECT_EQ(toastText(), "first");

    advance(1);
    HCUtilsAide::showAutoToast(view, "second");
    // Counted over the children, because a lookup by tag returns one node and would hide a second
    // toast.
    int toasts = 0;
    for (const auto& child : view->children())
        toasts += child->tag() == HCUtilsAide::kAutoToastTag;
    EXPECT_EQ(toasts, 1);
    EXPECT_EQ(toastText(), "first");

    // 1 + 0.9 = 1.9 s, then 2.1 s. Had the dropped call restarted the time, the toast would stay
    // until 3 s.
    advance(0.9);
    EXPECT_TRUE(toast());
    advance(0.2);
    EXPECT_FALSE(toast()) << "gone 2 s after it came, not after the dropped one";

    // The block ends with the toast, so a new text is shown straight after it has gone.
    HCUtilsAide::showAutoToast(view, "third");
    EXPECT_EQ(toastText(), "third");
}

struct PlateCase {
    const char* name;
    std::string text;
};

void PrintTo(const PlateCase& c, std::ostream* os) { *os << c.name; }

// AutoToast already brings the googletest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class AutoToastPlate : public AutoToast, public ::testing::WithParamInterface<PlateCase> {};

TEST_P(AutoToastPlate, KeepsItsTextInsideThePlateAndThePlateOnTheScreen) {
    HCUtilsAide::showAutoToast(view, GetParam().text);
    ASSERT_TRUE(toast());
    // World boxes put the plate and its child label in the same coordinates, so their edges can be
    // compared directly.
    const engine::Rect plate = toast()->worldBoundingBox();
    const engine::Rect words = toast()->children().at(0)->worldBoundingBox();
    const engine::Size screen = engine::Director::get().winSize();
    // The width is only a lower bound, leaving the plate free to grow with a long text, while the
    // height must match exactly.
    EXPECT_GE(plate.size.width, HCUtilsAide::kAutoToastWidth) << "the plate the toast is laid out on";
    EXPECT_FLOAT_EQ(plate.size.height, HCUtilsAide::kAutoToastHeight);
    EXPECT_NEAR(plate.origin.x + plate.size.width / 2, 568, 0.5f) << "centred on the screen";
    EXPECT_NEAR(plate.origin.y + plate.size.height / 2, 320, 0.5f);
    EXPECT_GE(plate.origin.x, 0);
    EXPECT_LE(plate.origin.x + plate.size.width, screen.width);
    // A label without width would pass the containment checks below, so it is ruled out first.
    EXPECT_GT(words.size.width, 0);
    EXPECT_GE(words.origin.x, plate.origin.x);
    EXPECT_LE(words.origin.x + words.size.width, plate.origin.x + plate.size.width);
    EXPECT_GE(words.origin.y, plate.origin.y);
    EXPECT_LE(words.origin.y + words.size.height, plate.origin.y + plate.size.height);
    EXPECT_NEAR(words.origin.x + words.size.width / 2, 568, 0.5f) << "the text in the plate's middle";
}

// Six times a five-character text gives 30 characters; zero times gives "".
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AutoToastPlate,
    ::testing::Values(PlateCase{"short", "请求下庄成功"},
                      PlateCase{"bankerMustStay", "本局已开始，上庄家不能立即退出本局，请稍等"},
                      PlateCase{"copied", "公众号已复制到剪贴板，快来关注我们吧！"},
                      PlateCase{"widerThanThePlate", repeated("游戏币不足", 6)},
                      PlateCase{"widerThanTheScreen", repeated("游戏币不足，无法下注", 12)}),
    casenames::ByName());

TEST_F(AutoToast, AToastWhoseSceneHasGoneIsLeftAlone) {
    HCUtilsAide::showAutoToast(view, "bye");
    auto other = engine::Scene::create();
    other->setName("login.HCLoginView");
    engine::Director::get().replaceScene(other);
    // 2.5 s is past the 2 s at which a toast goes in the running scene.
    advance(2.5);
    EXPECT_TRUE(toast()) << "the old scene view keeps it; nothing touched it";
}

struct WebCase {
    host::Platform platform;
    const char* className;  // "" for no call
    // Only its type counts: an object means the url travels under "webUrl", anything else means
    // the bare string.
    host::HostValue argument;
    bool goesThrough;
    const char* before;
};

// The outcome is part of the text because Android has two rows that would otherwise print alike.
void PrintTo(const WebCase& c, std::ostream* os) {
    *os << host::platformName(c.platform) << (c.goesThrough ? " goes through" : " fails");
}

class OpenWebUrl : public viewtest::ViewUtilsTest, public ::testing::WithParamInterface<WebCase> {
protected:
    host::TestHost host;
};

TEST_P(OpenWebUrl, CallsThePlatformClassAndLogsSuccessOnlyWhenItWentThrough) {
    const WebCase& c = GetParam();
    host.setPlatform(c.platform);
    services().installed.HCHostBridge = &host;
    const std::string url = "http://127.0.0.1/notice?id=3";
    // Both classes are scripted to fail, so a row need not pick its own. Unscripted calls go
    // through.
    if (!c.goesThrough) {
        host.scriptStaticCall("AppActivity", "openWebUrl", host::BridgeCall{false, nullptr});
        host.scriptStaticCall("AppController", "openWebUrl", host::BridgeCall{false, nullptr});
    }

    engine::LogCapture log;
    HCUtilsAide::openWebUrl(url);

    const std::string className = c.className;
    // Summed over both classes, so a call to the other platform's class is noticed too.
    std::size_t calls = 0;
    for (const char* target : {"AppActivity", "AppController"})
        calls += host.calls().count(target, "openWebUrl");
    if (className.empty()) {
        EXPECT_EQ(calls, 0u);
        // This text is part of the start and success lines of both platforms, so one check
        // excludes them all.
        EXPECT_FALSE(log.contains("打开浏览器"));
        return;
    }
    ASSERT_EQ(calls, 1u);
    const auto call = host.calls().to(className, "openWebUrl").at(0);
    ASSERT_EQ(call.args.size(), 1u);
    EXPECT_EQ(call.args[0],
              c.argument.is_object() ? host::HostValue::object({{"webUrl", url}}) : host::HostValue(url));
    EXPECT_TRUE(log.contains(c.before));
    // Compared both ways: a failed call must not log success, and one that went through must.
    EXPECT_EQ(log.contains("打开浏览器success"), c.goesThrough);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, OpenWebUrl,
    ::testing::Values(
        WebCase{host::Platform::Windows, "", nullptr, true, ""},
        WebCase{host::Platform::Android, "AppActivity", "text", true, "android 打开浏览器"},
        WebCase{host::Platform::IPhone, "AppController", host::HostValue::object(), true, "iOS打开浏览器"},
        WebCase{host::Platform::IPad, "AppController", host::HostValue::object(), false, "iOS打开浏览器"},
        WebCase{host::Platform::Android, "AppActivity", "text", false, "android 打开浏览器"}),
    casenames::ByPrint());

}  // namespace
