#pragma once
// The slot game's record shared by its three screens (main, Mary, double-up) for the whole run: the rule
// tables (symbols and their images, the paytable, the pay lines, the bets, the Mary ring, the dice, the
// sounds) and the state one screen hands to the next (the room level and bet step, the pending win, the
// Mary games left, the visit's login, the slot's copy of the player record).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HCGlobals.h"

namespace engine {
class Animate;
}
class SHZWindowsNodeView;

// One paytable row: a symbol (1-10) or a full-board kind (11 all weapons, 12 the second group).
struct SymbolPayRow {
    int typeInt = 0;
    std::string name;           // the row's image stem and its key in the sound table
    std::vector<int> multiple;  // three multiples (runs of 3, 4 and 5); empty for rows 11 and 12
    std::int64_t allMultiple = 0;
    std::shared_ptr<engine::Animate> animation;  // the win animation, built on first lookup
};

// A sound and the audio id of its last play (none before any, or while effects are off).
struct SoundSlot {
    std::optional<int> ID;
    std::string path;
};

class SHZGameNumber {
public:
    // Symbols; 9 is the wild. The server's symbols are these less one.
    static constexpr int INT_FUZI = 1;
    static constexpr int INT_YINGQIANG = 2;
    static constexpr int INT_DADAO = 3;
    static constexpr int INT_LUZHISHENG = 4;
    static constexpr int INT_LINGCHONG = 5;
    static constexpr int INT_SONGJIANG = 6;
    static constexpr int INT_TITIANXINGDAO = 7;
    static constexpr int INT_ZHONGYITANG = 8;
    static constexpr int INT_SHUIHUZHUAN = 9;
    static constexpr int INT_JIANGQUAN = 10;
    // The two full-board kinds beside the ten symbols.
    static constexpr int kAllWeapons = 11;
    static constexpr int kAllHeroes = 12;

    static constexpr int kLines = 9;
    static constexpr int kWindows = 15;
    static constexpr int kLevels = 4;
    static constexpr int kSteps = 10;
    using BetRow = std::array<std::int64_t, kSteps>;
    using Line = std::array<int, 5>;

    // The one record, made on first use.
    static SHZGameNumber& instance();

    // Stores the level and the step and derives the level's row of per-line bets and the total bet of
    // the nine lines. A level outside 1-4 is taken as the nearest of them, a step outside 1-10 likewise
    // (both logged). Always true.
    bool setHouseScore(int level, int step);
    // The paytable row of a symbol or full-board kind with its win animation built once; none for an id
    // without a row.
    SymbolPayRow* getWindowMeessage(int typeInt);
    // The end of a visit: no login, no pending win, no Mary games, every cached animation dropped.
    void resetNumberState();
    // Sets one field of _userMessage; a key it lacks changes nothing (logged).
    void setUserMessage(const std::string& key, const nlohmann::ordered_json& value);

    // The per-line bet of the current level and step (0 before the first setHouseScore).
    std::int64_t perLineBet() const;

    // --- the rule tables
    static const std::map<std::string, int>& _corresponding();
    // Normal, dimmed and highlight images of each symbol id.
    static std::string lementUp(int id);
    static std::string lementDown(int id);
    static std::string lementAnimation(int id);
    // The rows of ten per-line bets by room level (10^level × step).
    static const std::map<int, BetRow>& _houseScore();
    // The nine pay lines, each five window numbers (1-15) from the left.
    static const std::array<Line, kLines>& _scoreLines();

    // --- the Mary and dice tables
    static const std::array<std::array<int, 4>, 10>& _icon24();  // by symbol id 1-10 (index id - 1)
    static constexpr std::array<int, 4> _speeds_front{10, 6, 4, 2};
    static constexpr std::array<int, 4> _speeds_back{2, 4, 6, 10};
    static const std::array<std::string, 24>& _icons();
    static constexpr std::array<int, 11> _bet_numbers{2, 5, 10, 20, 50, 70, 100, 200, 20, 500, 20};
    static std::string beforeDice(int pips);  // the two face images of a die of 1-6 pips
    static std::string upDice(int pips);
    static std::string diceSound(int sum);  // a sum of 2-12
    static const std::array<std::string, 5>& _urgedSound();

    // The store key marking that the player has pressed start at least once.
    static constexpr const char* _shzGameStart = "shzGameStart";

    // --- rows and sounds (the rows keep their animations)
    std::vector<SymbolPayRow> _spritetypeIntMessage;
    std::map<std::string, SoundSlot> _mainSound;
    std::map<std::string, SoundSlot> _marySound;

    // --- bet state
    std::optional<int> _houseNum;  // the room level, unset until the first setHouseScore
    int _nowNum = 1;               // the bet step, 1 to 10
    std::optional<BetRow> _nowHouseScore;
    std::int64_t _nowBetAllPoints = 0;

    // --- visit and game state
    bool _isLogin = false;
    std::int64_t _winScore = 0;
    int _maryNum = 0;
    nlohmann::ordered_json _userMessage;
    // The main screen's fifteen reel windows in window order, kept from one showing of the screen to the
    // next within a visit (empty until the first showing, emptied when the visit ends).
    std::vector<std::shared_ptr<SHZWindowsNodeView>> _windowNodeAry;
    struct Size {
        float width = 0;
        float height = 0;
    };
    Size winSize{static_cast<float>(HCScenePixWidth), static_cast<float>(HCScenePixHeight)};

    // Lists of the original rules that nothing reads.
    static const std::array<std::array<int, 5>, 12>& _luckyDrawAry();
    static constexpr std::array<int, 2> _allMultiplePeopleOrWeapon{450, 135};
    bool _isLottery = false;

    // A record as made on first use (tests start from it).
    SHZGameNumber();
};
