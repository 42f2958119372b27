// The price lists' rules: order and presence by id, what counts as a downloaded list, the first-recharge
// answer, the texts of a row, and the native payment call per platform and caller.
#include <gtest/gtest.h>

#include "app/modules/shop/HCPriceList.h"
#include "shop_fixture.h"

namespace {

using nlohmann::ordered_json;

// The `num` members of a list, in order.
std::vector<std::string> nums(const ordered_json& list) {
    // An item without the member adds an empty text instead of being skipped, so the result has
    // one entry per item and a stray item can't go unnoticed.
    std::vector<std::string> out;
    for (const auto& item : list)
        out.push_back(HCPriceList::memberText(item, "num"));
    return out;
}

// The list is JSON text, parsed in the test; shown holds the expected num texts in display order.
struct OrderCase {
    const char* name;
    const char* list;
    std::vector<std::string> shown;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name << ": " << c.list;
}
class PriceListOrder : public ::testing::TestWithParam<OrderCase> {};

// The count is the number of entries in the list, not the highest id. In the first case four
// entries allow ids 1 to 4, so id 5 goes and 2, 1, 3 are sorted into a, b, c.
TEST_P(PriceListOrder, ShowsWholeIdsFromOneToTheCountInFileOrderWithAPositiveWholePrice) {
    EXPECT_EQ(nums(HCPriceList::shownItems(ordered_json::parse(GetParam().list))), GetParam().shown);
}

// Sorting must be stable: ids 2, 3, 2, 1 give a, b1, b2, c. An id of 2.0 counts as whole while the
// text "1" does not, and a price given as the text "6" hides its row just as 0, -6 or 6.5 does.
INSTANTIATE_TEST_SUITE_P(
    Lists, PriceListOrder,
    ::testing::Values(
        OrderCase{"IdAboveTheCountDropped",
                  R"([{"id":5,"pri":5,"num":"e"},{"id":2,"pri":2,"num":"b"},{"id":1,"pri":1,"num":"a"},
                      {"id":3,"pri":3,"num":"c"}])",
                  {"a", "b", "c"}},
        OrderCase{"SharedIdsKeepFileOrder",
                  R"([{"id":2,"pri":2,"num":"b1"},{"id":3,"pri":3,"num":"c"},{"id":2,"pri":2,"num":"b2"},
                      {"id":1,"pri":1,"num":"a"}])",
                  {"a", "b1", "b2", "c"}},
        OrderCase{"TextFractionalAndMissingIdsDropped",
                  R"([{"id":"1","pri":1,"num":"t"},{"id":1.5,"pri":1,"num":"f"},{"pri":1,"num":"m"},
                      {"id":2.0,"pri":2,"num":"two"},{"id":0,"pri":1,"num":"z"}])",
                  {"two"}},
        OrderCase{"AnObjectIsReadByItsValues",
                  R"({"x":{"id":2,"pri":2,"num":"b"},"y":{"id":1,"pri":1,"num":"a"}})", {"a", "b"}},
        OrderCase{"PricesThatAreNoPositiveWholeNumberHidden",
                  R"([{"id":1,"pri":0,"num":"zero"},{"id":2,"pri":"6","num":"text"},{"id":3,"pri":6.5,"num":"half"},
                      {"id":4,"num":"none"},{"id":5,"pri":-6,"num":"minus"},{"id":6,"pri":6,"num":"ok"}])",
                  {"ok"}}),
    logintest::CaseName());

// Item c has price 0 and still comes through orderById, whereas shownItems would drop it. The
// second call guards lists that are ordered more than once.
TEST(PriceListOrdering, OrderingKeepsEveryValueOfAWholeIdAndOrderingAgainChangesNothing) {
    const auto list = ordered_json::parse(
        R"([{"id":3,"pri":0,"num":"c"},{"id":1,"pri":1,"num":"a"},{"id":2,"pri":2,"num":"b"}])");
    const ordered_json ordered = HCPriceList::orderById(list);
    EXPECT_EQ(nums(ordered), (std::vector<std::string>{"a", "b", "c"})) << "the price decides showing only";
    EXPECT_EQ(HCPriceList::orderById(ordered), ordered);
}

