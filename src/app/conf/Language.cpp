/*
 * Turns a JSON literal into a table of texts and looks entries up by key. The constructor parses
 * the literal once; after that text() serves plain strings and operator[] serves an entry of
 * whatever kind. Both hand out references into the table, or to a shared fallback when the lookup
 * fails, so callers get no copy and need no null pointer check.
 */
#include "app/conf/Language.h"

#include "engine/base/Log.h"

namespace {

// Texts are UTF-8; "\n" in a text is a line break and leading blanks are part of it.
constexpr const char* kTable = R"json({
    "brnn": "百人牛牛",
    "jdddz": "经典斗地主",
    "texas": "德州扑克",
    "shz": "水浒传",
    "sgj": "水果机",
    "level1": "初级场",
    "level2": "中级场",
    "level3": "高级场",
    "level4": "VIP场",
    "noserver": "暂未开放",
    "roomIsNull": "房间暂未开放",
    "yi": "亿",
    "wan": "万",
    "qian": "千",
    "follow": "跟注",
    "lookcard": "看牌",
    "giveUpCard": "弃牌",
    "free": "空闲",
    "addscore": "加注",
    "lookorfllow": "看牌",
    "followany": "跟任何注",
    "allin": "ALL-IN",
    "blind": "盲注",
    "BBlind": "大盲",
    "SBlind": "小盲",
    "bottomPool": "底池",
    "mainPool": "主池",
    "sidePool": "边池",
    "bei": "倍",
    "cardSingle": "单牌",
    "cardDouble": "对子",
    "cardTwoDouble": "两对",
    "cardThree": "三条",
    "cardStraight": "顺子",
    "cardFlush": "同花",
    "cardBoat": "葫芦",
    "cardFour": "金刚",
    "cardFlushStraight": "同花顺",
    "cardKingflushStraight": "皇家同花顺",
    "waitGameBegin": "等待游戏开始....",
    "waitGameEnd": "等待游戏结束....",
    "autoBuyChip": "设置成功",
    "buyChipSuccess": "兑换成功",
    "buyChipFail": "兑换失败",
    "sysAutoChange": "系统自动帮你兑换筹码至%s,当前的游戏币余额为%s\n你退出房间时剩余的筹码会兑换回游戏币",
    "maxNO": "最高名次",
    "maxRank": "最高排名",
    "give": "赠送",
    "diamond": "钻",
    "rmb": "元",
    "gameCoin": "游戏币",
    "noInRanklist": "未上榜",
    "buy": "购买",
    "exchange": "兑换",
    "confirm": "确定",
    "success": "成功",
    "fail": "失败",
    "gameNow": "游戏中",
    "disconnectTitle": "断线提示",
    "disconnect": "您的网络连接已断开，请检查您的网络并重新登陆~.",
    "exitGameTitle": "退出提示",
    "exitGame": "牌局尚未结束，现在退出，\n已下注的游戏币将不会返还，确认继续退出？",
    "error1": "您的账号在其他设备登录，请重新登录。",
    "error10": "利用漏洞刷游戏币已被封号",
    "error11": "您所注册的账号已达最高限制",
    "loginGameError1": "密码错误",
    "loginGameError2": "重复登录",
    "loginGameError3": "你的游戏币不足%s,请补充游戏币或者选择较低场次进入",
    "loginGameError4": "您的财富已超过%s,请到更宽广的海域遨游吧!",
    "loginGameError5": "这个房间太火爆了，请选择其他房间吧！",
    "loginGameError6": "您的Vip等级不足，请选择其他房间吧！",
    "loginGameError7": "服务器正在维护，请等待。",
    "loginGameError8": "未绑定手机",
    "loginGameError9": "未知错误，请重新尝试！",
    "pwdError": "账号或密码错误",
    "accountError": "请输入正确的手机号",
    "phoneNoBinding": "该手机号未被绑定",
    "pwdLenError": "密码为6-18个字符",
    "captError": "请输入正确的验证码",
    "captchatError1": "验证码过期",
    "captchatError2": "验证码错误",
    "userInstruction": "  尊敬的用户您好，您将用手机号注册我们的账户，手机号是您登录或者找回密码的重要途径，请妥善保存好您的手机号码信息。如果有手机号码更换的情况，请及时与我们的客服联系。",
    "userBindingTip": "    亲爱的玩家，您现在为游客登录状态，为了保障您的信息更加妥善的保存和记录，建议您使用手机号绑定账号，减少遗忘和丢失的情况的发生。\n    绑定账号后，您可以使用手机号进行登录。",
    "speakMsg1": [
        "嗨，我是您的专属向导Mimi~",
        "别闹了啦，快来一起捕鱼吧~",
        "我在德州房间里等你来哦",
        "我们的游艺馆很好玩的哦~",
        "请一定常来玩啦"
    ],
    "speakMsg2": [
        "客官不可以哦~",
        "讨厌了啦，你在做什么了啦~",
        "人家好害羞的啦~"
    ],
    "tips1": "连续签到可以获得更多的奖励。",
    "tips2": "“绑定手机”后，可直接使用手机号登陆游戏哦~",
    "tips3": "若充值未及时到账，请选择“手动收款”。",
    "tips4": "您有任何问题，都可以在【客服】中联系我们哦~",
    "tips5": "如果您在游戏中退出，可能会造成一定的损失哦~",
    "tips6": "您的首次充值，可以获得双倍的回报哦~",
    "tips7": "点击【设置】可开启、关闭声音。",
    "weChatPublic": "翠岚游艺厅",
    "textHasCoppyed": "公众号已复制到剪贴板，快来关注我们吧！",
    "gameIsFree": "空闲中，请等待游戏开始",
    "pleaseAddBet": "请下注",
    "startAddBet": "开始下注",
    "currentBanker": "您当前是庄家，请等待其它玩家下注",
    "haveRest": "请休息一下",
    "brnn_backTip": "牌局尚未结束，现在退出,\n 已下注的游戏币将不会返还，确认继续退出？",
    "brnn_bankerCantSit": "牛仔，上座需要先下庄哦~",
    "brnn_gameIsSettling": "游戏正在结算中，请稍等",
    "brnn_promptTitle": "提醒",
    "brnn_systemBanker_name": "萌萌哒庄家"
})json";

