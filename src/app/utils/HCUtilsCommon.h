#pragma once
// Text and table helpers, the login screens' phone-number and password rules, the two most-played
// games and the launch counter.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

// The device settings the utilities read and write. The engine's key-value store plugs in behind it
// (HCSettingsAdapter); tests give a map.
class HCSettingsStore {
public:
    virtual ~HCSettingsStore() = default;
    virtual std::string getString(const std::string& key) const = 0;  // "" when never written
    virtual std::int64_t getInt(const std::string& key) const = 0;    // 0 when never written
    virtual void setInt(const std::string& key, std::int64_t value) = 0;
};

// Any store with getString, getInt and setInt of those shapes.
template <class Store>
class HCSettingsAdapter : public HCSettingsStore {
public:
    explicit HCSettingsAdapter(std::shared_ptr<Store> store) : store_(std::move(store)) {}
    std::string getString(const std::string& key) const override { return store_->getString(key); }
    std::int64_t getInt(const std::string& key) const override { return store_->getInt(key); }
    void setInt(const std::string& key, std::int64_t value) override { store_->setInt(key, value); }

private:
    std::shared_ptr<Store> store_;
};

// A plain container, so that a JSON table always takes the JSON overloads below.
template <class T>
concept HCPlainTable = !std::is_same_v<std::remove_cvref_t<T>, nlohmann::ordered_json> &&
                       !std::is_same_v<std::remove_cvref_t<T>, nlohmann::json>;

// A game and the milliseconds played in it.
struct HCMostPlayed {
    std::int64_t id = 0;
    std::string name;
    bool operator==(const HCMostPlayed&) const = default;
};

class HCUtilsCommon {
public:
    explicit HCUtilsCommon(std::shared_ptr<HCSettingsStore> settings);

    // The non-empty pieces between separators; every character of `separators` separates.
    static std::vector<std::string> strSplit(std::string_view text, std::string_view separators = ",");
    static bool strStartWith(std::string_view text, std::string_view prefix) {
        return text.starts_with(prefix);
    }

    // Exactly 11 characters, all digits 0-9.
    static bool isPhoneNum(std::string_view text);
    // 6 to 18 characters, each an ASCII letter or digit.
    static bool judgePassWord(std::string_view text);

    // The two games played longest, from the play-time settings of "brnn", "shz", "texas" and "by";
    // equal times keep that order. A game never played has id 0.
    std::array<HCMostPlayed, 2> getTopTwoGame() const;
    // The launch count: 0 on the first launch (1 is stored), then 2, 3, 4 ... A count that cannot grow
    // any more stays where it is.
    std::int64_t getStartTimes();

    // A stored play time in milliseconds: "" or a text that spells no number is 0; a fraction is cut, a
    // negative time is 0 and a time too large for a whole number is the largest one.
    static std::int64_t playTimeMs(std::string_view text);
    // Two play times added without overflow.
    static std::int64_t addPlayTime(std::int64_t a, std::int64_t b);

    // Tables as the data tables and records hold them: an object's keys are its member names, an
    // array's keys its places 1..n.
    static std::size_t tableCount(const nlohmann::ordered_json& table);
    static nlohmann::ordered_json tableKeys(const nlohmann::ordered_json& table);
    static nlohmann::ordered_json tabSortKeys(const nlohmann::ordered_json& table);
    static bool tabContainsKey(const nlohmann::ordered_json& table, const nlohmann::ordered_json& key);
    static bool tabContainsValue(const nlohmann::ordered_json& table, const nlohmann::ordered_json& value);
    // Removes the first element equal to value; the ones behind it move up.
    static void tabRemoveValue(nlohmann::ordered_json& list, const nlohmann::ordered_json& value);

    // The same for plain containers: maps by key, sequences by value.
    template <HCPlainTable Map>
    static std::vector<typename Map::key_type> tabSortKeys(const Map& table) {
        std::vector<typename Map::key_type> keys;
        for (const auto& entry : table)
            keys.push_back(entry.first);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    template <HCPlainTable Map, class Key>
    static bool tabContainsKey(const Map& table, const Key& key) {
        return table.find(key) != table.end();
    }
    template <HCPlainTable Sequence, class Value>
    static bool tabContainsValue(const Sequence& list, const Value& value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    }
    template <class T, class Value>
    static void tabRemoveValue(std::vector<T>& list, const Value& value) {
        auto found = std::find(list.begin(), list.end(), value);
        if (found != list.end()) list.erase(found);
    }

private:
    std::shared_ptr<HCSettingsStore> settings_;
};