// replaces is true when the answer must yield a list, false when downloadedList must return no
// value.
struct DownloadCase {
    const char* name;
    int status;
    const char* body;
    bool replaces;
};
void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name << ": " << c.status << " " << c.body;
}
class PriceListDownload : public ::testing::TestWithParam<DownloadCase> {};

// Status and body must both pass: a valid list under 207 is refused, and so is a body under 200
// that isn't a list.
TEST_P(PriceListDownload, OnlyAStatusFrom200To206WithAJsonListReplacesTheList) {
    EXPECT_EQ(HCPriceList::downloadedList(GetParam().status, GetParam().body).has_value(), GetParam().replaces);
}

// 206 and 207 sit on either side of the upper limit. An empty array still counts as a list and
// replaces the old one, and an object is accepted too; a bare number is valid JSON but no list.
INSTANTIATE_TEST_SUITE_P(Answers, PriceListDownload,
                         ::testing::Values(DownloadCase{"Ok", 200, "[]", true},
                                           DownloadCase{"PartialContent", 206, R"([{"id":1}])", true},
                                           DownloadCase{"AnObject", 200, R"({"a":{"id":1}})", true},
                                           DownloadCase{"MultiStatus", 207, "[]", false},
                                           DownloadCase{"NotModified", 304, "[]", false},
                                           DownloadCase{"NotFound", 404, "[]", false},
                                           DownloadCase{"NoAnswer", 0, "", false},
                                           DownloadCase{"NotJson", 200, "<html>", false},
                                           DownloadCase{"AJsonNumber", 200, "5", false}),
                         logintest::CaseName());

// flag has three outcomes: true, false, and no value for an answer that must leave the present
// flag alone.
struct FirstChargeCase {
    const char* name;
    int status;
    const char* body;
    std::optional<bool> flag;
};
void PrintTo(const FirstChargeCase& c, std::ostream* os) {
    *os << c.name << ": " << c.status << " " << c.body;
}
class FirstChargeAnswer : public ::testing::TestWithParam<FirstChargeCase> {};

TEST_P(FirstChargeAnswer, ASuccessSetsTheFlagFromIspopAndAnythingElseChangesNothing) {
    EXPECT_EQ(HCPriceList::firstCharge(GetParam().status, GetParam().body), GetParam().flag);
}

// Once the status is 200 and the body says success, ispop alone decides: 1 as number or text gives
// true, while 0, 2 or a missing member gives false. A failed answer gives no value even with ispop
// 1.
INSTANTIATE_TEST_SUITE_P(
    Answers, FirstChargeAnswer,
    ::testing::Values(FirstChargeCase{"PopOne", 200, R"({"status":"success","ispop":1})", true},
                      FirstChargeCase{"PopOneAsText", 200, R"({"status":"success","ispop":"1"})", true},
                      FirstChargeCase{"PopZero", 200, R"({"status":"success","ispop":0})", false},
                      FirstChargeCase{"PopMissing", 200, R"({"status":"success"})", false},
                      FirstChargeCase{"PopTwo", 200, R"({"status":"success","ispop":2})", false},
                      FirstChargeCase{"StatusFail", 200, R"({"status":"fail","ispop":1})", std::nullopt},
                      FirstChargeCase{"ServerError", 500, R"({"status":"success","ispop":1})", std::nullopt},
                      FirstChargeCase{"NotJson", 200, "ok", std::nullopt}),
    logintest::CaseName());

