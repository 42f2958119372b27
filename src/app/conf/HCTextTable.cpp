/*
 * Parses a JSON text once, then serves lookups by reference into the parsed table.
 */
#include "app/conf/HCTextTable.h"

#include "engine/base/Log.h"

// Malformed JSON makes parse() throw, so no half-built table can exist.
HCTextTable::HCTextTable(std::string name, const char* json)
    : table_(nlohmann::ordered_json::parse(json)), name_(std::move(name)) {}

const std::string& HCTextTable::text(const std::string& key) const {
    static const std::string empty;
    const auto found = table_.find(key);
    if (found == table_.end() || !found->is_string()) {
        HC_LOG(Warn) << name_ << ": no text for " << key;
        return empty;
    }
    return found->get_ref<const std::string&>();
}

const nlohmann::ordered_json& HCTextTable::operator[](const std::string& key) const {
    // Returned by reference, so it has to outlive the call.
    static const nlohmann::ordered_json missing;
    const auto found = table_.find(key);
    return found == table_.end() ? missing : *found;
}
