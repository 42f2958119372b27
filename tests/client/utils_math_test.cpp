/*
 * Checks the bit operations, binary texts and hex colours of HCUtilsMath. The shifts get most
 * attention, because they wrap around modulo 4294967295 instead of dropping bits, and reading a
 * single bit of a mask depends on a left and a right shift working together.
 */
#include "app/utils/HCUtilsMath.h"

#include <gtest/gtest.h>

namespace {

constexpr const HCMathBit& bit = HCUtilsMath::mathBit;

// Shifting left by n multiplies by 2^n modulo 4294967295: 3 * 2^31 is 6442450944, less the modulus
// 2147483649. A negative count leaves the value alone, and a right shift past the width gives 0.
TEST(MathBit, ShiftsWorkModuloTwoToThe32MinusOne) {
    struct Case {
        std::int64_t (*op)(std::int64_t, int);
        std::int64_t v;
        int n;
        std::int64_t result;
    };
    const Case cases[] = {
        {bit.lShiftOp, 1, 4, 16},          {bit.lShiftOp, 2147483648, 1, 1},  // the top bit comes back at the
                                                                              // bottom
        {bit.lShiftOp, 3, 31, 2147483649}, {bit.lShiftOp, 4294967295, 3, 0},  // the modulus itself is 0
        {bit.lShiftOp, 5, 32, 5},                                             // a full turn
        {bit.lShiftOp, 5, -1, 5},          {bit.rShiftOp, 2147483648, 31, 1}, {bit.rShiftOp, 255, 4, 15},
        {bit.rShiftOp, 255, 70, 0},        {bit.rShiftOp, 4294967295, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(c.v, c.n), c.result) << c.v << " by " << c.n;
}

TEST(MathBit, ShiftPairReadsEveryBitOfAMask) {
    // Turning bit k to the top and shifting it back down alone, as the feature switches read the mask.
    for (std::int64_t mask : {std::int64_t{0}, std::int64_t{1}, std::int64_t{0b1010110011},
                              std::int64_t{4294967294}, std::int64_t{2863311530}}) {
        // For mask 2 and k = 0, the shift by 31 carries bit 1 around to the bottom, giving 1, and
        // the shift back down turns that into 0. Wrapped bits therefore never disturb the answer.
        for (int k = 0; k < 32; ++k) {
            EXPECT_EQ(bit.rShiftOp(bit.lShiftOp(mask, 31 - k), 31), (mask >> k) & 1) << mask << " bit " << k;
        }
    }
}

TEST(MathBit, LogicOperations) {
    EXPECT_EQ(bit.andOp(171, 15), 11);
    EXPECT_EQ(bit.andOp(171, 240), 160);
    EXPECT_EQ(bit.andOp(15, 171), 11);
    EXPECT_EQ(bit.orOp(160, 11), 171);
    EXPECT_EQ(bit.xorOp(171, 255), 84);
    // The result is a signed complement, -6, not the unsigned 32-bit 4294967290.
    EXPECT_EQ(bit.notOp(5), -6);
    EXPECT_EQ(bit.notOp(-1), 0);
}

TEST(BinaryTexts, ConvertBothWays) {
    EXPECT_EQ(HCUtilsMath::dec2bin(0), "0");
    EXPECT_EQ(HCUtilsMath::dec2bin(11), "1011");
    EXPECT_EQ(HCUtilsMath::bin2dec("1011"), 11);
    EXPECT_EQ(HCUtilsMath::bin2dec("0"), 0);
    EXPECT_EQ(HCUtilsMath::bin2dec(HCUtilsMath::dec2bin(4294967295)), 4294967295);
    EXPECT_EQ(HCUtilsMath::bin2dec(""), std::nullopt);
    EXPECT_EQ(HCUtilsMath::bin2dec("102"), std::nullopt);
}

// Output is lower case with two digits per channel, so 1 becomes "01". Input may be upper case and
// carry "#" or "0x", but needs six hex digits.
TEST(HexColours, ConvertBothWays) {
    const HCRGB orange{255, 136, 0};
    EXPECT_EQ(HCUtilsMath::RGBConvertToHEX(orange), "ff8800");
    EXPECT_EQ(HCUtilsMath::RGBConvertToHEX({1, 2, 3}), "010203");
    EXPECT_EQ(HCUtilsMath::HEXConvertToRGB("#FF8800"), orange);
    EXPECT_EQ(HCUtilsMath::HEXConvertToRGB("FF8800"), orange);
    EXPECT_EQ(HCUtilsMath::HEXConvertToRGB("0xff8800"), orange);
    EXPECT_EQ(HCUtilsMath::HEXConvertToRGB("F880"), std::nullopt);
    EXPECT_EQ(HCUtilsMath::HEXConvertToRGB("#GG8800"), std::nullopt);
}

}  // namespace
