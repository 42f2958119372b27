/*
 * Names suits, orders five-card hands and gives a card's bull points, all from the number and suit
 * packed in its byte.
 */
#include "app/games/brnn/BRNNCards.h"

#include <utility>

#include "engine/base/Log.h"

namespace BRNNCards {

std::string suitName(int suit) {
    switch (suit) {
        case 1:
            return "黑桃";
        case 2:
            return "红桃";
        case 3:
            return "梅花";
        case 4:
            return "方片";
        default:
            return "";
    }
}

void cardDataSortF(std::vector<int>& hand) {
    if (hand.size() != 5) {
        HC_LOG(Warn) << "brnn: a hand of " << hand.size() << " cards, 长度不为5";
        return;
    }
    for (std::size_t p = 0; p < hand.size(); ++p) {
        for (std::size_t q = p + 1; q < hand.size(); ++q) {
            const int np = numberOf(hand[p]);
            const int nq = numberOf(hand[q]);
            // Equal numbers are ordered by the whole byte: 19 and 51 both have number 3, so 19
            // comes first, while 50, with number 2, goes before both.
            if (nq < np || (nq == np && hand[p] > hand[q])) std::swap(hand[p], hand[q]);
        }
    }
}

int getNumber(const int* byte) {
    if (!byte) return 10;
    const int number = numberOf(*byte);
    return number > 10 ? 10 : number;
}

}  // namespace BRNNCards
