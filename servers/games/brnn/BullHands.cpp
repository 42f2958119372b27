/*
 * Deals bull hands and ranks them. A card is worth its number up to ten points; oxOf turns five
 * cards into one type, beats compares two types and falls back on the highest card, and multipleOf
 * turns a type into the pay rate. Nothing is kept between calls: deal takes its randomness from
 * the generator passed in.
 */
#include "servers/games/brnn/BullHands.h"

#include <algorithm>

namespace servers::bull {

namespace {

int points(int card) {
    return std::min(numberOf(card), 10);
}

// Orders cards by number, then by suit (the byte).
int cardRank(int card) {
    // A card byte is at most 0x3D = 61, so the factor 64 lets the number decide before the suit:
    // the two of diamonds gives 130, the ace of spades 113.
    return numberOf(card) * 64 + card;
}

}  // namespace

std::vector<int> fullDeck() {
    std::vector<int> deck;
    deck.reserve(52);
    for (int high = 0; high < 4; ++high) {
        for (int number = 1; number <= 13; ++number)
            deck.push_back(high * 16 + number);
    }
    return deck;
}

std::array<Hand, 5> deal(std::mt19937_64& random) {
    auto deck = fullDeck();
    std::shuffle(deck.begin(), deck.end(), random);
    std::array<Hand, 5> hands{};
    for (int h = 0; h < 5; ++h) {
        for (int k = 0; k < 5; ++k)
            hands[h][k] = deck[h * 5 + k];
    }
    return hands;
}

int oxOf(const Hand& hand) {
    int total = 0;
    bool small = true;
    bool faces = true;
    std::array<int, 14> counts{};
    for (int card : hand) {
        total += points(card);
        small = small && numberOf(card) < 5;
        faces = faces && numberOf(card) > 10;
        ++counts[numberOf(card)];
    }
    if (small && total <= 10) return Ox::FiveSmall;
    if (std::find(counts.begin(), counts.end(), 4) != counts.end()) return Ox::FourOfAKind;
    if (faces) return Ox::FiveFaces;
    // Any three making a multiple of ten leave the same remainder in the other two.
    for (int i = 0; i < 5; ++i) {
        for (int j = i + 1; j < 5; ++j) {
            for (int k = j + 1; k < 5; ++k) {
                // With K, 7, 3, 9, 5 the first three make 20, the total is 34 and the rest is 4:
                // bull 4.
                if ((points(hand[i]) + points(hand[j]) + points(hand[k])) % 10 != 0) continue;
                const int rest = total % 10;
                return rest == 0 ? Ox::BullBull : rest;
            }
        }
    }
    return Ox::None;
}

int highestCard(const Hand& hand) {
    return *std::max_element(hand.begin(), hand.end(),
                             [](int a, int b) { return cardRank(a) < cardRank(b); });
}

bool beats(const Hand& a, const Hand& b) {
    const int oxA = oxOf(a);
    const int oxB = oxOf(b);
    if (oxA != oxB) return oxA > oxB;
    return cardRank(highestCard(a)) > cardRank(highestCard(b));
}

int multipleOf(int ox) {
    if (ox >= Ox::FourOfAKind) return 5;
    if (ox == Ox::FiveFaces) return 4;
    if (ox == Ox::BullBull) return 3;
    // Bull-bull and above have returned by now, so this catches 7 to 9 alone.
    if (ox >= 7) return 2;
    return 1;
}

}  // namespace servers::bull
