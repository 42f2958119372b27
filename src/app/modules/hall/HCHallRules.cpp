/*
 * Turns server replies, stored settings and feature switches into plain answers about what the
 * hall shows, opens or asks for. The functions touch no node and write no store: callers pass in
 * the reply, the stored texts and the time, and act on the result themselves. Odd input gives a
 * default answer instead of an error: a reply that is no object leaves the red dots on, and an
 * unreadable stored time counts as none.
 */
#include "app/modules/hall/HCHallRules.h"

#include <cerrno>
#include <cstdlib>

#include "app/HCGlobals.h"

namespace HCHallRules {
namespace {

// The servers say "nothing to do" with false or the text "false".
bool saysFalse(const nlohmann::ordered_json& reply, const char* field) {
    if (!reply.is_object()) return false;
    auto it = reply.find(field);
    if (it == reply.end()) return false;
    return (it->is_boolean() && !it->get<bool>()) || (it->is_string() && it->get<std::string>() == "false");
}

std::optional<std::time_t> storedSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtoll reports overflow through errno and does not clear it, so a value left by an earlier
    // call would look like a failure here.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
    return static_cast<std::time_t>(value);
}

}  // namespace

RedDots redDots(const nlohmann::ordered_json& reply, const std::string& signInKey) {
    RedDots dots;
    dots.task = !saysFalse(reply, "Task");
    // The dot goes out only when both agree: Share "false" with an empty signInKey still shows it.
    dots.freeGold = !(saysFalse(reply, "Share") && signInKey == "true");
    return dots;
}

const std::vector<std::pair<std::string, std::string>>& switchedButtons() {
    static const std::vector<std::pair<std::string, std::string>> buttons{
        {"Hall_BRNN", HCBRNN},
        {"Hall_DZPK", HCDZ},
        {"Hall_SHZ", HCSHZ},
        {"Hall_VUDA", HCJJBY},
        {"Hall_Task_Btn", HCTask},
        {"Hall_FreeGold", HCShare},
        {"Hall_RankList_Btn", HCRanklist},
        {"Hall_Set_Btn", HCSetting},
        {"Hall_KeFu_Btn", HCService},
        {"Hall_ShopCity_Btn", HCShop},
    };
    return buttons;
}

bool switchOn(const FeatureSwitchTable& switches, const std::string& key) {
    auto it = switches.find(key);
    return it == switches.end() || it->second;
}

Footprints footprints(const std::array<HCMostPlayed, 2>& mostPlayed, const FeatureSwitchTable& switches) {
    Footprints shown;
    for (std::size_t i = 0; i < mostPlayed.size(); ++i) {
        const HCMostPlayed& game = mostPlayed[i];
        if (game.id != 0 && switchOn(switches, game.name))
            shown.image[i] = "Hall/Source/Image/Hall_smail" + game.name + "_sp.png";
    }
    // Goes by the ids, not the pictures: a played game whose switch is off gets no picture, yet
    // the text stays hidden too.
    shown.footTextShown = mostPlayed[0].id == 0 && mostPlayed[1].id == 0;
    return shown;
}

std::array<int, 3> localDate(std::time_t time) {
    std::tm parts{};
    localtime_r(&time, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

SignInCheck signInCheck(std::time_t now, const std::string& storedUserId, const std::string& userId,
                        const std::string& storedTime) {
    SignInCheck check;
    check.otherPlayer = !storedUserId.empty() && storedUserId != userId;
    const std::optional<std::time_t> last = check.otherPlayer ? std::nullopt : storedSeconds(storedTime);
    // Compares calendar days, not elapsed hours: 23:59 and 00:01 two minutes later ask, 00:01 and
    // 23:59 of one day do not.
    check.ask = !last || localDate(*last) != localDate(now);
    return check;
}

std::optional<std::string> bannerUrl(const std::string& websrc, const std::string& spreadid,
                                     const std::string& webApiBase) {
    std::string address = websrc;
    // "/a?x=1" becomes the base followed by "/a?x=1&spreadid=" and the id; an address starting
    // with "//" is left alone and then fails the scheme test below.
    if (websrc.starts_with("/") && !websrc.starts_with("//")) address = webApiBase + websrc;
    if (!address.starts_with("http://") && !address.starts_with("https://")) return std::nullopt;
    const char* glue = address.find('?') == std::string::npos ? "?spreadid=" : "&spreadid=";
    return address + glue + spreadid;
}

}  // namespace HCHallRules
