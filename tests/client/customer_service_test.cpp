// The customer-service popup over the hall on each platform: the call, the copy of the account name and
// the toast that follows it on the hall, one at a time.
#include <ostream>

#include "app/conf/HCConfig.h"
#include "app/modules/customer/CustomerService.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/ui/Button.h"
#include "hall_fixture.h"
#include "support/CaseNames.h"

namespace {

using halltest::HallTest;

struct PlatformCase {
    const char* name;
    host::Platform platform;
    const char* className;  // "" for no call
    // False makes the Android bridge report the copy as failed. The Windows row keeps it true
    // because no bridge is called there and nothing needs scripting.
    bool copyGoesThrough;
    bool toast;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const PlatformCase& c, std::ostream* os) {
    *os << c.name;
}

class CustomerServicePopup : public HallTest, public ::testing::WithParamInterface<PlatformCase> {
protected:
    // Sets hall as a side effect, so toasts() may only be used after this. The cast gives null
    // when the node on top after 30 frames is not the popup, which the test asserts before going
    // on.
    std::shared_ptr<CustomerService> open() {
        hall = enterHall();
        hall->goKefu();
        runFrames(30);
        return std::dynamic_pointer_cast<CustomerService>(ui().HCCurrentNode());
    }
    // Counts direct children of the hall, so a second toast would give 2 and a toast placed on the
    // popup would give 0.
    int toasts() const {
        int count = 0;
        for (const auto& child : hall->children())
            count += child->tag() == HCUtilsAide::kAutoToastTag;
        return count;
    }
    // Adds up both bridges, so a call sent to the wrong platform's bridge still counts. A total of
    // 1 together with one call on the expected class proves that the other bridge stayed silent.
    std::size_t calls(const char* method) const {
        return host.calls().count("AppActivity", method) + host.calls().count("IosBridge", method);
    }
    std::shared_ptr<HCHallView> hall;
};

TEST_P(CustomerServicePopup, CallsAndCopiesThroughThePlatformAndToastsOnTheHall) {
    const PlatformCase& c = GetParam();
    host.setPlatform(c.platform);
    // Scripted before any tap so the first copy already fails. Only the Android class is scripted,
    // which is enough because the one failing row is an Android row.
    if (!c.copyGoesThrough) host.scriptStaticCall("AppActivity", "copyToClipboard", host::BridgeCall{false, nullptr});
    auto popup = open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(node<engine::ui::Button>(*popup, "customer_tel_btn")->titleText(), HCConfig::hotline());
    EXPECT_EQ(node<engine::ui::Button>(*popup, "customer_wechat_btn")->titleText(), "翠岚游艺厅");
    const std::string className = c.className;

    tap(popup->field("customer_tel_btn"));
    runFrames(1);
    EXPECT_EQ(calls("makeCall"), className.empty() ? 0u : 1u);
    if (!className.empty()) {
        ASSERT_EQ(host.calls().to(className, "makeCall").size(), 1u);
        EXPECT_TRUE(host.calls().to(className, "makeCall")[0].args.empty()) << "the host dials its own number";
    }
    EXPECT_EQ(ui().HCCurrentNode(), popup) << "the popup stays open";

    host.advance(600);
    runFrames(1);
    tap(popup->field("customer_wechat_btn"));
    runFrames(1);
    EXPECT_EQ(calls("copyToClipboard"), className.empty() ? 0u : 1u);
    if (!className.empty()) {
        const auto copy = host.calls().to(className, "copyToClipboard").at(0);
        ASSERT_EQ(copy.args.size(), 1u);
        // The iOS bridge gets its argument as an object with the key num, while Android gets the
        // bare string.
        EXPECT_EQ(copy.args[0], className == "IosBridge" ? host::HostValue::object({{"num", "翠岚游艺厅"}})
                                                         : host::HostValue("翠岚游艺厅"));
    }
    EXPECT_EQ(toasts(), c.toast ? 1 : 0);
    EXPECT_FALSE(popup->getChildByTag(HCUtilsAide::kAutoToastTag)) << "on the hall, not on the popup";

    // A second copy within the toast's 2 s copies again and shows no second toast.
    host.advance(600);
    runFrames(1);
    tap(popup->field("customer_wechat_btn"));
    runFrames(1);
    // The count is cumulative: one from the first tap and one from this tap. A failed copy counts
    // too, since the call is recorded whether or not it succeeds.
    EXPECT_EQ(calls("copyToClipboard"), className.empty() ? 0u : 2u);
    EXPECT_EQ(toasts(), c.toast ? 1 : 0);

    // Closing the popup leaves the toast on the hall until its time is up.
    tap(popup->getResourceNode()->getChildByName("btnClose"));
    runFrames(30);
    EXPECT_NE(ui().HCCurrentNode(), popup);
    // The toast belongs to the hall, so removing the popup must not take it away; the 120 frames
    // that follow outlast it.
    EXPECT_EQ(toasts(), c.toast ? 1 : 0);
    runFrames(120);
    EXPECT_EQ(toasts(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, CustomerServicePopup,
    ::testing::Values(PlatformCase{"android", host::Platform::Android, "AppActivity", true, true},
                      PlatformCase{"androidCopyFails", host::Platform::Android, "AppActivity", false, false},
                      PlatformCase{"iphone", host::Platform::IPhone, "IosBridge", true, true},
                      PlatformCase{"ipad", host::Platform::IPad, "IosBridge", true, true},
                      PlatformCase{"windows", host::Platform::Windows, "", true, false}),
    casenames::ByName());

}  // namespace
