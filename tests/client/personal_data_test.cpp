// The personal data popup over the hall: the nickname checks of the shared table with their alerts, the
// nickname and gender replies, the player card's texts, and the hall's card once the popup closes.
#include "app/core/HCRandom.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/service/HCPersonalDataLayerView.h"
#include "app/modules/service/HCPersonalDataRules.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "hall_fixture.h"
#include "support/CaseNames.h"
#include "support/NickNameCases.h"

namespace {

using halltest::HallTest;
using nicknamecases::Client;
using nlohmann::ordered_json;

// One text serves three cases: a special character, a four-byte character and the server's code 4.
// The first two differ in the alert's title alone, so the tests compare titles as well as texts.
constexpr const char* kSpecial = "您的昵称中包含特殊字符，请重新输入！";
// The digits in the icon names run against the gender codes: gender 2 shows the icon ending in 1,
// and gender 1 the icon ending in 2.
constexpr const char* kMaleIcon = "Personal_nannvtibiao2.png";
constexpr const char* kFemaleIcon = "Personal_nannvtibiao1.png";

// The record in session().HCUserInfo is what the hall and the popup show. open() enters the hall
// and puts the popup over it, typeNickName() or touch() makes the popup send a request, reply()
// answers it, and closePopup() lets the hall catch up. Both views are kept as members so that a
// test can compare them at each stage.
class PersonalDataTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        // The pictures the build draws, so that an avatar or an icon looked up by name is found.
        auto paths = engine::FileUtils::instance().searchPaths();
        // Appended to the existing paths rather than replacing them, so files found before are
        // still found first.
        paths.push_back(std::string(HC_BINARY_DIR) + "/art/res");
        engine::FileUtils::instance().setSearchPaths(paths);
        // Set here, before any view exists. A test that needs another record must replace it
        // before it calls open().
        session().HCUserInfo = record();
    }
    void TearDown() override {
        popup.reset();
        hall.reset();
        HallTest::TearDown();
    }
    // Builds on the fixture's player() and sets the fields these tests vary. The 37 diamonds come
    // back as the text of PersonalData_number.
    static ordered_json record(std::int64_t score = 100000, int gender = 2, int face = 2) {
        ordered_json user = player(score);
        user["Gender"] = gender;
        user["FaceID"] = face;
        user["Diamond"] = 37;
        return user;
    }
    // The ASSERTs here end open() alone, not the test that called it, so a caller runs on after a
    // failure.
    void open() {
        hall = enterHall();
        ASSERT_TRUE(hall);
        hall->showWithNode(LocalDataSystem::personalDataKey);
        host.advance(400);
        popup = std::dynamic_pointer_cast<HCPersonalDataLayerView>(services().HCUIManager().HCCurrentNode());
        ASSERT_TRUE(popup);
        ASSERT_TRUE(popup->personalData_nickName);
        // Forgets what entering the hall and opening the popup sent, so the tests can count
        // requests from zero.
        host.clearSent();
    }
    // The player types the name and leaves the box.
    void typeNickName(const std::string& name) {
        // The order imitates a player: the check runs when editing ends, so the text must be in
        // place before the keyboard closes. The extra frame lets the outcome appear.
        popup->personalData_nickName->openKeyboard();
        popup->personalData_nickName->setText(name);
        popup->personalData_nickName->closeKeyboard();
        runFrames(1);
    }
    // Returns the decoded body of each nickname request since open() cleared the log, so the size
    // doubles as the number of requests. Gender changes go out under sub-command 3 and are read by
    // sentGenders().
    std::vector<ordered_json> sentNickNames() {
        std::vector<ordered_json> bodies;
        for (const auto& sent : host.sentTo(1, 1))
            bodies.push_back(host.decodeSent(sent, "logon.message.RequestModifyNickName"));
        return bodies;
    }
    std::vector<ordered_json> sentGenders() {
        std::vector<ordered_json> bodies;
        for (const auto& sent : host.sentTo(1, 3))
            bodies.push_back(host.decodeSent(sent, "logon.message.RequestModifyUserInfo"));
        return bodies;
    }
    // The sub-command must match the request being answered, 1 for the nickname and 3 for the
    // gender. Both replies have the same message type, so the sub-command is what tells them
    // apart.
    void reply(int sub, int code) {
        logonReply(1, sub, "logon.message.ReplyModifyResult", {{"ErrorCode", code}});
    }
    // The title and text of the alerts shown since the popup opened.
    std::vector<std::pair<std::string, std::string>> tipAlerts() const {
        std::vector<std::pair<std::string, std::string>> shown;
        // Alerts of other kinds are skipped, and an unset title or text becomes an empty string,
        // so the pairs can be compared directly.
        for (const auto& alert : alerts()) {
            if (alert.kind == "TipAlert")
                shown.emplace_back(alert.info.title.value_or(""), alert.info.content.value_or(""));
        }
        return shown;
    }
    std::string boxText() const { return popup->personalData_nickName->text(); }
    // Gives an empty string when the button is missing, which makes a suffix check fail instead of
    // crashing the test. avatar() does the same for a missing sprite or texture.
    std::string sexIcon() const {
        auto button = node<engine::ui::Button>(*popup, "PersonalData_sexBtn");
        return button ? button->normalTexture() : "";
    }
    std::string avatar() const {
        return popup->headImage && popup->headImage->texture() ? popup->headImage->texture()->key() : "";
    }
    void touch(const std::string& name) {
        host.advance(600);  // a node lets one release through per 0.5 s
        tap(popup->field(name));
    }
    void closePopup() {
        // Closes by name, as the UI manager's stack does, then gives the popup 600 ms to finish
        // before the hall is read.
        popup->removeWithNode(popup->getName());
        host.advance(600);
    }

    std::shared_ptr<HCHallView> hall;
    std::shared_ptr<HCPersonalDataLayerView> popup;
};

