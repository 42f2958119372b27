/*
 * Checks seven script values one place at a time, then hands the filled array to the card
 * evaluator. Any refusal logs its reason and returns an empty list. Registration puts the function
 * into the table that callers search by name.
 */
#include "host/HandTypeFunction.h"

#include <array>

#include "cards/HandEvaluator.h"
#include "engine/base/Log.h"

namespace host {

std::vector<HostValue> handTypeOf(const std::vector<HostValue>& args) {
    constexpr std::size_t kPlaces = 7;
    if (args.size() != kPlaces) {
        HC_LOG(Warn) << kHandTypeFunction << ": " << args.size() << " arguments, seven wanted";
        return {};
    }
    std::array<cards::CardByte, kPlaces> hand{};
    for (std::size_t i = 0; i < kPlaces; ++i) {
        const HostValue& arg = args[i];
        // A value that is not an integer becomes -1, so the range test below refuses it too.
        std::int64_t value = arg.is_number_integer() ? arg.get<std::int64_t>() : -1;
        if (value < 0 || value > 255 || (value != 0 && !cards::isCard(static_cast<cards::CardByte>(value)))) {
            HC_LOG(Warn) << kHandTypeFunction << ": place " << i + 1 << " holds no card (" << arg.dump() << ")";
            return {};
        }
        hand[i] = static_cast<cards::CardByte>(value);
        for (std::size_t j = 0; j < i; ++j) {
            // Zero is exempt because several places may be undealt at once.
            if (hand[i] != 0 && hand[j] == hand[i]) {
                HC_LOG(Warn) << kHandTypeFunction << ": card " << value << " given twice";
                return {};
            }
        }
    }
    return {HostValue(cards::describe(cards::bestHand(hand)))};
}

void registerStandardFunctions(HostFunctions& functions) {
    functions.registerFunction(kHandTypeFunction, handTypeOf);
}

}  // namespace host
