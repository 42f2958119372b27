/*
 * Runs the web view against a page on disk and against HTML given as text, checking which address,
 * file and visible text it reports. The fixture writes one page into its own folder and points the
 * engine's search paths there, so a packaged address resolves to that page. Extracting the text is
 * a static call, so its table of cases runs without the engine fixture. Network addresses are only
 * recorded and shown as text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "EngineFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/WebView.h"
#include "support/CaseNames.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class WebViews : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Kept so that TearDown can put them back; the paths belong to a shared instance and would
        // otherwise still name a deleted folder in later tests.
        saved = FileUtils::instance().searchPaths();
        // A folder of this process's own: the suite's cases run side by side, each writing its page.
        dir = ::testing::TempDir() + "webview_pages_" + std::to_string(::getpid());
        std::filesystem::create_directories(dir + "/help");
        // The stream is a temporary that closes at the end of this statement, so the page is
        // complete before a test loads it.
        std::ofstream(dir + "/help/rules.html")
            << "<html><head><style>p{color:red}</style><script>alert('x')</script></head>"
               "<body><h1>规则</h1><p>Two&nbsp;cards &amp; one   pot</p></body></html>";
        FileUtils::instance().setSearchPaths({dir});
    }
    void TearDown() override {
        FileUtils::instance().setSearchPaths(saved);
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    std::vector<std::string> saved;
    std::string dir;
};

TEST_F(WebViews, RecordAddressesAndShowThemWithoutFetching) {
    auto web = ui::WebView::create();
    web->setContentSize({844, 392});
    web->loadURL("http://pay.example/?spreadid=20002");
    EXPECT_EQ(web->url(), "http://pay.example/?spreadid=20002");
    EXPECT_EQ(web->shownText(), "http://pay.example/?spreadid=20002");
    EXPECT_TRUE(web->loadedFile().empty());
}

TEST_F(WebViews, ShowTheVisibleTextOfAPackagedPage) {
    auto web = ui::WebView::create();
    // The asset prefix is taken off and the rest is looked up in the search paths, which leads to
    // the same page as loadFile below.
    web->loadURL("file:///android_asset/help/rules.html");
    EXPECT_EQ(web->loadedFile(), "help/rules.html");
    EXPECT_EQ(web->shownText(), "规则\nTwo cards & one pot");
    web->loadFile("help/rules.html");
    EXPECT_EQ(web->shownText(), "规则\nTwo cards & one pot");
}

struct PageCase {
    const char* name;
    const char* html;
    const char* shown;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class VisibleText : public ::testing::TestWithParam<PageCase> {};

TEST_P(VisibleText, ShowsWhatABrowserPutsOnThePage) {
    EXPECT_EQ(ui::WebView::visibleText(GetParam().html), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, VisibleText,
    ::testing::Values(
        PageCase{"titleAndHeadingShowOnce",
                 "<html><head><meta charset=\"utf-8\"><title>规则介绍</title></head>"
                 "<body><h2>规则介绍</h2><p>四个下注区</p></body></html>",
                 "规则介绍\n四个下注区"},
        PageCase{"titleInCapitals", "<HEAD><TITLE>Help</TITLE></HEAD><P>Bets</P>", "Bets"},
        PageCase{"scriptsAndStylesDropped", "<style>p{}</style><p>a</p><script>x()</script><p>b</p>", "a\nb"}),
    casenames::ByName());

// A refused address leaves the earlier one in place but still counts as a request, hence two
// requests.
TEST_F(WebViews, RefuseOtherFileAddresses) {
    auto web = ui::WebView::create();
    web->loadURL("http://a.example/");
    web->loadURL("file:///etc/passwd");
    EXPECT_EQ(web->url(), "http://a.example/");
    EXPECT_EQ(web->requests().size(), 2u);
}

}  // namespace