// The client's side of the shared table: what the popup's checks make of each name.
class NickNameTable : public ::testing::TestWithParam<nicknamecases::NickNameCase> {};

TEST_P(NickNameTable, ChecksTheNameAsEditingEnds) {
    using HCPersonalDataRules::Alert;
    const auto& c = GetParam();
    // The second argument is the player's present name, against which an unchanged name is
    // recognised.
    const HCPersonalDataRules::NickNameCheck check = HCPersonalDataRules::checkNickName(c.nick, "游客100001");
    EXPECT_EQ(check.send, c.client == Client::Sent);
    // Stays empty unless the table names one of the three refusals below, so a name that is sent,
    // or dropped silently, must give no alert.
    std::optional<Alert> alert;
    if (c.client == Client::TooWide) alert = Alert{"提示", "字符超过12位"};
    if (c.client == Client::Special) alert = Alert{"信息提示", kSpecial};
    if (c.client == Client::FourByte) alert = Alert{"奖励提示", kSpecial};
    EXPECT_EQ(check.alert, alert);
}

INSTANTIATE_TEST_SUITE_P(Shared, NickNameTable, ::testing::ValuesIn(nicknamecases::cases()),
                         casenames::ByName());

// The popup acts on the check when the box reports the end of editing.
TEST_F(PersonalDataTest, ARefusedNameShowsItsAlertAndTheRecordsNameAgain) {
    open();
    struct Case {
        const char* typed;
        const char* title;
    };
    // Seven Chinese characters are refused under a limit of 12, so the check does not simply count
    // characters. The last row, an empty name, has an empty title because the old name returns
    // without an alert.
    for (const Case& c : {Case{"一二三四五六七", "提示"}, Case{"a&b", "信息提示"},
                          Case{"\xF0\x9F\x98\x80玩家", "奖励提示"}, Case{"", ""}}) {
        SCOPED_TRACE(c.typed);
        // Alerts pile up over the loop, so each case compares with the count before it: plus one
        // for a refusal, plus zero for the empty name.
        const std::size_t before = tipAlerts().size();
        typeNickName(c.typed);
        EXPECT_EQ(tipAlerts().size(), before + (*c.title ? 1 : 0));
        if (*c.title) {
            EXPECT_EQ(tipAlerts().back().first, c.title);
        }
        EXPECT_EQ(boxText(), "游客100001");
        EXPECT_TRUE(sentNickNames().empty());
        EXPECT_FALSE(spinnerUp());
    }
    // The full-width comma is not treated as a special character, unlike the ampersand above. From
    // here the box shows the new name while the record keeps the old one until a reply comes.
    typeNickName("名字，好");
    ASSERT_EQ(sentNickNames().size(), 1u);
    EXPECT_EQ(sentNickNames()[0].value("NickName", ""), "名字，好");
    EXPECT_TRUE(spinnerUp()) << "the spinner waits for the reply";
    EXPECT_EQ(boxText(), "名字，好");
    EXPECT_EQ(session().HCUserInfo.value("NickName", ""), "游客100001");
}

