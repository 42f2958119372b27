#pragma once
// The hold'em hand types: their names and the banner of the strong ones, the type of the user's best
// hand as the host's evaluator finds it, and the hand-ranking picture that opens from its button.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"

class DZCardType {
public:
    struct TypeName {
        std::string name;                 // "" for no type
        std::optional<std::string> banner;  // the key of the banner timeline "dzpk_<key>", types 5-10
        bool operator==(const TypeName&) const = default;
    };

    // Keeps the ranking picture and hides it (scale 0).
    explicit DZCardType(engine::NodePtr target);

    // The type as a number or a numeric text; anything else names no type.
    static TypeName getCardTypeName(const nlohmann::ordered_json& type);
    // The host's answer for the two hole cards and up to five board cards (missing places count as 0);
    // none without hole cards.
    static std::optional<std::string> maxCard(const std::vector<int>& hand, const std::vector<int>& board);
    // The hand type of such an answer: the number before the first "_", else 0.
    static int typeOf(const std::string& answer);

    // Opens the ranking picture at the place of the button just pressed, or closes it when it shows.
    void changeVisible(bool flag);

    const engine::NodePtr& target() const { return target_; }

private:
    engine::NodePtr target_;
};
