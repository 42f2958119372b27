#include "engine/store/KeyValueStore.h"

#include <charconv>

namespace engine {
namespace {

const nlohmann::json* find(const std::map<std::string, nlohmann::json, std::less<>>& values,
                           std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

}  // namespace

bool KeyValueStore::has(std::string_view key) const {
    return find(values_, key) != nullptr;
}

bool KeyValueStore::getBool(std::string_view key, bool fallback) const {
    const auto* v = find(values_, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        return s == "true" || s == "1" || s == "yes";
    }
    return fallback;
}

std::int64_t KeyValueStore::getInt(std::string_view key, std::int64_t fallback) const {
    const auto* v = find(values_, key);
    if (!v) return fallback;
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float()) return static_cast<std::int64_t>(v->get<double>());
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        std::int64_t n = 0;
        const char* begin = s.data();
        if (!s.empty() && s.front() == '+') ++begin;
        auto [end, ec] = std::from_chars(begin, s.data() + s.size(), n);
        if (ec == std::errc() && end != begin) return n;
    }
    return fallback;
}

std::string KeyValueStore::getString(std::string_view key, std::string fallback) const {
    const auto* v = find(values_, key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
    if (v->is_number()) return v->dump();
    return fallback;
}

void KeyValueStore::put(std::string_view key, nlohmann::json value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    changed();
}

void KeyValueStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed();
}

}  // namespace engine
