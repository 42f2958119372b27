// The notice popup: its web view 1.5 s after opening (none on Windows, none once closed), its closing by a
// touch outside its frame, and the web API's base address setting.
#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/notice/HCWebApi.h"
#include "app/modules/notice/Notice.h"
#include "engine/ui/WebView.h"
#include "recovery_fixture.h"

namespace {

// Each test starts at the login view on Android and reaches the popup through open(), which calls
// gotoNotice() and then takes whatever node is current. The cast gives null if that node is not a
// Notice. Tests then step time with advance() or settle() and look for the result with webViews().
class NoticeTest : public smstest::SmsPopupTest {
protected:
    void SetUp() override {
        SmsPopupTest::SetUp();
        host.setPlatform(host::Platform::Android);
        login = std::dynamic_pointer_cast<HCLoginView>(enter("login.HCLoginView"));
        ASSERT_TRUE(login);
    }
    void TearDown() override {
        // Drops the fixture's own reference first, so that it does not keep the login view alive
        // through the base class's teardown.
        login.reset();
        SmsPopupTest::TearDown();
    }
    std::shared_ptr<Notice> open() {
        login->gotoNotice();
        return std::dynamic_pointer_cast<Notice>(services().HCUIManager().HCCurrentNode());
    }
    // Looks at the holder's direct children only. An empty result means either that there is no
    // holder or that the holder has no web view, so a check for emptiness passes in both cases.
    static std::vector<std::shared_ptr<engine::ui::WebView>> webViews(const Notice& notice) {
        std::vector<std::shared_ptr<engine::ui::WebView>> views;
        if (auto holder = notice.field(Notice::kWebViewNode)) {
            for (const auto& child : holder->children())
                if (auto view = std::dynamic_pointer_cast<engine::ui::WebView>(child)) views.push_back(view);
        }
        return views;
    }

    std::shared_ptr<HCLoginView> login;
};

TEST_F(NoticeTest, WebViewLoadsTheNoticePageOneAndAHalfSecondsAfterOpening) {
    auto notice = open();
    ASSERT_TRUE(notice);
    advance(1450);
    EXPECT_TRUE(webViews(*notice).empty());
    advance(50);
    auto views = webViews(*notice);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->requests(),
              (std::vector<std::string>{HCWebApi::baseAddress() + "/index.php/Api/Notice/"}));
    EXPECT_EQ(views[0]->contentSize().width, 881);
    EXPECT_EQ(views[0]->contentSize().height, 426);
    EXPECT_TRUE(views[0]->scalesPageToFit());
    // A further 5 s shows that the delayed step runs once and does not add a second view.
    advance(5000);
    EXPECT_EQ(webViews(*notice).size(), 1u);
}

TEST_F(NoticeTest, PopupClosedSoonerGetsNoWebViewAndTheNextOneGetsItsOwn) {
    struct Case {
        const char* how;
        std::int64_t closeAtMs;
    };
    // Closed at 1.4 s the popup is still shrinking on screen when 1.5 s have passed.
    for (const Case& c : {Case{"early", 300}, Case{"during the shrink", 1400}}) {
        SCOPED_TRACE(c.how);
        auto first = open();
        advance(c.closeAtMs);
        tap(first->getResourceNode()->getChildByName("btnClose"));
        advance(150);
        // The parent check matters for the late case: 1400 + 150 = 1550 ms is past the 1.5 s mark
        // with the node still attached. For the case at 300 ms the second operand is already true.
        ASSERT_TRUE(first->parent() || c.closeAtMs < 1000);
        // Takes the early case to 300 + 150 + 2000 = 2450 ms, well past the moment a web view
        // would have come. The test's pointer keeps the popup readable after it has left the
        // scene.
        advance(2000);
        EXPECT_TRUE(webViews(*first).empty());
        EXPECT_FALSE(first->parent());

        auto second = open();
        advance(1500);
        EXPECT_EQ(webViews(*second).size(), 1u);
        tap(second->getResourceNode()->getChildByName("btnClose"));
        settle();
    }
}

TEST_F(NoticeTest, TouchOnTheMaskOutsideTheFrameClosesIt) {
    struct Case {
        engine::Vec2 point;
        bool closes;
    };
    // The 918 x 550 frame, scaled to 0.95, around (568, 320).
    const Case cases[] = {{{568, 320}, false}, {{150, 100}, false}, {{568, 580}, false},
                          {{60, 320}, true},   {{568, 20}, true},   {{1100, 600}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        auto notice = open();
        settle();
        tapAt(c.point);
        // Read before settling, because a closing popup leaves the stack at once while its node
        // stays attached until the shrink ends.
        EXPECT_EQ(!onStack(notice), c.closes);
        if (!c.closes) tap(notice->getResourceNode()->getChildByName("btnClose"));
        settle();
        EXPECT_FALSE(notice->parent());
    }
}

TEST_F(NoticeTest, OnWindowsOnlyTheFrameShowsAndItClosesNormally) {
    // Replaces the Android setting from SetUp() before the popup is opened.
    host.setPlatform(host::Platform::Windows);
    auto notice = open();
    advance(3000);
    EXPECT_TRUE(webViews(*notice).empty());
    EXPECT_TRUE(notice->field("notice_title")->isVisible());
    EXPECT_TRUE(notice->getResourceNode()->getChildByName("Body")->isVisible());
    EXPECT_EQ(notice->getResourceNode()->contentSize().width, 918);
    EXPECT_EQ(notice->getResourceNode()->contentSize().height, 550);
    backKey();
    settle();
    EXPECT_FALSE(notice->parent());
    EXPECT_FALSE(services().HCUIManager().HCCurrentNode());
}

TEST(HCWebApiTest, TakesOnlyHttpAndHttpsAddressesWithAHost) {
    // The address is state shared by the whole process, so the test puts it back at the end. The
    // checks are EXPECTs, which let the run reach that last call even after a failure.
    const std::string saved = HCWebApi::baseAddress();
    EXPECT_TRUE(saved.starts_with("https://"));
    struct Case {
        const char* address;
        bool taken;
        const char* base;
    };
    // The rows depend on their order: each refused address must leave the one accepted in the
    // second row. The first row also loses its trailing slash, so url() can append a path that
    // starts with one.
    const Case cases[] = {{"http://127.0.0.1:8080/", true, "http://127.0.0.1:8080"},
                          {"https://web.hall.example", true, "https://web.hall.example"},
                          {"ftp://host", false, "https://web.hall.example"},
                          {"javascript:alert(1)", false, "https://web.hall.example"},
                          {"https://", false, "https://web.hall.example"},
                          {"", false, "https://web.hall.example"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(HCWebApi::setBaseAddress(c.address), c.taken);
        EXPECT_EQ(HCWebApi::baseAddress(), c.base);
    }
    EXPECT_EQ(HCWebApi::url("/index.php/Api/Notice/"), "https://web.hall.example/index.php/Api/Notice/");
    HCWebApi::setBaseAddress(saved);
}

}  // namespace
