/*
 * Loads numbered JSON point files and reduces each to a distance and a point count. Both public
 * queries go through read(), which opens a path's file on the first request and answers later ones
 * from the read_ map, so a change to a file on disk goes unseen by an object that has read it.
 */
#include "servers/games/vuda/FishPaths.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace servers::fish {

std::string defaultPathFolder() {
    if (const char* folder = std::getenv("HALL_FISH_PATHS"); folder && *folder) return folder;
#ifdef HC_FISH_PATH_DIR
    return HC_FISH_PATH_DIR;
#else
    return {};
#endif
}

std::optional<double> FishPaths::distance(int path) {
    const std::optional<Read>& known = read(path);
    return known ? std::optional<double>(known->distance) : std::nullopt;
}

std::optional<std::size_t> FishPaths::pointCount(int path) {
    const std::optional<Read>& known = read(path);
    return known ? std::optional<std::size_t>(known->points) : std::nullopt;
}

const std::optional<FishPaths::Read>& FishPaths::read(int path) {
    static const std::optional<Read> none;
    if (path < 0 || path >= kPathCount || folder_.empty()) return none;
    // Failed reads are kept too, as empty entries, so a missing or malformed file is not tried
    // again.
    if (const auto known = read_.find(path); known != read_.end()) return known->second;
    std::optional<Read> result;
    std::ifstream file(folder_ + "/" + std::to_string(path) + ".json");
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions off, bad or empty text gives a discarded value, which is not an array and
    // leaves result empty.
    const nlohmann::json points = nlohmann::json::parse(text.str(), nullptr, false);
    if (points.is_array() && !points.empty()) {
        double d = 0;
        bool ok = true;
        for (const nlohmann::json& p : points) {
            if (!p.is_object() || !p.contains("X") || !p.contains("Y") || !p["X"].is_number() ||
                !p["Y"].is_number()) {
                ok = false;
                break;
            }
            // Measured from points[0], not from the previous point: (0,0), (3,4), (6,8) give 0 + 5
            // + 10 = 15.
            d += std::hypot(p["X"].get<double>() - points[0]["X"].get<double>(),
                            p["Y"].get<double>() - points[0]["Y"].get<double>());
        }
        if (ok) result = Read{d, points.size()};
    }
    return read_[path] = result;
}

}  // namespace servers::fish
