/*
 * Holds the slot's rules and the state its screens share in one record. The constructor fills the
 * paytable, the sound slots and the player fields, while the fixed tables are built on the first
 * call of their accessor and then stay unchanged. A bet goes through setHouseScore, which picks a
 * row of per-line bets and derives the total that goes with it; perLineBet reads that same row
 * back. Names for images and sounds are computed from ids, and an id out of range gives an empty
 * string.
 */
#include "app/games/shz/other/SHZGameNumber.h"

#include <algorithm>

#include "app/utils/HCUtilsView.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kMusic = "Games/SHZ/Music/";

// The images of symbol id t are numbered 10 - t.
std::string resultStem(int id) {
    // Id 10 gives shz_result_0 and id 1 gives shz_result_9. Ids are not checked here: 11 would
    // give shz_result_-1, so callers test the range first.
    return "shz_result_" + std::to_string(10 - id);
}

bool isSymbol(int id) {
    return id >= 1 && id <= 10;
}

}  // namespace

SHZGameNumber& SHZGameNumber::instance() {
    static SHZGameNumber record;
    return record;
}

SHZGameNumber::SHZGameNumber() {
    // Rows are found by typeInt, so their order here is free. The index into the multiples is the
    // run length less 3, which is why row 9 keeps its two zeros: the 2000 for a run of five has to
    // sit at index 2.
    _spritetypeIntMessage = {
        {10, "shz_result_0", {1, 3, 6}, 1800, nullptr},      {9, "shz_result_1", {0, 0, 2000}, 45000, nullptr},
        {8, "shz_result_2", {50, 200, 1000}, 22500, nullptr}, {7, "shz_result_3", {20, 80, 400}, 9000, nullptr},
        {6, "shz_result_4", {15, 40, 200}, 4500, nullptr},    {5, "shz_result_5", {10, 30, 160}, 3600, nullptr},
        {4, "shz_result_6", {7, 20, 100}, 2250, nullptr},     {3, "shz_result_7", {5, 15, 60}, 1350, nullptr},
        {2, "shz_result_8", {3, 10, 40}, 900, nullptr},       {1, "shz_result_9", {2, 5, 20}, 450, nullptr},
        {kAllWeapons, "shz_xuPanBingQi", {}, 135, nullptr},   {kAllHeroes, "shz_xuPanRenWu", {}, 450, nullptr},
    };
    // In order of symbol id from 1, unlike the rows above, which start at 10; moving an entry
    // gives its sound to another symbol.
    const std::array<const char*, 10> winSounds{"tiefu",   "yinqiang",  "jindao",         "luzhishen",
                                                "linchong", "songjiang", "titianxingdao", "zhongyitang",
                                                "shuihuzhuan", "jiangquan"};
    // The key is the same stem as the row's name, so a row leads straight to its sound: symbol 1
    // is stored under shz_result_9 with the tiefu sound. Rows 11 and 12 get no entry under their
    // names.
    for (int id = 1; id <= 10; ++id)
        _mainSound[resultStem(id)] = {std::nullopt, std::string(kMusic) + "shz_laohuji_" + winSounds[id - 1]};
    _mainSound["zhuandong"] = {std::nullopt, std::string(kMusic) + "shz_laohuji_zhuandong"};
    _mainSound["shoufen"] = {std::nullopt, std::string(kMusic) + "shz_shoufen"};
    _mainSound["anniu"] = {std::nullopt, std::string(kMusic) + "shz_anniu_dianji"};
    _mainSound["sycee"] = {std::nullopt, std::string(kMusic) + "shz_quanpanjiang"};
    _marySound["background"] = {std::nullopt, std::string(kMusic) + "shz_xiaomali_BGM"};
    _marySound["zhuandong01"] = {std::nullopt, std::string(kMusic) + "shz_xiaomali_zhuandong01"};
    _marySound["zhuandong02"] = {std::nullopt, std::string(kMusic) + "shz_xiaomali_zhuandong02"};
    _marySound["tingliu"] = {std::nullopt, std::string(kMusic) + "shz_xiaomali_tingliutubiao"};
    _marySound["jiefen"] = {std::nullopt, std::string(kMusic) + "shz_xiaomali_jiefen"};
    // A list made up of pairs that each start with a string becomes a JSON object. These keys are
    // the full set that setUserMessage accepts, so a new player field has to be added here first.
    _userMessage = {{"UserID", ""},    {"NickName", ""}, {"Score", 0}, {"Diamond", 0},
                    {"Experience", ""}, {"FaceID", ""},   {"Gender", 0}, {"Level", 0},
                    {"Lottery", 0},     {"MobilePhone", 0}, {"VipLevel", 0}};
}

