#pragma once
// The shared text table: game and room names, hold'em words, amount units, errors, tips, the hall
// guide's lines and the bull game's texts. Built once; its texts never change.
#include <string>

#include <nlohmann/json.hpp>

class Language {
public:
    Language();

    // The text under key; a missing key (or one that holds a list) gives "" and one log line.
    const std::string& text(const std::string& key) const;
    bool has(const std::string& key) const { return table_.contains(key); }
    // The entry under key as it is (a text or a list of texts); null when missing.
    const nlohmann::ordered_json& operator[](const std::string& key) const;
    const nlohmann::ordered_json& table() const { return table_; }

private:
    nlohmann::ordered_json table_;
};
