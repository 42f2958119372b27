#pragma once
// Landlord hands written by rank for the tests: "4 9 66 777 8888 xX" is a 4, a 9, a pair of 6s, three 7s,
// four 8s and both jokers (x the small, X the big one); T is the 10. Blanks only separate groups for the
// reader. Repeated ranks take the suits 0, 1, 2, 3 in turn, so every card number is distinct.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ddztest {

inline constexpr std::string_view kRanks = "3456789TJQKA2";

inline std::vector<int> cards(std::string_view text) {
    std::vector<int> numbers;
    std::map<char, int> seen;
    for (char rank : text) {
        if (rank == ' ') continue;
        if (rank == 'x' || rank == 'X') {
            numbers.push_back(rank == 'x' ? 52 : 53);
            continue;
        }
        const auto value = kRanks.find(rank);
        if (value == std::string_view::npos) throw std::invalid_argument(std::string("no rank ") + rank);
        numbers.push_back(seen[rank]++ * 13 + static_cast<int>(value));
    }
    return numbers;
}

// The ranks of card numbers (or card values), in the order given.
inline std::string ranks(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) {
        if (n == 52 || n == 53)
            text += n == 52 ? 'x' : 'X';
        else if (n >= 0 && n < 52)
            text += kRanks[static_cast<std::size_t>(n % 13)];
        else
            text += '?';
    }
    return text;
}

}  // namespace ddztest