const std::map<std::string, int>& SHZGameNumber::_corresponding() {
    static const std::map<std::string, int> ids{
        {"INT_FUZI", INT_FUZI},           {"INT_YINGQIANG", INT_YINGQIANG},
        {"INT_DADAO", INT_DADAO},         {"INT_LUZHISHENG", INT_LUZHISHENG},
        {"INT_LINGCHONG", INT_LINGCHONG}, {"INT_SONGJIANG", INT_SONGJIANG},
        {"INT_TITIANXINGDAO", INT_TITIANXINGDAO}, {"INT_ZHONGYITANG", INT_ZHONGYITANG},
        {"INT_SHUIHUZHUAN", INT_SHUIHUZHUAN},     {"INT_JIANGQUAN", INT_JIANGQUAN}};
    return ids;
}

// The empty name for an id outside 1-10 matters for a window that has no symbol yet (0):
// SHZWindowsNodeView::showImage skips empty names and keeps the image it has.
std::string SHZGameNumber::lementUp(int id) {
    return isSymbol(id) ? resultStem(id) : "";
}

std::string SHZGameNumber::lementDown(int id) {
    return isSymbol(id) ? resultStem(id) + "_1" : "";
}

std::string SHZGameNumber::lementAnimation(int id) {
    return isSymbol(id) ? resultStem(id) + "_2_00" : "";
}

const std::map<int, SHZGameNumber::BetRow>& SHZGameNumber::_houseScore() {
    static const std::map<int, BetRow> rows = [] {
        std::map<int, BetRow> made;
        std::int64_t unit = 10;
        // The unit grows tenfold with each level: level 1 runs from 10 to 100 in steps of 10,
        // level 4 from 10000 to 100000.
        for (int level = 1; level <= kLevels; ++level, unit *= 10) {
            BetRow row{};
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = unit * static_cast<std::int64_t>(i + 1);
            made[level] = row;
        }
        return made;
    }();
    return rows;
}

const std::array<SHZGameNumber::Line, SHZGameNumber::kLines>& SHZGameNumber::_scoreLines() {
    static const std::array<Line, kLines> lines{{{6, 7, 8, 9, 10},
                                                 {1, 2, 3, 4, 5},
                                                 {11, 12, 13, 14, 15},
                                                 {1, 7, 13, 9, 5},
                                                 {11, 7, 3, 9, 15},
                                                 {1, 2, 8, 4, 5},
                                                 {11, 12, 8, 14, 15},
                                                 {6, 12, 13, 14, 10},
                                                 {6, 2, 3, 4, 10}}};
    return lines;
}

const std::array<std::array<int, 4>, 10>& SHZGameNumber::_icon24() {
    // The numbers are ring positions from 1, matching the entries of _icons: symbol 1 has shz_fuzi
    // at 5, 11, 16 and 22. Symbols with fewer places repeat them to fill four entries, so 2, 9,
    // 17, 17 means three places. The last two symbols share the four shz_exit positions. A change
    // to either table has to be carried into the other.
    static const std::array<std::array<int, 4>, 10> rows{{{5, 11, 16, 22},
                                                          {3, 10, 21, 3},
                                                          {6, 15, 23, 15},
                                                          {2, 9, 17, 17},
                                                          {14, 20, 14, 20},
                                                          {8, 18, 8, 18},
                                                          {12, 24, 12, 24},
                                                          {4, 4, 4, 4},
                                                          {1, 7, 13, 19},
                                                          {1, 7, 13, 19}}};
    return rows;
}

const std::array<std::string, 24>& SHZGameNumber::_icons() {
    static const std::array<std::string, 24> ring{
        "shz_exit",      "shz_luzhishen", "shz_qiang",         "shz_zhongyitang", "shz_fuzi",
        "shz_dadao",     "shz_exit",      "shz_songjiang",     "shz_luzhishen",   "shz_qiang",
        "shz_fuzi",      "shz_titianxingdao", "shz_exit",      "shz_linchong",    "shz_dadao",
        "shz_fuzi",      "shz_luzhishen", "shz_songjiang",     "shz_exit",        "shz_linchong",
        "shz_qiang",     "shz_fuzi",      "shz_dadao",         "shz_titianxingdao"};
    return ring;
}

