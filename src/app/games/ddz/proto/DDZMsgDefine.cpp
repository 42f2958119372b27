/*
 * Defines the table's message entries and the texts that travel with them. The entries are static
 * objects and `table()` lists their addresses; DDZOfflineModel also recognises a request by the
 * address of its entry, so the objects themselves must be passed around, not copies. The
 * `DDZMsgBody` functions write request bodies as JSON text, and `read` turns such a text back into
 * a value.
 */
#include "app/games/ddz/proto/DDZMsgDefine.h"

#include "engine/base/Log.h"

namespace {

MessageEntry entry(std::string name, int mainCmd, int subCmd) {
    MessageEntry made = MessageEntry::bare(mainCmd, subCmd);
    made.name = std::move(name);
    return made;
}

}  // namespace

MessageEntry DDZMsgDefine::PLAYER_READY = entry("PLAYER_READY", 303, 101);
MessageEntry DDZMsgDefine::CHANGE_TABLE = entry("CHANGE_TABLE", 303, 102);
// Built in a lambda because this entry also carries a file path and a package, which `entry` does
// not set.
MessageEntry DDZMsgDefine::PLAYER_COME = [] {
    MessageEntry made = entry("PLAYER_COME", 303, 201);
    made.filePath = "ddz/_plugins/proto/game_message.pb";
    made.package = "message.RequestFastRegister";
    return made;
}();
MessageEntry DDZMsgDefine::PLAYER_STATUS = entry("PLAYER_STATUS", 303, 202);
MessageEntry DDZMsgDefine::PLAYER_UPDATE = entry("PLAYER_UPDATE", 303, 203);
MessageEntry DDZMsgDefine::CALL_SCORE = entry("CALL_SCORE", 304, 101);
MessageEntry DDZMsgDefine::OUT_POKER = entry("OUT_POKER", 304, 102);
MessageEntry DDZMsgDefine::PASS_POKER = entry("PASS_POKER", 304, 103);
MessageEntry DDZMsgDefine::SHOWDOWN = entry("SHOWDOWN", 304, 104);
MessageEntry DDZMsgDefine::GameDouble = entry("GameDouble", 304, 105);
MessageEntry DDZMsgDefine::GameRobot = entry("GameRobot", 304, 106);
MessageEntry DDZMsgDefine::GameTalk = entry("GameTalk", 304, 107);
MessageEntry DDZMsgDefine::GameMagicFace = entry("GameMagicFace", 304, 108);
MessageEntry DDZMsgDefine::CHECKIN = entry("CHECKIN", 304, 201);
MessageEntry DDZMsgDefine::DEAL = entry("DEAL", 304, 202);
MessageEntry DDZMsgDefine::START_CALL = entry("START_CALL", 304, 203);
MessageEntry DDZMsgDefine::START_GAME = entry("START_GAME", 304, 204);
MessageEntry DDZMsgDefine::GAME_OVER = entry("GAME_OVER", 304, 205);
MessageEntry DDZMsgDefine::GameReCheckin = entry("GameReCheckin", 304, 206);
MessageEntry DDZMsgDefine::GameReCheckinEnd = entry("GameReCheckinEnd", 304, 207);
MessageEntry DDZMsgDefine::GameRatio = entry("GameRatio", 304, 208);

MessageTable& DDZMsgDefine::table() {
    // Created on the first call and kept until the program ends. It refers to the entries above,
    // so a call made while other files' statics are still being initialised may come before they
    // are filled in.
    static MessageTable module(
        "ddz.proto.DDZMsgDefine",
        {&PLAYER_READY,  &CHANGE_TABLE,     &PLAYER_COME, &PLAYER_STATUS, &PLAYER_UPDATE, &CALL_SCORE,
         &OUT_POKER,     &PASS_POKER,       &SHOWDOWN,    &GameDouble,    &GameRobot,     &GameTalk,
         &GameMagicFace, &CHECKIN,          &DEAL,        &START_CALL,    &START_GAME,    &GAME_OVER,
         &GameReCheckin, &GameReCheckinEnd, &GameRatio});
    return module;
}

namespace DDZMsgBody {

std::string empty() {
    // Two quote characters, the JSON text of a string without characters. A text of no characters
    // at all would not parse.
    return "\"\"";
}

std::string callScore(int score) {
    return "{\"usercallscore\": " + std::to_string(score) + "}";
}

std::string ratio(int ratio) {
    return "{\"ratio\": " + std::to_string(ratio) + "}";
}

std::string cardData(const std::vector<int>& bytes) {
    std::string text = "{\"carddata\": [";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The comma goes before every item but the first, so {3, 17} gives [3,17] and an empty
        // list gives [], both valid JSON.
        if (i > 0) text += ',';
        text += std::to_string(bytes[i]);
    }
    return text + "]}";
}

std::optional<nlohmann::ordered_json> read(const MessageEntry& entry, std::string_view text) {
    // With `false` as the last argument the parser does not throw on bad text but returns a
    // discarded value, tested next. Only the syntax is checked: a number or null also comes back
    // as a body, so the caller must check the shape.
    nlohmann::ordered_json body = nlohmann::ordered_json::parse(text, nullptr, false);
    if (body.is_discarded()) {
        HC_LOG(Warn) << "ddz: " << entry.name << ": a body that is no JSON text (" << text.size()
                     << " bytes), dropped";
        return std::nullopt;
    }
    return body;
}

}  // namespace DDZMsgBody
