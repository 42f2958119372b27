/*
 * Ranks hands by reducing the cards to 13-bit rank masks, one per suit and one per number of
 * repeats, and testing hand types on them from the best down. evaluate does this in a single pass
 * and packs type and ranks into one comparable number. bestHand calls it and then walks the ranks
 * back to the card bytes that supply them, which describe turns into text. evaluateBySubsets
 * reaches the value by counting ranks in each five-card choice, sharing only the small rank, suit
 * and packing helpers.
 */
#include "cards/HandEvaluator.h"

#include <algorithm>
#include <bit>

namespace cards {
namespace {

// Ranks 2..14 (the ace high) map to bits 0..12 of a rank mask.
int rankOf(CardByte card) {
    int low = card & 0x0F;
    return low == 1 ? 14 : low;
}
int suitOf(CardByte card) { return card >> 4; }
std::uint16_t bitOf(int rank) { return static_cast<std::uint16_t>(1u << (rank - 2)); }
// bit_width is one more than the top bit's index, so bit 12 alone gives 13 + 1 = 14, the ace. An
// empty mask would give 1, which is no rank, so callers test the mask first.
int highestRank(std::uint32_t mask) { return std::bit_width(mask) + 1; }

// The top rank of the highest straight in a rank mask, 5 for the wheel, 0 for none.
constexpr std::array<std::uint8_t, 8192> makeStraightTable() {
    std::array<std::uint8_t, 8192> table{};
    for (std::uint32_t mask = 0; mask < 8192; ++mask) {
        // Tops are tried from the ace down and the first hit ends the search, so a run of 3 to 9
        // is stored as 9.
        for (int top = 14; top >= 6; --top) {
            // Five adjacent bits with `top` as the highest: top 14 shifts by 8 and covers bits 8
            // to 12 (ten to ace), top 6 shifts by 0 and covers 2 to 6.
            std::uint32_t run = 0x1Fu << (top - 6);
            if ((mask & run) == run) {
                table[mask] = static_cast<std::uint8_t>(top);
                break;
            }
        }
        constexpr std::uint32_t wheel = 0x100Fu;  // A 2 3 4 5
        // The wheel counts only when nothing higher was found: A 2 3 4 5 6 stays a six-high
        // straight.
        if (table[mask] == 0 && (mask & wheel) == wheel) table[mask] = 5;
    }
    return table;
}
constexpr auto kStraightTop = makeStraightTable();

HandValue make(HandType type, std::array<int, 5> ranks) {
    // The type starts at bit 20 and the ranks fill the nibbles below, first rank highest, so
    // comparing the integers compares type, then rank by rank. A pair of nines with A K 4 becomes
    // 0x299ED4.
    std::uint32_t bits = static_cast<std::uint32_t>(type) << 20;
    for (int i = 0; i < 5; ++i) bits |= static_cast<std::uint32_t>(ranks[i]) << (16 - 4 * i);
    return HandValue{bits};
}

std::array<int, 5> straightRanks(int top) {
    // The leading 5 puts the wheel below every other straight; the ace still reads 14 so that
    // bestHand can match it through rankOf.
    if (top == 5) return {5, 4, 3, 2, 14};
    return {top, top - 1, top - 2, top - 3, top - 4};
}

// Ranks of a mask from the highest down, into out[from..]; stops after `count`.
void takeHighest(std::uint32_t mask, std::array<int, 5>& out, int from, int count) {
    // A mask with fewer ranks than `count` leaves the remaining slots as they were, which is zero
    // for every caller.
    for (int i = 0; i < count && mask != 0; ++i) {
        int rank = highestRank(mask);
        out[from + i] = rank;
        mask &= ~static_cast<std::uint32_t>(bitOf(rank));
    }
}

}  // namespace

bool isCard(CardByte byte) {
    int rank = byte & 0x0F;
    return rank >= 1 && rank <= 13 && (byte & 0xC0) == 0;
}

// The rank bit of each card byte's low six bits (0 for a byte that is no card's rank).
constexpr std::array<std::uint16_t, 16> makeRankBits() {
    std::array<std::uint16_t, 16> bits{};
    // Indexed by the low four bits: 1 gives bit 12 and 13 gives bit 11, while 0, 14 and 15 keep an
    // empty mask, so evaluate can take a zero card without a branch.
    for (int low = 1; low <= 13; ++low) bits[low] = static_cast<std::uint16_t>(1u << ((low == 1 ? 14 : low) - 2));
    return bits;
}
constexpr auto kRankBit = makeRankBits();

HandValue evaluate(std::span<const CardByte> cards) {
    std::array<std::uint16_t, 4> suits{};
    std::uint32_t suitCounts = 0;  // a nibble per suit
    // Rank masks by how many of the rank were seen: once or more, twice or more, three times, four times.
    std::uint32_t seen1 = 0, seen2 = 0, seen3 = 0, seen4 = 0;
    for (CardByte card : cards) {
        std::uint16_t bit = kRankBit[card & 0x0F];
        int suit = (card >> 4) & 3;
        suits[suit] |= bit;
        // An empty card has suit bits 0, so it must not be counted or it would help the first suit
        // towards a flush.
        suitCounts += (bit != 0) << (4 * suit);
        // Updated from four times down to once, so each mask reads the lower one as it was before
        // this card. In the opposite order a single card would run through all four.
        seen4 |= seen3 & bit;
        seen3 |= seen2 & bit;
        seen2 |= seen1 & bit;
        seen1 |= bit;
    }

    // A nibble of five or more overflows into its top bit once three is added.
    if (std::uint32_t five = (suitCounts + 0x3333u) & 0x8888u) {
        // The marker bit for suit s is 4s + 3, so suit 2 gives 11 / 4 = 2. Seven cards of a suit
        // make 7 + 3 = 10, which still fits the nibble and cannot disturb the next suit.
        std::uint16_t suit = suits[std::countr_zero(five) / 4];
        // Five of one suit among at most seven cards leave no room for quads or a full house.
        if (int top = kStraightTop[suit]) {
            return make(top == 14 ? HandType::RoyalFlush : HandType::StraightFlush, straightRanks(top));
        }
        std::array<int, 5> ranks{};
        takeHighest(suit, ranks, 0, 5);
        return make(HandType::Flush, ranks);
    }

    std::array<int, 5> ranks{};
    if (seen4) {
        int four = highestRank(seen4);
        ranks = {four, four, four, four, 0};
        takeHighest(seen1 & ~static_cast<std::uint32_t>(bitOf(four)), ranks, 4, 1);
        return make(HandType::Four, ranks);
    }
    if (seen3) {
        int three = highestRank(seen3);
        // seen2 also holds ranks seen three times, so a second triple can serve as the pair: 9 9 9
        // 5 5 5 2 is nines full of fives.
        std::uint32_t pairs = seen2 & ~static_cast<std::uint32_t>(bitOf(three));
        if (pairs) {
            int two = highestRank(pairs);
            return make(HandType::FullHouse, {three, three, three, two, two});
        }
    }
    // Tested after the full house and before three of a kind, because 5 6 7 8 9 9 9 must count as
    // a straight.
    if (int top = kStraightTop[seen1]) return make(HandType::Straight, straightRanks(top));
    if (seen3) {
        int three = highestRank(seen3);
        ranks = {three, three, three, 0, 0};
        takeHighest(seen1 & ~static_cast<std::uint32_t>(bitOf(three)), ranks, 3, 2);
        return make(HandType::Three, ranks);
    }
    if (std::popcount(seen2) >= 2) {
        int high = highestRank(seen2);
        // With three pairs the lowest is left in seen1 and competes as the kicker: K K 9 9 4 4 2
        // keeps a 4.
        int low = highestRank(seen2 & ~static_cast<std::uint32_t>(bitOf(high)));
        ranks = {high, high, low, low, 0};
        takeHighest(seen1 & ~static_cast<std::uint32_t>(bitOf(high) | bitOf(low)), ranks, 4, 1);
        return make(HandType::TwoPairs, ranks);
    }
    if (seen2) {
        int pair = highestRank(seen2);
        ranks = {pair, pair, 0, 0, 0};
        takeHighest(seen1 & ~static_cast<std::uint32_t>(bitOf(pair)), ranks, 2, 3);
        return make(HandType::Pair, ranks);
    }
    if (seen1 == 0) return HandValue{};
    takeHighest(seen1, ranks, 0, 5);
    return make(HandType::HighCard, ranks);
}

namespace {

// Up to five cards, plainly: sort the ranks by how often they occur, then by rank.
HandValue evaluateFew(std::span<const CardByte> hand) {
    if (hand.empty()) return HandValue{};
    std::array<int, 15> counts{};
    bool oneSuit = hand.size() == 5;
    for (CardByte card : hand) {
        ++counts[rankOf(card)];
        oneSuit = oneSuit && suitOf(card) == suitOf(hand[0]);
    }
    std::array<int, 5> ranks{};
    int filled = 0;
    // Larger groups come first and higher ranks first within a size, so 5 K K 5 K is listed as K K
    // K 5 5, the order HandValue expects.
    for (int times = 4; times >= 1; --times)
        for (int rank = 14; rank >= 2; --rank)
            if (counts[rank] == times)
                for (int i = 0; i < times; ++i) ranks[filled++] = rank;

    // The first rank belongs to the largest group, so a count of 1 there means all five ranks
    // differ.
    bool distinct = hand.size() == 5 && counts[ranks[0]] == 1;
    int straightTop = 0;
    if (distinct && ranks[0] - ranks[4] == 4) straightTop = ranks[0];
    // Five different ranks starting A 5 can only continue 4 3 2.
    if (distinct && ranks[0] == 14 && ranks[1] == 5) straightTop = 5;
    if (straightTop && oneSuit)
        return make(straightTop == 14 ? HandType::RoyalFlush : HandType::StraightFlush,
                    straightRanks(straightTop));
    int first = counts[ranks[0]];
    // The second group starts right after the first; it is 0 when the hand holds nothing else, as
    // with a lone pair.
    int second = hand.size() > static_cast<std::size_t>(first) ? counts[ranks[first]] : 0;
    if (first == 4) return make(HandType::Four, ranks);
    if (first == 3 && second == 2) return make(HandType::FullHouse, ranks);
    if (oneSuit) return make(HandType::Flush, ranks);
    if (straightTop) return make(HandType::Straight, straightRanks(straightTop));
    if (first == 3) return make(HandType::Three, ranks);
    if (first == 2 && second == 2) return make(HandType::TwoPairs, ranks);
    if (first == 2) return make(HandType::Pair, ranks);
    return make(HandType::HighCard, ranks);
}

}  // namespace

HandValue evaluateBySubsets(std::span<const CardByte> cards) {
    std::array<CardByte, 7> present{};
    std::size_t n = 0;
    // Only the first seven non-zero cards are considered.
    for (CardByte card : cards)
        if (card != 0 && n < present.size()) present[n++] = card;
    if (n <= 5) return evaluateFew(std::span<const CardByte>(present.data(), n));
    HandValue best;
    // Each bit of `pick` selects one card; seven cards give 128 masks, of which 21 have five bits
    // set.
    for (std::uint32_t pick = 0; pick < (1u << n); ++pick) {
        if (std::popcount(pick) != 5) continue;
        std::array<CardByte, 5> five{};
        int k = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (pick & (1u << i)) five[k++] = present[i];
        best = std::max(best, evaluateFew(five));
    }
    return best;
}

BestHand bestHand(std::span<const CardByte> cards) {
    HandValue value = evaluate(cards);
    BestHand best{value.type()};
    HandType type = value.type();
    bool suited = type == HandType::Flush || type == HandType::StraightFlush || type == HandType::RoyalFlush;
    int flushSuit = -1;
    if (suited) {
        std::array<int, 4> perSuit{};
        // Five cards of one suit fix the flush suit; zeros are skipped because they would count
        // towards suit 0.
        for (CardByte card : cards)
            if (card != 0 && ++perSuit[suitOf(card) & 3] >= 5) flushSuit = suitOf(card) & 3;
    }
    // Marks cards already taken, so the two equal ranks of a pair are filled by two different
    // cards.
    std::array<bool, 7> used{};
    for (int slot = 0; slot < 5; ++slot) {
        int rank = value.rank(slot);
        if (rank == 0) break;
        for (std::size_t i = 0; i < cards.size() && i < used.size(); ++i) {
            CardByte card = cards[i];
            if (used[i] || card == 0 || rankOf(card) != rank) continue;
            // The ranks of a flush come from its suit alone, so an equal rank in another suit must
            // not take the slot. Other hands take the first match in input order.
            if (flushSuit >= 0 && (suitOf(card) & 3) != flushSuit) continue;
            used[i] = true;
            best.cards[best.count++] = card;
            break;
        }
    }
    return best;
}

std::string describe(const BestHand& hand) {
    // A pair starting with bytes 0x01 and 0x11 begins "2_1,17"; with no cards the text is just
    // "0_".
    std::string text = std::to_string(static_cast<int>(hand.type)) + "_";
    for (int i = 0; i < hand.count; ++i) {
        if (i) text += ",";
        text += std::to_string(hand.cards[i]);
    }
    return text;
}

}  // namespace cards
