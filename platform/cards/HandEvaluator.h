#pragma once
// Poker hands of up to seven cards: what a hand is worth and which five cards make it. Shared by the host's
// hand-type function and the stand-in hold'em table, so both rank a hand alike.
#include <array>
#include <compare>
#include <cstdint>
#include <span>
#include <string>

namespace cards {

// A card byte: rank 1 to 13 in the low four bits (1 is the ace), suit bits 0x00, 0x10, 0x20 or 0x30 above.
// The byte 0 is no card.
using CardByte = std::uint8_t;
bool isCard(CardByte byte);

enum class HandType : std::uint8_t {
    None = 0,
    HighCard = 1,
    Pair = 2,
    TwoPairs = 3,
    Three = 4,
    Straight = 5,
    Flush = 6,
    FullHouse = 7,
    Four = 8,
    StraightFlush = 9,
    RoyalFlush = 10,
};

// A larger value is a better hand; equal values split a pot. The type sits above five ranks (2 to 14, the
// ace high; 0 where a short hand has no card), listed as the hand reads: the quads' four ranks before the
// kicker, a full house's three before its two, a wheel as 5 4 3 2 14.
struct HandValue {
    std::uint32_t bits = 0;
    HandType type() const { return static_cast<HandType>(bits >> 20); }
    int rank(int slot) const { return static_cast<int>((bits >> (16 - 4 * slot)) & 0xF); }
    auto operator<=>(const HandValue&) const = default;
};

// Zeros are skipped; the cards must be valid and distinct (checked by the callers that take outside input).
HandValue evaluate(std::span<const CardByte> cards);

// The same value by trying every five-card subset: the reference the fast one is held to.
HandValue evaluateBySubsets(std::span<const CardByte> cards);

struct BestHand {
    HandType type = HandType::None;
    std::array<CardByte, 5> cards{};
    int count = 0;  // fewer than five when fewer cards were given
};
BestHand bestHand(std::span<const CardByte> cards);

// The host function's answer: "<type>_<card>,<card>,…" with the best hand's card bytes in decimal.
std::string describe(const BestHand& hand);

}  // namespace cards
