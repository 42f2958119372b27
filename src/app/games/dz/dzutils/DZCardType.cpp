/*
 * Turns hand types into display names and banner keys, and asks the host for the best hand.
 * maxCard sends seven card numbers out and returns a text, typeOf cuts the type from that text,
 * and getCardTypeName looks the type up in a fixed table. Only changeVisible works on the stored
 * picture; the other calls are static and keep no state.
 */
#include "app/games/dz/dzutils/DZCardType.h"

#include <array>
#include <charconv>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/conf/Language.h"
#include "app/utils/HCUtilsCallNative.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMouse.h"

namespace {

struct TypeRow {
    const char* key;
    const char* banner;  // null: none
};

// Types 1 to 10.
constexpr std::array<TypeRow, 10> kTypes{{
    {"cardSingle", nullptr},
    {"cardDouble", nullptr},
    {"cardTwoDouble", nullptr},
    {"cardThree", nullptr},
    {"cardStraight", "shunzi"},
    {"cardFlush", "tonghua"},
    {"cardBoat", "hulu"},
    {"cardFour", "sitiao"},
    {"cardFlushStraight", "tonghuashun"},
    {"cardKingflushStraight", "hjths"},
}};

// Accepts 5, 5.0 and "5" alike. A fraction such as 5.5, a null, a bool or an object gives none.
std::optional<long long> numberOf(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number != static_cast<double>(static_cast<long long>(number))) return std::nullopt;
        return static_cast<long long>(number);
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be digits with at most a leading minus: "5x" stops early, and "+5", " 5"
    // and "" do not parse.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

DZCardType::DZCardType(engine::NodePtr target) : target_(std::move(target)) {
    if (target_) target_->setScale(0);
}

DZCardType::TypeName DZCardType::getCardTypeName(const nlohmann::ordered_json& type) {
    const std::optional<long long> number = numberOf(type);
    if (!number || *number < 1 || *number > static_cast<long long>(kTypes.size())) return {};
    // Types count from 1, so type 5 reads index 4, "cardStraight" with the banner "shunzi".
    const TypeRow& row = kTypes[static_cast<std::size_t>(*number - 1)];
    TypeName named{services().Language().text(row.key), std::nullopt};
    if (row.banner) named.banner = row.banner;
    return named;
}

std::optional<std::string> DZCardType::maxCard(const std::vector<int>& hand, const std::vector<int>& board) {
    if (hand.empty()) return std::nullopt;
    std::vector<host::HostValue> args;
    // The host gets seven numbers in fixed places, two hole cards first, so short lists are filled
    // with 0 and longer ones cut.
    for (std::size_t i = 0; i < 2; ++i) args.emplace_back(i < hand.size() ? hand[i] : 0);
    for (std::size_t i = 0; i < 5; ++i) args.emplace_back(i < board.size() ? board[i] : 0);
    const std::vector<host::HostValue> results = services().HCUtilsCallNative().callHostFunction("getCardAndType", args);
    if (results.empty() || !results.front().is_string()) return std::nullopt;
    return results.front().get<std::string>();
}

int DZCardType::typeOf(const std::string& answer) {
    // Without a "_" find gives npos, and substr then takes the whole answer.
    const std::string head = answer.substr(0, answer.find('_'));
    const std::optional<long long> number = numberOf(nlohmann::ordered_json(head));
    return number && *number >= 0 && *number <= 10 ? static_cast<int>(*number) : 0;
}

void DZCardType::changeVisible(bool flag) {
    const HCPoint at = services().HCUtilsMouse().HCMousePos;
    HCUtilsEffect::showMenu(target_, engine::Vec2(at.x, at.y), flag);
}
