#pragma once
// The bull table's constants and shared state: one table for the life of the process. The state is a
// plain struct (BRNNTableState) that the table's rules change from decoded messages; what the table view
// shows of it lives in the view. Beside it the table keeps weak references to the open scene's nodes
// that several parts reach (they expire with the scene and are dropped when it closes) and the card
// sprites, which it owns and reuses on every visit.
//
// The table is "published" while a table view lives; every delayed step of the table first checks
// BRNNConfig::published() and does nothing once the view has closed.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HCGlobals.h"

namespace engine {
class Node;
class Sprite;
namespace ui {
class Button;
class Text;
class ImageView;
}  // namespace ui
}  // namespace engine

class BRNNCardSprite;

// What the table knows of the round and of the player, as the messages of the table set it. Areas are
// in the order tian, di, xuan, huang (index 0-3); hand slots in the order banker, tian, di, xuan, huang.
struct BRNNTableState {
    // Me.
    nlohmann::ordered_json userInfo;  // null until the game login answers
    std::int64_t owner_score = 100;
    std::optional<int> owner_faceId;
    int mySeatId = -1;
    int noOperationTimes = 180;

    // The banker.
    bool isSystemBanker = true;
    bool isMyBanker = false;
    nlohmann::ordered_json bankerInfo;  // null: absent
    std::int64_t bankerCurrentScore = 0;
    bool applyBankerSuccess = false;
    std::optional<bool> isWaitGiveUpBanker;

    // Phase and time.
    bool isGameFree = true;
    bool isLastAddBet = false;
    int betTotalTime = 0;
    int downTime = 0;
    std::string downTipWord = "请下注";
    std::int64_t honoredSeatScoreLimit = 100000;
    std::optional<int> CurrentStandPlayerCount;
    std::optional<std::int64_t> prizePoolScore;

    // Bets of the round.
    std::array<std::int64_t, 4> scoreArray{};
    std::array<std::int64_t, 4> otherScoreArray{};
    // 0-5: the last five amounts reported for the seat of chair 1-6 (empty while none came); 6: the
    // stand players' last four area amounts.
    std::array<std::vector<std::int64_t>, 7> historyNumberArray;
    std::int64_t betNum = 100;
    int defaultBtnIndex = 1;
    std::optional<int> enabledButtons;  // how many chip buttons the coins offer (at least the first)

    // Cards, per hand slot.
    std::array<std::vector<int>, 5> card_all;
    std::array<int, 5> card_all_ox{};
    std::array<int, 5> arrayWinRate{};
    std::array<int, 5> loseWinInfo{};
    std::vector<int> card_out_data;
    int open_card_num = 1;

    bool operator==(const BRNNTableState&) const = default;
};

struct BRNNConfig {
    // ---- constants ---------------------------------------------------------------------------------
    static constexpr std::array<std::int64_t, 5> addBetArray{100, 1000, 10000, 100000, 1000000};
    static constexpr int noOperationSeconds = 180;
    static constexpr const char* green_number_fnt = "Games/BRNN/fnt/multi_green_number.fnt";
    static constexpr const char* brnnWinRate = "Games/BRNN/fnt/brnnWinRate.fnt";
    static constexpr const char* brnnLoseRate = "Games/BRNN/fnt/brnnLoseRate.fnt";
    // The first card of each hand slot.
    static constexpr std::array<HCPoint, 5> user_card_point{
        HCPoint{567, 600}, HCPoint{254, 240}, HCPoint{435, 240}, HCPoint{615, 240}, HCPoint{795, 240}};

    // Chair ids: the places chips fly between.
    static constexpr int seatLeft1ChairID = 1;
    static constexpr int seatLeft2ChairID = 2;
    static constexpr int seatLeft3ChairID = 3;
    static constexpr int seatRight1ChairID = 4;
    static constexpr int seatRight2ChairID = 5;
    static constexpr int seatRight3ChairID = 6;
    static constexpr int standChairID = 7;
    static constexpr int ownerChairID = 8;
    static constexpr int bankerChairID = 9;
    static constexpr int poolID = 10;
    // By chair id (entry 0 unused).
    static constexpr std::array<HCPoint, 11> keyLocPos{
        HCPoint{0, 0},      HCPoint{100, 463},  HCPoint{64, 318},   HCPoint{100, 187},
        HCPoint{1034, 463}, HCPoint{1070, 318}, HCPoint{1034, 187}, HCPoint{1095, 45},
        HCPoint{135, 43},   HCPoint{320, 600},  HCPoint{609, 491}};

    struct zorderEnum {
        static constexpr int card = 2;
        static constexpr int score = 2;
        static constexpr int userInfo = 5;
        static constexpr int cardType = 6;
        static constexpr int chip = 7;
        static constexpr int sendCard = 8;
        static constexpr int gameEndLayer = 20;
        static constexpr int areaAnimationZorder = 97;
        static constexpr int headAnimationZorder = 98;
        static constexpr int poolAnimationZorder = 99;
        static constexpr int bankerListZorder = 100;
        static constexpr int successAnimationZorder = 101;
    };

    // ---- state -------------------------------------------------------------------------------------
    BRNNTableState state;

    // Nodes of the open table scene, by area, seat, hand slot or chip: weak, so a closed scene's nodes
    // are never reached, and emptied when the scene closes.
    using NodeRef = std::weak_ptr<engine::Node>;
    struct Nodes {
        std::array<std::vector<NodeRef>, 4> areaArrayArray;  // the chips lying on each area
        std::vector<std::weak_ptr<engine::ui::Button>> bottomButtonArray;
        std::array<NodeRef, 6> onSeatStateArray;  // the seated player's sprite, or none
        std::array<std::weak_ptr<engine::ui::Button>, 6> allUserSiteBtn;
        std::array<std::vector<NodeRef>, 5> card_bm_all;  // the dealt backs, per hand slot
        std::vector<NodeRef> card_zm_all;                 // the faces on the table
        std::vector<NodeRef> cow_word_all;                // the bull badges
        std::array<std::weak_ptr<engine::ui::ImageView>, 4> areaBottomImgArray;
        std::array<std::weak_ptr<engine::ui::Text>, 4> myShowScores;
        std::array<std::weak_ptr<engine::ui::Text>, 4> otherShowScores;
    } nodes;

    // Card sprites, owned here and reused by every deal and every visit.
    struct Caches {
        std::vector<std::shared_ptr<BRNNCardSprite>> cardCacheArray;    // faces, at most one per card
        std::vector<std::shared_ptr<BRNNCardSprite>> cardBMCacheArray;  // backs by deal place 1-25
    } caches;

    // ---- life --------------------------------------------------------------------------------------
    // The process's table, built on first use.
    static BRNNConfig& instance();
    // The table while a table view lives, else null: what every delayed step asks first.
    static BRNNConfig* published();
    void publish() { published_ = true; }
    void unpublish() { published_ = false; }

    // The table clear, 5 s after a settlement: the round's bets, chips, cards and badges go.
    void clearTable();
    // The view closes: the bets, the seat and the bank go, and every reference to its nodes.
    void closeView();
    // A table as built at start (tests).
    static void resetForTests();

private:
    bool published_ = false;
};