std::string SHZGameNumber::beforeDice(int pips) {
    // File numbers start at 0, so one pip is image 00 and six pips are image 05.
    return pips >= 1 && pips <= 6 ? "shz_Second_shangshai0" + std::to_string(pips - 1) : "";
}

std::string SHZGameNumber::upDice(int pips) {
    return pips >= 1 && pips <= 6 ? "shz_Second_qianshai0" + std::to_string(pips - 1) : "";
}

std::string SHZGameNumber::diceSound(int sum) {
    return sum >= 2 && sum <= 12 ? std::string(kMusic) + "shz_bibei_" + std::to_string(sum) + "dian" : "";
}

const std::array<std::string, 5>& SHZGameNumber::_urgedSound() {
    static const std::array<std::string, 5> calls = [] {
        std::array<std::string, 5> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = std::string(kMusic) + "shz_bibei_cuicu0" + std::to_string(i + 1);
        return made;
    }();
    return calls;
}

const std::array<std::array<int, 5>, 12>& SHZGameNumber::_luckyDrawAry() {
    static const std::array<std::array<int, 5>, 12> rows{{{1, 3, 5, 10, 15},
                                                          {1, 3, 5, 10, 15},
                                                          {1, 3, 5, 10, 15},
                                                          {5, 10, 15, 20, 30},
                                                          {5, 10, 15, 20, 30},
                                                          {5, 10, 15, 20, 30},
                                                          {15, 20, 30, 50, 100},
                                                          {15, 20, 30, 50, 100},
                                                          {15, 20, 30, 50, 100},
                                                          {1, 2, 4, 6, 10},
                                                          {1, 2, 4, 6, 10},
                                                          {1, 2, 4, 6, 10}}};
    return rows;
}

bool SHZGameNumber::setHouseScore(int level, int step) {
    // Clamping comes before the lookups below, because at() throws for a level without a row and
    // the step indexes the array unchecked.
    const int keptLevel = std::clamp(level, 1, kLevels);
    const int keptStep = std::clamp(step, 1, kSteps);
    if (keptLevel != level || keptStep != step) {
        HC_LOG(Warn) << "SHZGameNumber: level " << level << " step " << step << " taken as level " << keptLevel
                     << " step " << keptStep;
    }
    _houseNum = keptLevel;
    _nowNum = keptStep;
    _nowHouseScore = _houseScore().at(keptLevel);
    // Level 2 with step 3 picks 300 per line, and nine lines make a total of 2700. Row, step and
    // total are stored together; changing _nowNum alone would leave the total behind.
    _nowBetAllPoints = (*_nowHouseScore)[static_cast<std::size_t>(keptStep - 1)] * kLines;
    return true;
}

std::int64_t SHZGameNumber::perLineBet() const {
    // The step is a public field that can be set without going through setHouseScore, so its range
    // is tested again before it indexes the row.
    if (!_nowHouseScore || _nowNum < 1 || _nowNum > kSteps) return 0;
    return (*_nowHouseScore)[static_cast<std::size_t>(_nowNum - 1)];
}

SymbolPayRow* SHZGameNumber::getWindowMeessage(int typeInt) {
    for (SymbolPayRow& row : _spritetypeIntMessage) {
        if (row.typeInt != typeInt) continue;
        // Built once and kept in the row until resetNumberState: 19 frames of 0.15 s, 2.85 s in
        // all. Players of it should run a clone, as SHZWindowsNodeView::runActionTwo does, since
        // the row's copy is shared.
        if (!row.animation)
            row.animation = HCUtilsView::createAnimation("shz_result_" + std::to_string(typeInt) + "_3_", 19, 0.15);
        // Points into the vector, so it holds only while no rows are added or removed.
        return &row;
    }
    return nullptr;
}

// The room level, the bet step and the player fields survive this call. Clones of an animation
// that are already running are separate objects and are not affected.
void SHZGameNumber::resetNumberState() {
    _isLogin = false;
    _winScore = 0;
    _maryNum = 0;
    for (SymbolPayRow& row : _spritetypeIntMessage)
        row.animation.reset();
}

void SHZGameNumber::setUserMessage(const std::string& key, const nlohmann::ordered_json& value) {
    // The value's type is not compared with the old one, so a number may replace a text.
    if (!_userMessage.is_object() || !_userMessage.contains(key)) {
        HC_LOG(Warn) << "此用户信息不存在！ (" << key << ")";
        return;
    }
    _userMessage[key] = value;
}
