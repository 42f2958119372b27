#pragma once
// The fish paths the client swims its fish on (the build writes them, tools/anim/gen_vuda_paths.py): the
// table reads each path's distance to know when a fish has left the screen.
#include <map>
#include <optional>
#include <string>

namespace servers::fish {

inline constexpr int kPathCount = 197;

// The build's path folder, or HALL_FISH_PATHS when it is set.
std::string defaultPathFolder();

// Path distances, read once a path number: the sum of the distances from the first point to every later
// one, as the client times its fish. None for a number outside 0-196 or a file that cannot be read.
class FishPaths {
public:
    explicit FishPaths(std::string folder) : folder_(std::move(folder)) {}
    std::optional<double> distance(int path);
    // The path's number of points (2: a straight line); none as for distance.
    std::optional<std::size_t> pointCount(int path);

private:
    struct Read {
        double distance = 0;
        std::size_t points = 0;
    };
    const std::optional<Read>& read(int path);

    std::string folder_;
    std::map<int, std::optional<Read>> read_;
};

}  // namespace servers::fish
