/*
 * Keeps the wording as one JSON literal, which the constructor passes to the text table base class
 * under the name LocalLanguage. Plain texts and nested records share the top level. The blank text
 * and textString fields are there to be filled through record(), which points into the table
 * itself, so a write is seen by whoever reads the same object afterwards.
 */
#include "app/modules/public/LocalLanguage.h"

namespace {

// Texts are UTF-8; "\n" in a text is a line break and leading blanks are part of it.
constexpr const char* kTable = R"json({
    "signIn": {
        "title": "签到福利",
        "btnText": "签到",
        "btnText_dis": "已签到",
        "text": "",
        "textString": ""
    },
    "freeGold": {
        "title": "救济金福利",
        "btnText": "领取",
        "btnText_dis": "已领取",
        "text": "",
        "textString": ""
    },
    "share": {
        "title": "分享福利",
        "btnText": "去分享",
        "btnText_dis": "已分享",
        "text": "",
        "textString": ""
    },
    "goldMore": "游戏币过多，无法领取救济金~",
    "goldSuccess": "救济金领取成功~",
    "haveReceive": "您今天已经领取过救济金了~",
    "goldFail": "救济金领取失败!",
    "goldNoTimes": "救济金无领取次数!",
    "btnHaveReceive": "已领取",
    "btnReceive": "领取奖励",
    "btnComplete": "已完成",
    "btnGoComplete": "去完成",
    "gameDidOpen": "游戏未开启",
    "gameScoreShortage": "您的游戏币不足10W,\n请补充游戏币或选择较低场次进入",
    "rewardPrompt": "奖励提示",
    "infoPrompt": "信息提示",
    "nickPrint": "请输入昵称",
    "nickRepeatPrompt": "该昵称已经被占用。",
    "nickFailurePrompt": "修改失败",
    "nickFailure": "您的昵称中包含被限制用语！",
    "nickSuccessfulPrompt": "恭喜您，修改成功！",
    "specialCharacters": "您的昵称中包含特殊字符，请重新输入！",
    "sexErray": "性别修改错误",
    "signInPrompt": "恭喜您，签到成功！",
    "taskPrompt": "完成任务",
    "maryBackPrompt": "好汉，是否要终止小玛丽？"
})json";

}  // namespace

LocalLanguage::LocalLanguage() : HCTextTable("LocalLanguage", kTable) {}

// The pointer lasts only while the top level keeps its keys: ordered_json stores its members in a
// vector, so adding or erasing one can move the records.
nlohmann::ordered_json* LocalLanguage::record(const std::string& key) {
    const auto found = table_.find(key);
    // A key of a plain text, such as goldMore, gives nullptr just like an unknown one, so a caller
    // only ever gets an object to write fields into.
    return found == table_.end() || !found->is_object() ? nullptr : &*found;
}
