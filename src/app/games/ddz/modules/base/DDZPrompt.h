#pragma once
// The landlord's hand rules and one player's prompt.
//
// The statics order cards strongest first and classify a set of cards into a hand type (DDZPromptType)
// with the main value that decides between two plays of one type. The object knows one hand and the
// play to beat: it judges whether a selection may be played now, and offers one answer per `tip`, running
// through every answer in a fixed order (same shape, split groups, bombs, the rocket) and then starting
// again.
//
// A position is the index of a card in the hand sorted strongest first, from 1 (the strongest card) to
// the hand's size, so a higher value has a smaller position.
#include <map>
#include <vector>

#include "app/games/ddz/modules/base/DDZPromptType.h"

// A hand type and its main value; type -1 (main -1) for cards that form no hand.
struct DDZPokersType {
    int type = DDZPromptType::PokerTypeNone;
    int mainValue = -1;
    bool operator==(const DDZPokersType&) const = default;
};

// Whether cards form a hand (or may be played now), with its type and main value; (false, -1, -1) if not.
struct DDZJudgement {
    bool ok = false;
    int type = DDZPromptType::PokerTypeNone;
    int mainValue = -1;
    bool operator==(const DDZJudgement&) const = default;
};

class DDZPrompt {
public:
    // value -> the positions of the cards of that value, ascending by value.
    using PositionMap = std::map<int, std::vector<int>>;

    // --- hand rules, without an object
    // True when a stands before b strongest first: big joker, small joker, the "2"s, the As ... the 3s.
    // Serves card numbers and card values alike; cards of one value stand by falling card number.
    static bool sortPokers(int a, int b);
    static void sortPokers(std::vector<int>& cards);
    // The cards' values, sorted strongest first.
    static std::vector<int> getPokerValues(const std::vector<int>& cards);
    // Sorts cards in place strongest first (callers rely on it) and classifies them.
    static DDZPokersType getPokersType(std::vector<int>& cards);
    static DDZJudgement judgePokers(std::vector<int>& cards);
    struct MainAndRest {
        std::vector<int> main;  // the entries whose value occurs three or more times, in list order
        std::vector<int> rest;  // the others, in list order
    };
    static MainAndRest getPlayMainCard(const std::vector<int>& values);
    // On a sorted list the highest value held three or more times; -1 when none is.
    static int getMainMaxValue(const std::vector<int>& values);
    // Shape tests on values sorted strongest first.
    static bool isStraight(const std::vector<int>& c);
    static bool isStraightDouble(const std::vector<int>& c);
    static bool isPlane(const std::vector<int>& c);
    static bool isPlaneSingle(const std::vector<int>& c);
    static bool isPlaneDouble(const std::vector<int>& c);
    static bool isBombDan(const std::vector<int>& c);
    static bool isBombDouble(const std::vector<int>& c);

    // --- one hand and the play to beat
    // The hand's card numbers, sorted strongest first; call it after every change of the hand. The object
    // keeps its own copy and leaves the play to beat and the search as they are.
    void init(const std::vector<int>& cards);
    // The play of another seat (card numbers or card values) and its type become the play to beat; the
    // search starts afresh.
    void loadPlayPoker(std::vector<int> cards, int type);
    // Forgets the play to beat (a free lead) and resets the cursors; the type and main values stay.
    void tipClear();
    // The card numbers of the next answer, in the order found; empty when there is none.
    std::vector<int> tip();
    // True when any answer exists; the search then stands as freshly loaded.
    bool haveBigPoker();
    // Whether the selection may be played now; sorts it in place strongest first.
    DDZJudgement judgeUserPokers(std::vector<int>& selected);
    // How many cards of that value the hand holds.
    int getPokerValueCount(int value) const;

    // --- the steps of the search
    void addToUserPokerTypeDict(int value, const std::vector<int>& positions);
    void loadMainPokerValue(const std::vector<int>& values);
    bool doTip();
    bool cardTip(int type, int n);
    bool sanDeputyTip(int n);
    bool staightTip(int n);
    bool planeDeputyTip(int n);
    bool bombTip(int start);
    bool deputyCardTip(int n);
    bool seachCard(const PositionMap& map, int n, bool deputy = false);
    bool seachBomb();
    bool seachStaight(int n);

private:
    int handSize() const { return static_cast<int>(pokerValues.size()); }
    bool inAnswer(int position) const;
    void addToAnswer(const std::vector<int>& positions, int n);
    void resetCursor() { promptMainIndex = handSize() + 1; }
    // At the end of the stages: starts again from the first stage when the previous call found an answer.
    bool startOver(int firstStage, int bombStart, bool& startedOver);

    std::vector<int> pokerNumbers;
    std::vector<int> pokerValues;
    PositionMap danMap, duiMap, sanMap, bombMap;
    std::vector<int> rockMap;  // small joker's and big joker's positions when the hand holds both
    PositionMap staighMap;     // every value held
    std::vector<int> showPokerValue;
    int showType = DDZPromptType::PokerTypeNone;
    int mainMin = -1, mainMax = -1, mainLen = -1;
    std::vector<int> promptPoker;
    int promptMainType = -1;
    int promptMainIndex = -1;
    int promptDeputyType = -1;
    int promptBombValue = -1;
    bool promptBig = false;
};
