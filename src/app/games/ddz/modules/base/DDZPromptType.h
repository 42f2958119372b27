#pragma once
// The landlord's hand types and the prompt search's markers. Type -1 is a set of cards that forms no hand;
// the markers lie above every card value, so a cursor holding one never admits a card.
namespace DDZPromptType {

inline constexpr int PokerTypeNone = -1;
inline constexpr int PokerTypeDan = 0;          // single
inline constexpr int PokerTypeDui = 1;          // pair
inline constexpr int PokerTypeSan = 2;          // triple
inline constexpr int PokerTypeSan_Dan = 3;      // triple with one card
inline constexpr int PokerTypeSan_Dui = 4;      // triple with a pair
inline constexpr int PokerTypeStaight = 5;      // straight, 5 to 12 cards
inline constexpr int PokerTypeStaight_Dui = 6;  // 3 to 10 consecutive pairs
inline constexpr int PokerTypeFeiji = 7;        // plane: 2 to 6 consecutive triples
inline constexpr int PokerTypeFeiji_Dan = 8;    // plane with one single per triple
inline constexpr int PokerTypeFeiji_Dui = 9;    // plane with one pair per triple
inline constexpr int PokerTypeBomb_Dan = 10;    // four of a kind with two more cards
inline constexpr int PokerTypeBomb_Dui = 11;    // four of a kind with two pairs
inline constexpr int PokerTypeBomb = 12;        // four of a kind
inline constexpr int PokerTypeRocket = 13;      // both jokers
inline constexpr int TipPokerTypeSi = 101;      // reserved; no search step takes it
inline constexpr int TipPokerTypeRocket = 102;  // the bomb cursor once the rocket has been offered
inline constexpr int TipPokerTypeEnd = 201;     // a search that has run through all its stages

}  // namespace DDZPromptType
