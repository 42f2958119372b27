#pragma once
// The landlord table's page: what its model tells the screen, and the card conversions of the table's
// messages. It knows neither the model nor the view.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class DDZButtons;
class DDZModules;

// What the model tells the table screen (DDZTableScreen implements it over the screen's parts).
class DDZTablePage {
public:
    using Json = nlohmann::ordered_json;
    virtual ~DDZTablePage() = default;

    // The table's parts are built: seats, hand row, buttons, components.
    virtual void loadGameModules() = 0;
    // The seats' state changed: each seat shows what its state says.
    virtual void seatsChanged() = 0;
    // The hand row is built again from these cards (its selection goes).
    virtual void dealPokers(const std::vector<int>& dealOrder, const std::vector<int>& sorted) = 0;
    virtual void updatePokers(const std::vector<int>& cards) = 0;
    // The turn clock for a seat, or hidden when nobody is to act.
    virtual void showClock(const std::optional<std::string>& seat, int seconds) = 0;
    virtual DDZButtons& buttons() = 0;
    virtual DDZModules& modules() = 0;

    // Server card bytes to card numbers (-1 for a byte that names no card), strongest first unless the
    // order is kept; card numbers back to bytes, order kept (a number without a byte is left out).
    virtual std::vector<int> getPokerNumbers(const Json& bytes, bool keepOrder) const;
    virtual std::vector<int> getServerPokerNumbers(const std::vector<int>& numbers) const;
};