// text() returns a reference, so its fallback needs an object that outlives the call; a local
// string would be gone before the caller read it.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

// A default-constructed JSON value is null, so the caller of operator[] can recognise a missing
// key with is_null().
const nlohmann::ordered_json& missingEntry() {
    static const nlohmann::ordered_json missing;
    return missing;
}

}  // namespace

// The literal is raw, so the compiler leaves "\n" as two characters and the JSON parser makes the
// line break. A syntax slip in the table shows up at run time, when parse() throws and no Language
// is built.
Language::Language() : table_(nlohmann::ordered_json::parse(kTable)) {}

const std::string& Language::text(const std::string& key) const {
    const auto found = table_.find(key);
    // The type test is needed because get_ref throws on a value of another type. For example,
    // speakMsg1 holds a list of five lines: text() logs a warning and gives "", while operator[]
    // returns the list.
    if (found == table_.end() || !found->is_string()) {
        HC_LOG(Warn) << "Language: no text for " << key;
        return emptyText();
    }
    // Placeholders come back unfilled: loginGameError3 still holds its %s, which the caller has to
    // replace.
    return found->get_ref<const std::string&>();
}

const nlohmann::ordered_json& Language::operator[](const std::string& key) const {
    const auto found = table_.find(key);
    // Goes through find() because the JSON library's own const operator[] must not be given an
    // absent key. A miss is not logged here, unlike in text().
    return found == table_.end() ? missingEntry() : *found;
}
