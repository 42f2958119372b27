#pragma once
// Settings by key: booleans, integers and text. An unset key reads false, 0 or ""; values convert
// leniently (a number stored as text reads as a number).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    bool getBool(std::string_view key, bool fallback = false) const;
    std::int64_t getInt(std::string_view key, std::int64_t fallback = 0) const;
    std::string getString(std::string_view key, std::string fallback = {}) const;
    bool has(std::string_view key) const;

    void setBool(std::string_view key, bool value) { put(key, value); }
    void setInt(std::string_view key, std::int64_t value) { put(key, value); }
    void setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }
    void remove(std::string_view key);

protected:
    using Values = std::map<std::string, nlohmann::json, std::less<>>;
    // Called after every change so a backing file can keep up.
    virtual void changed() {}
    Values& values() { return values_; }
    const Values& values() const { return values_; }

private:
    void put(std::string_view key, nlohmann::json value);
    Values values_;
};

// Keeps values for the life of the object only; for tests and headless runs.
class MemoryStore : public KeyValueStore {};

}  // namespace engine