TEST_F(PersonalDataTest, TheUnchangedNameSendsNothingAndSaysNothing) {
    open();
    typeNickName("游客100001");
    EXPECT_TRUE(sentNickNames().empty());
    EXPECT_TRUE(tipAlerts().empty());
    EXPECT_EQ(boxText(), "游客100001");
}

TEST_F(PersonalDataTest, ThePenOpensTheKeyboardOnTheBox) {
    open();
    touch("PersonalData_penBtn");
    EXPECT_TRUE(popup->personalData_nickName->isEditing());
    // The box's own limit counts separately from the check at the end of editing: seven Chinese
    // characters fit in 12 but are still refused.
    EXPECT_EQ(popup->personalData_nickName->maxLength(), 12);
    EXPECT_EQ(popup->personalData_nickName->placeHolder(), "请输入昵称");
    EXPECT_EQ(popup->personalData_nickName->inputFlag(), engine::ui::EditBoxInputFlag::Sensitive);
}

struct NickReply {
    int code;
    const char* title;  // "" for no alert
    const char* text;
};
// GoogleTest finds this overload by the argument's type and uses it in failure messages, where it
// would otherwise print the struct's raw bytes.
void PrintTo(const NickReply& c, std::ostream* os) {
    *os << "code " << c.code;
}

// WithParamInterface adds the parameter alone, since the fixture already derives from GoogleTest's
// Test class and TestWithParam would bring in a second one.
class NickNameReply : public PersonalDataTest, public ::testing::WithParamInterface<NickReply> {};

TEST_P(NickNameReply, OnlyCodeZeroRenamesAndTheHallFollowsWhenThePopupCloses) {
    const NickReply& c = GetParam();
    open();
    typeNickName("新名字");
    ASSERT_EQ(sentNickNames().size(), 1u);
    reply(1, c.code);

    // Any code but 0 puts the record's name back in the box. For code 1 the typed name goes and
    // 游客100001 returns.
    const std::string expected = c.code == 0 ? "新名字" : "游客100001";
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(session().HCUserInfo.value("NickName", ""), expected);
    EXPECT_EQ(boxText(), expected);
    std::vector<std::pair<std::string, std::string>> shown;
    if (*c.title) shown.emplace_back(c.title, c.text);
    // Compares the whole list, so code 5, which has no title, must show no alert at all, although
    // the name is restored and the spinner stops.
    EXPECT_EQ(tipAlerts(), shown);
    EXPECT_EQ(text(*hall, "Hall_UserName_Text"), "游客100001") << "the hall waits for the close";

    closePopup();
    EXPECT_EQ(text(*hall, "Hall_UserName_Text"), expected);
    EXPECT_TRUE(host.sentTo(1, 6).empty()) << "closing asks for no red dots";
}

