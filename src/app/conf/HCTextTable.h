#pragma once
// A table of texts by key, parsed once from JSON: plain texts, lists of texts and small records.
#include <string>

#include <nlohmann/json.hpp>

class HCTextTable {
public:
    // `name` prefixes the log line of a missing key.
    HCTextTable(std::string name, const char* json);

    // The text under key; a missing key (or one that holds a list or a record) gives "" and one log line.
    const std::string& text(const std::string& key) const;
    bool has(const std::string& key) const { return table_.contains(key); }
    // The entry under key as it is; null when missing.
    const nlohmann::ordered_json& operator[](const std::string& key) const;
    const nlohmann::ordered_json& table() const { return table_; }

protected:
    nlohmann::ordered_json table_;

private:
    std::string name_;
};
