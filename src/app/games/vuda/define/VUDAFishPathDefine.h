#pragma once
// The single fish's paths: one JSON file a path number, "app/games/vuda/define/fish/path/<n>.json", an
// array of points {"X": x, "Y": y} in the fish layer (origin bottom-left). Written by the build's path
// generator (tools/anim/gen_vuda_paths.py); the stand-in fishing table reads the same files.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace VUDAFishPathDefine {

// Path numbers are whole numbers 0 <= n < 10000; nothing else names a file.
inline constexpr int kPathLimit = 10000;

// The file of a path number, "" for a number out of range.
std::string pathFile(int id);
// The parsed file: its array of points; none (logged) for a number out of range or a file that is missing,
// empty or no JSON array.
std::optional<nlohmann::json> get2DPathByID(int id);

}  // namespace VUDAFishPathDefine
