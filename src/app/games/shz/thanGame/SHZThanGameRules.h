#pragma once
// The dice double-up's rules as plain functions: the outcome of two dice, which reply may be used, what
// the screen plays for a throw (the dealer's mood, the gold flash) and how the history strip of the last
// twelve outcomes moves. The amounts are the server's.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SHZThanGameRules {

inline constexpr int kSmall = 0;
inline constexpr int kDraw = 1;
inline constexpr int kBig = 2;
inline constexpr std::size_t kHistory = 12;

// 0 small (a sum below 7), 1 draw (7), 2 big (above 7).
int outcomeOf(int left, int right);

struct DiceReply {
    int left = 0;
    int right = 0;
    std::int64_t win = 0;  // clamped to 0 or more
    bool operator==(const DiceReply&) const = default;
};
// A reply's dice and win; none when a die lies outside 1-6.
std::optional<DiceReply> diceReply(int left, int right, std::int64_t win);

struct Mood {
    std::string prefix;
    int frames = 0;
    double seconds = 0.1;
    float y = 0;
    bool forever = false;
    bool operator==(const Mood&) const = default;
};
// The dealer's animation after a throw: angry when a draw call won, crying when small or big won, happy
// (for ever) when the call lost.
Mood moodAfter(int call, int outcome);
Mood shake();
Mood idle();

struct Flash {
    std::string sprite;  // the area's gold flash node
    std::string prefix;  // its frames
    int frames = 0;
    bool operator==(const Flash&) const = default;
};
// The gold flash of a won call: the middle for a draw; the left or right area for small or big, 17
// frames for a pair, else 10.
Flash flashOf(int call, int left, int right);

// The history after a throw: the outcome added, the oldest dropped beyond twelve.
std::vector<int> notesAfter(std::vector<int> notes, int outcome);
// The x of plate i (from 1) in the strip.
float plateX(std::size_t i);
// The plate's image for an outcome: "shz_Second_jiluXiao", "He" or "Da" with "Normal" or "Flash".
std::string plateImage(int outcome, bool flash);
// Where the result marker goes over the winning area, and where the stake's coin lies for a call.
float markerX(int outcome);
float coinX(int call);

}  // namespace SHZThanGameRules
