#pragma once
// The player services' text table: the three free-gold rows, relief money, task buttons, nicknames,
// awards and the slot game's Mary prompt. One table for all holders; the free-gold rows' "text" and
// "textString" are filled in place by the service constants and the free-gold list.
#include <string>

#include <nlohmann/json.hpp>

class LocalLanguage {
public:
    LocalLanguage();

    // The text under key; a missing key (or a row record) gives "" and one log line.
    const std::string& text(const std::string& key) const;
    bool has(const std::string& key) const { return table_.contains(key); }
    // The entry under key: a text, or a row record {title, btnText, btnText_dis, text, textString};
    // null when missing.
    const nlohmann::ordered_json& operator[](const std::string& key) const;
    // A free-gold row record ("signIn", "freeGold", "share") to change in place; nullptr when missing.
    nlohmann::ordered_json* record(const std::string& key);
    const nlohmann::ordered_json& table() const { return table_; }

private:
    nlohmann::ordered_json table_;
};
