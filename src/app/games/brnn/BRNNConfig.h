#pragma once
// The bull table's constants: the chip values, the idle budget, the fonts, the places of the hands and
// of the chairs that chips fly between, and the z orders. The table's state is BRNNTableState, held by
// BRNNModel; the nodes of the table screen belong to the parts of BRNNView that show them.
#include <array>
#include <cstdint>

#include "app/HCGlobals.h"

struct BRNNConfig {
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
};
