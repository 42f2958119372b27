/*
 * Pins the two text tables of the client, Language and LocalLanguage, so that a lost key, a stray
 * one or a changed character shows up as a failure. Two key lists are compared with the tables in
 * both directions, and chosen texts are then compared exactly. The remaining tests cover how
 * lookups behave: lists as against plain texts, keys without an entry, templates filled with an
 * amount, and rows that can be changed in place. The tests share only the constant key lists, as
 * each builds its own table.
 */
#include "app/conf/Language.h"

#include <gtest/gtest.h>

#include "app/modules/public/LocalLanguage.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/base/Log.h"

namespace {

// The keys exactly as the table spells them, odd spellings included. A key added to or removed
// from the table must be changed here too, and none may appear twice, since the length of this
// list is compared with the table's size.
const char* const kLanguageKeys[] = {
    "brnn",
    "jdddz",
    "texas",
    "shz",
    "sgj",
    "level1",
    "level2",
    "level3",
    "level4",
    "noserver",
    "roomIsNull",
    "yi",
    "wan",
    "qian",
    "follow",
    "lookcard",
    "giveUpCard",
    "free",
    "addscore",
    "lookorfllow",
    "followany",
    "allin",
    "blind",
    "BBlind",
    "SBlind",
    "bottomPool",
    "mainPool",
    "sidePool",
    "bei",
    "cardSingle",
    "cardDouble",
    "cardTwoDouble",
    "cardThree",
    "cardStraight",
    "cardFlush",
    "cardBoat",
    "cardFour",
    "cardFlushStraight",
    "cardKingflushStraight",
    "waitGameBegin",
    "waitGameEnd",
    "autoBuyChip",
    "buyChipSuccess",
    "buyChipFail",
    "sysAutoChange",
    "maxNO",
    "maxRank",
    "give",
    "diamond",
    "rmb",
    "gameCoin",
    "noInRanklist",
    "buy",
    "exchange",
    "confirm",
    "success",
    "fail",
    "gameNow",
    "disconnectTitle",
    "disconnect",
    "exitGameTitle",
    "exitGame",
    "error1",
    "error10",
    "error11",
    "loginGameError1",
    "loginGameError2",
    "loginGameError3",
    "loginGameError4",
    "loginGameError5",
    "loginGameError6",
    "loginGameError7",
    "loginGameError8",
    "loginGameError9",
    "pwdError",
    "accountError",
    "phoneNoBinding",
    "pwdLenError",
    "captError",
    "captchatError1",
    "captchatError2",
    "userInstruction",
    "userBindingTip",
    "speakMsg1",
    "speakMsg2",
    "tips1",
    "tips2",
    "tips3",
    "tips4",
    "tips5",
    "tips6",
    "tips7",
    "weChatPublic",
    "textHasCoppyed",
    "gameIsFree",
    "pleaseAddBet",
    "startAddBet",
    "currentBanker",
    "haveRest",
    "brnn_backTip",
    "brnn_bankerCantSit",
    "brnn_gameIsSettling",
    "brnn_promptTitle",
    "brnn_systemBanker_name",
};

// The same kind of list for LocalLanguage, whose entries are partly plain texts and partly rows
// with several fields; only their presence is checked through it.
const char* const kLocalLanguageKeys[] = {
    "signIn",
    "freeGold",
    "share",
    "goldMore",
    "goldSuccess",
    "haveReceive",
    "goldFail",
    "goldNoTimes",
    "btnHaveReceive",
    "btnReceive",
    "btnComplete",
    "btnGoComplete",
    "gameDidOpen",
    "gameScoreShortage",
    "rewardPrompt",
    "infoPrompt",
    "nickPrint",
    "nickRepeatPrompt",
    "nickFailurePrompt",
    "nickFailure",
    "nickSuccessfulPrompt",
    "specialCharacters",
    "sexErray",
    "signInPrompt",
    "taskPrompt",
    "maryBackPrompt",
};

// The loop proves that no listed key is missing, and the equal sizes then prove that the table
// holds no other. The fixed number 104 also catches a key dropped from table and list together.
TEST(Language, HoldsEveryKeyAndNothingElse) {
    const Language language;
    for (const char* key : kLanguageKeys)
        EXPECT_TRUE(language.has(key)) << key;
    EXPECT_EQ(language.table().size(), std::size(kLanguageKeys));
    EXPECT_EQ(std::size(kLanguageKeys), 104u);
}

TEST(LocalLanguage, HoldsEveryKeyAndNothingElse) {
    const LocalLanguage local;
    for (const char* key : kLocalLanguageKeys)
        EXPECT_TRUE(local.has(key)) << key;
    EXPECT_EQ(local.table().size(), std::size(kLocalLanguageKeys));
    EXPECT_EQ(std::size(kLocalLanguageKeys), 26u);
}

// Punctuation spelled out in bytes: full-width "，" (EF BC 8C), "？" (EF BC 9F), "。" (E3 80 82),
// "“" and "”" (E2 80 9C / 9D), "【" and "】" (E3 80 90 / 91), "！" (EF BC 81); the rest half-width.
TEST(Language, SampleTextsMatchByteForByte) {
    struct Case {
        const char* key;
        const char* text;
    };
    // Neighbouring literals are joined by the compiler, so a character's bytes may be split
    // between two of them. The two exit texts look alike but differ: exitGame has a full-width
    // comma before its line break, brnn_backTip a half-width one and a blank after the break.
    const Case cases[] = {
        {"exitGame",
         "牌局尚未结束\xEF\xBC\x8C现在退出\xEF\xBC\x8C\n已下注的游戏币将不会返还\xEF\xBC\x8C确认继续退出\xEF"
         "\xBC\x9F"},
        {"brnn_backTip",
         "牌局尚未结束\xEF\xBC\x8C现在退出,\n 已下注的游戏币将不会返还\xEF\xBC\x8C确认继续退出\xEF\xBC\x9F"},
        {"userBindingTip",
         "    "
         "亲爱的玩家\xEF\xBC\x8C您现在为游客登录状态\xEF\xBC\x8C为了保障您的信息更加妥善的保存和记录\xEF\xBC"
         "\x8C"
         "建议您使用手机号绑定账号\xEF\xBC\x8C减少遗忘和丢失的情况的发生\xE3\x80\x82\n    "
         "绑定账号后\xEF\xBC\x8C"
         "您可以使用手机号进行登录\xE3\x80\x82"},
        {"disconnect", "您的网络连接已断开\xEF\xBC\x8C请检查您的网络并重新登陆~."},
        {"tips2", "\xE2\x80\x9C绑定手机\xE2\x80\x9D后\xEF\xBC\x8C可直接使用手机号登陆游戏哦~"},
        {"tips7", "点击\xE3\x80\x90设置\xE3\x80\x91可开启\xE3\x80\x81关闭声音\xE3\x80\x82"},
        {"loginGameError4", "您的财富已超过%s,请到更宽广的海域遨游吧!"},
        {"sysAutoChange",
         "系统自动帮你兑换筹码至%s,当前的游戏币余额为%s\n你退出房间时剩余的筹码会兑换回游戏币"},
        {"waitGameBegin", "等待游戏开始...."},
        {"allin", "ALL-IN"},
        {"level4", "VIP场"},
        {"error10", "利用漏洞刷游戏币已被封号"},
        {"yi", "亿"},
        {"wan", "万"},
    };
    const Language language;
    for (const Case& c : cases)
        EXPECT_EQ(language.text(c.key), c.text) << c.key;
    // substr counts bytes, not characters: three bytes are the two blanks and the lead byte of the
    // first Chinese character.
    EXPECT_EQ(language.text("userInstruction").substr(0, 3), "  \xE5") << "two blanks in front";
}

// Whole lists are compared, so the number and order of the lines count as well as their wording.
TEST(Language, GuideLinesAreLists) {
    const Language language;
    EXPECT_EQ(
        language["speakMsg1"],
        nlohmann::ordered_json({"嗨\xEF\xBC\x8C我是您的专属向导Mimi~", "别闹了啦\xEF\xBC\x8C快来一起捕鱼吧~",
                                "我在德州房间里等你来哦", "我们的游艺馆很好玩的哦~", "请一定常来玩啦"}));
    EXPECT_EQ(
        language["speakMsg2"],
        nlohmann::ordered_json({"客官不可以哦~", "讨厌了啦\xEF\xBC\x8C你在做什么了啦~", "人家好害羞的啦~"}));
}

TEST(Language, FormedKeysWithoutAnEntryGiveNoText) {
    const Language language;
    // The capture has to exist before the first lookup, because the missing key is reported to the
    // log at the moment it is asked for.
    engine::LogCapture log;
    EXPECT_EQ(language.text("error2"), "");
    // The index operator answers a missing key with a null value, where text() gives an empty
    // string.
    EXPECT_TRUE(language["loginGameError10"].is_null());
    EXPECT_EQ(language.text("speakMsg1"), "") << "a list is not a text";
    EXPECT_TRUE(log.contains("error2"));
    EXPECT_EQ(language.text("error1"), "您的账号在其他设备登录\xEF\xBC\x8C请重新登录\xE3\x80\x82");
}

TEST(Language, EntryErrorFilledWithAnAmountText) {
    const Language language;
    // Works on a copy, so the table keeps its placeholder. The "%s" is two bytes long and gives
    // way to "2万", the short form of 20000; if it were missing, replace would throw and the test
    // would fail.
    std::string text = language.text("loginGameError3");
    text.replace(text.find("%s"), 2, HCUtilsAide::numberToKW(20000));
    EXPECT_EQ(text, "你的游戏币不足2万,请补充游戏币或者选择较低场次进入");
}

TEST(LocalLanguage, FreeGoldRowsAndSampleTexts) {
    LocalLanguage local;
    // The whole row is compared, so an additional or missing field fails too. The two empty fields
    // belong to the row.
    EXPECT_EQ(local["freeGold"], nlohmann::ordered_json({{"title", "救济金福利"},
                                                         {"btnText", "领取"},
                                                         {"btnText_dis", "已领取"},
                                                         {"text", ""},
                                                         {"textString", ""}}));
    EXPECT_EQ(local["signIn"]["btnText_dis"], "已签到");
    EXPECT_EQ(local["share"]["btnText"], "去分享");
    EXPECT_EQ(local.text("gameScoreShortage"), "您的游戏币不足10W,\n请补充游戏币或选择较低场次进入");
    EXPECT_EQ(local.text("goldFail"), "救济金领取失败!");
    EXPECT_EQ(local.text("maryBackPrompt"), "好汉\xEF\xBC\x8C是否要终止小玛丽\xEF\xBC\x9F");
    EXPECT_EQ(local.text("nickFailure"), "您的昵称中包含被限制用语\xEF\xBC\x81");

    // record() gives a pointer into the table, so a write through it is seen by the next lookup.
    // It is null for an entry that is plain text, hence the check before it is dereferenced.
    ASSERT_NE(local.record("share"), nullptr);
    (*local.record("share"))["textString"] = "分享得%s";
    EXPECT_EQ(local["share"]["textString"], "分享得%s") << "rows change in place";
    EXPECT_EQ(local.record("goldMore"), nullptr) << "a text is not a row";
}

}  // namespace
