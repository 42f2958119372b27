/*
 * Turns a JSON array of price items into a table in one constructor, which the built-in table and
 * a table from a file both go through, so both meet the same checks. It keeps two forms: the JSON
 * unchanged for the shops, and a vector of id, price and coins that the lookups scan. A bad item
 * throws out of the constructor, so no half-read table exists.
 */
#include "servers/PriceTable.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace servers {
namespace {

// A member given as a number or as numeric text.
std::int64_t wholeNumber(const nlohmann::json& item, const char* key) {
    const auto it = item.find(key);
    if (it == item.end()) throw std::runtime_error(std::string("price item without ") + key);
    if (it->is_number_integer()) return it->get<std::int64_t>();
    // Text that does not start with a number, or is out of range, makes std::stoll throw its own
    // exception types; fromFile catches those as well.
    if (it->is_string()) return std::stoll(it->get<std::string>());
    throw std::runtime_error(std::string("price item member ") + key + " is not a whole number");
}

nlohmann::json builtInItems() {
    using nlohmann::json;
    return json::array({
        {{"id", 1}, {"pri", 6}, {"icon", 1}, {"num", 60000}, {"name", 0}, {"add", 0}},
        {{"id", 2}, {"pri", 30}, {"icon", 2}, {"num", 330000}, {"name", "热卖"}, {"add", 0.1}},
        {{"id", 3}, {"pri", 68}, {"icon", 3}, {"num", 780000}, {"name", 0}, {"add", 0.15}},
        {{"id", 4}, {"pri", 128}, {"icon", 4}, {"num", 1500000}, {"name", "超值"}, {"add", 0.17}},
        {{"id", 5}, {"pri", 328}, {"icon", 5}, {"num", 3900000}, {"name", 0}, {"add", 0.19}},
        {{"id", 6}, {"pri", 648}, {"icon", 6}, {"num", 7800000}, {"name", "至尊"}, {"add", 0.2}},
    });
}

}  // namespace

PriceTable::PriceTable() : PriceTable(builtInItems()) {}

PriceTable::PriceTable(nlohmann::json items) : json_(std::move(items)) {
    if (!json_.is_array()) throw std::runtime_error("a price table is a JSON array");
    // Reads json_, because items has been moved from by now. Only id, pri and num are taken:
    // built-in item 2 becomes id 2, price 30, coins 330000.
    for (const auto& item : json_) {
        items_.push_back(
            {static_cast<int>(wholeNumber(item, "id")), wholeNumber(item, "pri"), wholeNumber(item, "num")});
    }
}

PriceTable PriceTable::fromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open the price table " + file.string());
    try {
        return PriceTable(nlohmann::json::parse(in));
    } catch (const std::exception& e) {
        // Covers parse errors and bad items alike, and adds the file's name to either.
        throw std::runtime_error("cannot read the price table " + file.string() + ": " + e.what());
    }
}

std::optional<PriceItem> PriceTable::byId(int id) const {
    for (const auto& item : items_) {
        if (item.id == id) return item;
    }
    return std::nullopt;
}

// The first match in array order wins if two items share a price.
std::optional<PriceItem> PriceTable::byPrice(std::int64_t price) const {
    for (const auto& item : items_) {
        if (item.price == price) return item;
    }
    return std::nullopt;
}

}  // namespace servers
