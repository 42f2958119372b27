#pragma once
// Five-card bull hands: the card bytes, the deck, what a hand is worth and which of two hands wins.
// A card byte holds the number (1 = A ... 13 = K) in its low four bits and 4 - suit in its high ones:
// diamonds 0x01-0x0D, clubs 0x11-0x1D, hearts 0x21-0x2D, spades 0x31-0x3D, so of two cards of one number
// the greater byte has the greater suit.
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace servers::bull {

using Hand = std::array<int, 5>;

// Hand types, as sent in OxNum. 1-9 are "bull N".
namespace Ox {
constexpr int None = 0;
constexpr int BullBull = 10;
constexpr int FiveFaces = 11;  // 五花牛: J, Q and K only
constexpr int FourOfAKind = 12;
constexpr int FiveSmall = 13;  // 五小牛: every card below 5, ten points at most
}  // namespace Ox

constexpr int numberOf(int card) {
    return card & 0x0F;
}
constexpr bool isCard(int card) {
    return card >= 0 && card <= 0x3D && numberOf(card) >= 1 && numberOf(card) <= 13;
}

// The 52 bytes, diamonds first.
std::vector<int> fullDeck();
// Five hands of five distinct cards from a shuffled deck.
std::array<Hand, 5> deal(std::mt19937_64& random);

// The hand's type: the specials first, then bull N when three cards make a multiple of ten.
int oxOf(const Hand& hand);
// The hand's highest card: the greatest number, of equal numbers the greatest suit.
int highestCard(const Hand& hand);
// True when a beats b: the greater type, else the greater highest card. Hands of one deck never tie.
bool beats(const Hand& a, const Hand& b);
// What a win with a hand of this type pays per coin staked: 1 up to bull 6, 2 for bull 7-9, 3 for
// bull-bull, 4 for five faces and 5 for the two greater specials.
int multipleOf(int ox);
constexpr int kMaxMultiple = 5;

}  // namespace servers::bull
