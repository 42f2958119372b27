#pragma once
// The bull table's card bytes: number = byte mod 16 (1 = A ... 13 = K), suit = 4 - (byte - number) / 16
// (1 spades, 2 hearts, 3 clubs, 4 diamonds; 5 names the back and never comes from a byte).
#include <string>
#include <vector>

namespace BRNNCards {

constexpr int kBack = 5;

constexpr int numberOf(int byte) {
    return byte % 16;
}
constexpr int suitOf(int byte) {
    return 4 - (byte - numberOf(byte)) / 16;
}
// The suit's name in the deal log ("黑桃", "红桃", "梅花", "方片"); "" for another suit.
std::string suitName(int suit);
// Spades and clubs are the black suits.
constexpr bool isBlack(int suit) {
    return suit == 1 || suit == 3;
}

// Sorts five cards in place, ascending by number and then by byte (diamonds before clubs before hearts
// before spades); a hand of another length is logged and left as it is.
void cardDataSortF(std::vector<int>& hand);

// The bull points of a card: its number, 10 for 10 to K; a missing card counts as 10.
int getNumber(const int* byte);

}  // namespace BRNNCards