TEST(PriceListTexts, BonusAsAPercentWithoutTrailingZerosAndQueryValuesEncoded) {
    EXPECT_EQ(HCPriceList::percentText(0.25), "25%");
    EXPECT_EQ(HCPriceList::percentText(0.07), "7%");
    EXPECT_EQ(HCPriceList::percentText(0.175), "17.5%");
    EXPECT_EQ(HCPriceList::memberText(ordered_json::parse(R"({"num":330000})"), "num"), "330000");
    EXPECT_EQ(HCPriceList::memberText(ordered_json::parse(R"({"num":"33万"})"), "num"), "33万");
    EXPECT_EQ(HCPriceList::memberText(ordered_json::parse("{}"), "num"), "");
    const std::string url = HCPriceList::firstChargeUrl("10&x=1", "200 02");
    EXPECT_NE(url.find("/index.php/Api/First?userid=10%26x%3D1&spreadid=200%2002"), std::string::npos) << url;
}

// The payment call as the host receives it, per platform and caller.
class NativePayment : public shoptest::ShopTest {};

// Runs every case in one test on the same host, switching the platform between them. The user id
// is set as a number and expected as text among the arguments.
TEST_F(NativePayment, FiveTextsToTheHostOfEachPlatform) {
    session().HCUserInfo["UserID"] = 100001;
    const std::vector<host::HostValue> shopOnAndroid{"普通充值", "6", "100001", "spread_id=1", "1,2,3,4,5,6"};
    // Differs from the Android list only in spread_id: 20002 for the shop on iPhone and iPad,
    // against 1. The table callers send 1 on each platform tested, iPhone included.
    const std::vector<host::HostValue> shopOnIphone{"普通充值", "6", "100001", "spread_id=20002",
                                                    "1,2,3,4,5,6"};
    const std::vector<host::HostValue> table{"普通充值", "30", "100001", "spread_id=1", "1,2,3,4,5,6"};
    struct Case {
        host::Platform platform;
        HCPriceList::PayCaller caller;
        const char* amount;
        const char* target;  // "" for no call
        const char* method;
        std::vector<host::HostValue> texts;
    };
    using HCPriceList::PayCaller;
    // On Windows the caller decides: Shop and Table make no call, while FishTable goes through
    // HCHostBridge as on an iPhone.
    const std::vector<Case> cases{
        {host::Platform::Android, PayCaller::Shop, "6", "AppActivity", "showPayView", shopOnAndroid},
        {host::Platform::IPhone, PayCaller::Shop, "6", "HCHostBridge", "clPay", shopOnIphone},
        {host::Platform::IPad, PayCaller::Shop, "6", "HCHostBridge", "clPay", shopOnIphone},
        {host::Platform::Windows, PayCaller::Shop, "6", "", "", {}},
        {host::Platform::IPhone, PayCaller::Table, "30", "HCHostBridge", "clPay", table},
        {host::Platform::Windows, PayCaller::Table, "30", "", "", {}},
        {host::Platform::Windows, PayCaller::FishTable, "30", "HCHostBridge", "clPay", table},
        {host::Platform::Android, PayCaller::FishTable, "30", "AppActivity", "showPayView", table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(host::platformName(c.platform)) + " " + c.amount);
        host.setPlatform(c.platform);
        // Drops the calls of the case before, so the count below belongs to this case alone.
        host.clearCalls();
        HCPriceList::pay(c.amount, c.caller);
        // Gathers the calls to both entry points, so that a call through the other platform's
        // entry, or through both, fails the checks below.
        const auto pays = [&] {
            auto found = host.calls().to("AppActivity", "showPayView");
            for (auto& call : host.calls().to("HCHostBridge", "clPay"))
                found.push_back(call);
            return found;
        }();
        if (std::string(c.target).empty()) {
            EXPECT_TRUE(pays.empty());
            continue;
        }
        // Ends the test on a wrong count, which keeps pays[0] from being read on an empty list;
        // the remaining cases then don't run.
        ASSERT_EQ(pays.size(), 1u);
        EXPECT_EQ(pays[0].target, c.target);
        EXPECT_EQ(pays[0].method, c.method);
        EXPECT_EQ(pays[0].args, c.texts);
    }
}

}  // namespace
