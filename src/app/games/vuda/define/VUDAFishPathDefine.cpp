/*
 * Turns a path number into a file name and that file into parsed JSON, so a caller gets either a
 * non-empty array or nothing.
 */
#include "app/games/vuda/define/VUDAFishPathDefine.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace VUDAFishPathDefine {

std::string pathFile(int id) {
    if (id < 0 || id >= kPathLimit) return {};
    return "app/games/vuda/define/fish/path/" + std::to_string(id) + ".json";
}

std::optional<nlohmann::json> get2DPathByID(int id) {
    const std::string file = pathFile(id);
    if (file.empty()) {
        HC_LOG(Error) << "vuda: no fish path numbered " << id;
        return std::nullopt;
    }
    const std::string text = engine::FileUtils::instance().getStringFromFile(file);
    // With exceptions off, a syntax error comes back as a discarded value, which the check below
    // rejects together with a wrong shape.
    nlohmann::json path = nlohmann::json::parse(text, nullptr, false);
    if (text.empty() || path.is_discarded() || !path.is_array() || path.empty()) {
        HC_LOG(Error) << "vuda: the fish path " << file << " is missing or no list of points";
        return std::nullopt;
    }
    return path;
}

}  // namespace VUDAFishPathDefine
