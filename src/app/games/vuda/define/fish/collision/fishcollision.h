#pragma once
// The hit outlines of the fish kinds, keyed "vuda_fish_<kind>_01": a list of fixtures, each with its
// outline as a flat list x1, y1, x2, y2, ... in design pixels from the picture's centre, head up, clockwise.
#include <map>
#include <string>
#include <vector>

struct VUDAFishFixture {
    std::vector<double> shape;
};

namespace fishcollision {

const std::map<std::string, std::vector<VUDAFishFixture>>& table();

}  // namespace fishcollision