INSTANTIATE_TEST_SUITE_P(Codes, NickNameReply,
                         ::testing::Values(NickReply{0, "奖励提示", "恭喜您，修改成功！"},
                                           NickReply{1, "信息提示", "该昵称已经被占用。"},
                                           NickReply{2, "信息提示", "修改失败"},
                                           NickReply{3, "信息提示", "您的昵称中包含被限制用语！"},
                                           NickReply{4, "信息提示", kSpecial}, NickReply{5, "", ""}),
                         casenames::ByPrint());

TEST_F(PersonalDataTest, AReplyAfterTheCloseChangesNothing) {
    open();
    typeNickName("新名字");
    closePopup();
    // The reply reports success, yet the record stays as it was. The fixture's pointer still holds
    // the popup, so it is the closing, not the object's destruction, that ends its interest in
    // replies.
    reply(1, 0);
    EXPECT_EQ(session().HCUserInfo.value("NickName", ""), "游客100001");
    EXPECT_TRUE(tipAlerts().empty());
}

// One choice in the gender panel: the record beforehand, the button pressed, the gender it asks
// for and the server's answer. The pair of faces is an inclusive range.
struct GenderCase {
    const char* name;
    int recordGender, recordFace;
    const char* button;
    int chosen;
    int code;
    std::pair<int, int> faces;  // the faces of the chosen gender, as the server checks them
};
void PrintTo(const GenderCase& c, std::ostream* os) {
    *os << c.name;
}

class GenderReply : public PersonalDataTest, public ::testing::WithParamInterface<GenderCase> {};

TEST_P(GenderReply, TheDrawnFaceAndTheGenderReachTheRecordOnlyWhenAccepted) {
    const GenderCase& c = GetParam();
    session().HCUserInfo = record(100000, c.recordGender, c.recordFace);
    open();
    // Both pictures are noted before the first touch, because a refused change must leave exactly
    // these on show.
    const std::string oldAvatar = avatar();
    const std::string oldIcon = sexIcon();
    touch("PersonalData_sexBtn");
    EXPECT_EQ(positionOf(*popup, "PersonalData_sexBg"), HCPersonalDataLayerView::kSexPanelShown);
    touch("PersonalData_sexBtn");
    EXPECT_EQ(positionOf(*popup, "PersonalData_sexBg"), HCPersonalDataLayerView::kSexPanelShown)
        << "a second touch leaves the panel open";

    // The face is drawn at random when the button is touched. A fixed seed makes the run
    // repeatable, while the checks ask only for a face in the range and so do not depend on the
    // generator's sequence.
    HCRandom::seed(7);
    touch(c.button);
    const auto sent = sentGenders();
    ASSERT_EQ(sent.size(), 1u);
    const int face = sent[0].value("FaceID", 0);
    EXPECT_EQ(sent[0].value("Gender", 0), c.chosen);
    const auto [low, high] = c.faces;
    EXPECT_GE(face, low);
    EXPECT_LE(face, high);
    EXPECT_EQ(positionOf(*popup, "PersonalData_sexBg"), HCPersonalDataLayerView::kSexPanelHidden);
    EXPECT_TRUE(spinnerUp());
    EXPECT_EQ(session().HCUserInfo.value("FaceID", 0), c.recordFace) << "nothing is written before the reply";

    reply(3, c.code);
    EXPECT_FALSE(spinnerUp());
    // With RefusedWithCode2 the request carries gender 1 and face 4 or 5, but the record must
    // still read gender 2 and face 2 afterwards.
    const bool accepted = c.code == 0;
    EXPECT_EQ(session().HCUserInfo.value("Gender", 0), accepted ? c.chosen : c.recordGender);
    EXPECT_EQ(session().HCUserInfo.value("FaceID", 0), accepted ? face : c.recordFace);
    if (accepted) {
        EXPECT_TRUE(sexIcon().ends_with(c.chosen == 2 ? kFemaleIcon : kMaleIcon)) << sexIcon();
        EXPECT_TRUE(avatar().ends_with("Public_touxiangsucai1_" + std::to_string(face) + ".png")) << avatar();
        EXPECT_TRUE(tipAlerts().empty());
    } else {
        EXPECT_EQ(sexIcon(), oldIcon);
        EXPECT_EQ(avatar(), oldAvatar) << "the face shown stays with the record";
        EXPECT_EQ(tipAlerts(),
                  (std::vector<std::pair<std::string, std::string>>{{"修改失败", "性别修改错误"}}));
    }

    // The hall's picture is read after the close, and it must show the drawn face if accepted or
    // the record's old face if refused.
    closePopup();
    auto head = std::dynamic_pointer_cast<engine::Sprite>(hall->field("headImage"));
    ASSERT_TRUE(head && head->texture());
    EXPECT_TRUE(head->texture()->key().ends_with("Public_touxiangsucai1_" +
                                                 std::to_string(accepted ? face : c.recordFace) + ".png"))
        << head->texture()->key();
}

// The drawn faces are 1 to 3 for gender 2 and 4 to 5 for gender 1. The second row picks the gender
// the record already has: that still sends a request and may change the face.
INSTANTIATE_TEST_SUITE_P(
    Replies, GenderReply,
    ::testing::Values(GenderCase{"FemaleBecomesMale", 2, 2, "PersonalData_sexManBtn", 1, 0, {4, 5}},
                      GenderCase{"MaleChoosesMaleAgain", 1, 4, "PersonalData_sexManBtn", 1, 0, {4, 5}},
                      GenderCase{"MaleBecomesFemale", 1, 5, "PersonalData_sexWomanBtn", 2, 0, {1, 3}},
                      GenderCase{"RefusedWithCode2", 2, 2, "PersonalData_sexManBtn", 1, 2, {4, 5}}),
    casenames::ByName());

TEST_F(PersonalDataTest, TheCardShowsTheAmountsIdAndGender) {
    // Amounts are grouped in fours from the right, so 123456789 reads 1,2345,6789, and 9999 is the
    // longest number without a comma.
    struct Case {
        std::int64_t score;
        const char* shown;
    };
    for (const Case& c :
         {Case{123456789, "1,2345,6789"}, Case{22222222, "2222,2222"}, Case{0, "0"}, Case{9999, "9999"}}) {
        SCOPED_TRACE(c.shown);
        ordered_json user = record(c.score, 0, 3);
        session().HCUserInfo = user;
        // Enters the hall afresh for each amount, so the card is built from the record just set
        // rather than updated.
        open();
        EXPECT_EQ(text(*popup, "PersonalData_score"), c.shown);
        EXPECT_EQ(text(*popup, "PersonalData_userId"), "ID:100001");
        EXPECT_EQ(text(*popup, "PersonalData_number"), "37");
        EXPECT_EQ(text(*popup, "PersonalData_charmNum"), "0");
        EXPECT_EQ(boxText(), "游客100001");
        // Gender 0 shows as male; the dot keeps its place over the female button.
        EXPECT_TRUE(sexIcon().ends_with(kMaleIcon)) << sexIcon();
        EXPECT_EQ(positionOf(*popup, "PersonalData_sexDian"), HCPersonalDataLayerView::kDotFemale);
        EXPECT_EQ(positionOf(*popup, "PersonalData_sexBg"), HCPersonalDataLayerView::kSexPanelHidden);
        // The avatar follows FaceID alone: face 3 is shown even though gender 0 counts as male and
        // the male draw gives 4 or 5.
        EXPECT_TRUE(avatar().ends_with("Public_touxiangsucai1_3.png")) << avatar();
        closePopup();
    }
}

}  // namespace
