/*
 * Answers questions about a fish kind by number: its size and animation row, which kind it is
 * drawn as, which fish sit in its slots, its collision outline and its resource names. Some kinds
 * are groups that share one drawing, so drawnKind folds them first and slotKinds expects that
 * folded number. Lookups outside the known kinds give null, an empty string or an empty list
 * instead of failing. The row table and the outlines are kept in static maps, so what is handed
 * out by reference or pointer stays valid; nothing here loads a resource.
 */
#include "app/games/vuda/define/VUDAFishConfigDefine.h"

#include <cstdio>

#include "app/games/vuda/define/fish/collision/fishcollision.h"

namespace VUDAFishConfigDefine {

// Built on the first call and constant afterwards. Kinds 30 to 38 and 42 to 45 have no row of
// their own; fold them with drawnKind first, so that 35 finds row 29 and 43 finds row 41.
const std::map<int, VUDAFishKind>& CONFIG2D() {
    // Rows with normal = false set just a size and leave the animation fields at their defaults.
    // In the normal rows deadLoop goes with dead: it is true where dead is above 0 and false where
    // dead is 0, as in kinds 20, 21 and 24 to 28.
    static const std::map<int, VUDAFishKind> rows{
        {1,
         {.normal = true,
          .swim = 12,
          .dead = 5,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 24,
          .height = 70}},
        {2,
         {.normal = true,
          .swim = 16,
          .dead = 3,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 24,
          .height = 54}},
        {3,
         {.normal = true,
          .swim = 24,
          .dead = 3,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 48,
          .height = 78}},
        {4,
         {.normal = true,
          .swim = 24,
          .dead = 10,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 62,
          .height = 100}},
        {5,
         {.normal = true,
          .swim = 24,
          .dead = 3,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 45,
          .height = 124}},
        {6,
         {.normal = true,
          .swim = 23,
          .dead = 6,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 72,
          .height = 105}},
        {7,
         {.normal = true,
          .swim = 60,
          .dead = 3,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 58,
          .height = 120}},
        {8,
         {.normal = true,
          .swim = 20,
          .dead = 6,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 74,
          .height = 132}},
        {9,
         {.normal = true,
          .swim = 23,
          .dead = 3,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 146,
          .height = 200}},
        {10,
         {.normal = true,
          .swim = 24,
          .dead = 4,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 70,
          .height = 160}},
        {11,
         {.normal = true,
          .swim = 16,
          .dead = 7,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 145,
          .height = 135}},
        {12,
         {.normal = true,
          .swim = 24,
          .dead = 4,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 84,
          .height = 190}},
        {13,
         {.normal = true,
          .swim = 12,
          .dead = 4,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 164,
          .height = 158}},
        {14,
         {.normal = true,
          .swim = 24,
          .dead = 4,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 88,
          .height = 220}},
        {15,
         {.normal = true,
          .swim = 20,
          .dead = 3,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 97,
          .height = 285}},
        {16,
         {.normal = true,
          .swim = 24,
          .dead = 6,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 260,
          .height = 210}},
        {17,
         {.normal = true,
          .swim = 24,
          .dead = 6,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 140,
          .height = 300}},
        {18,
         {.normal = true,
          .swim = 24,
          .dead = 4,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 140,
          .height = 300}},
        {19,
         {.normal = true,
          .swim = 9,
          .dead = 3,
          .deadLoop = true,
          .speed = 0.3333,
          .width = 304,
          .height = 512}},
        {20,
         {.normal = true,
          .swim = 16,
          .dead = 0,
          .deadLoop = false,
          .speed = 0.3333,
          .width = 260,
          .height = 560}},
        {21,
         {.normal = true,
          .swim = 16,
          .dead = 0,
          .deadLoop = false,
          .speed = 0.3333,
          .width = 260,
          .height = 560}},
        {22, {.normal = false, .width = 380, .height = 380}},
        {23, {.normal = false, .width = 350, .height = 320}},
        {24,
         {.normal = true,
          .swim = 4,
          .dead = 0,
          .deadLoop = false,
          .speed = 0.15,
          .width = 303,
          .height = 250}},
        {25,
         {.normal = true,
          .swim = 4,
          .dead = 0,
          .deadLoop = false,
          .speed = 0.15,
          .width = 310,
          .height = 246}},
        {26,
         {.normal = true,
          .swim = 12,
          .dead = 0,
          .deadLoop = false,
          .speed = 0.15,
          .width = 135,
          .height = 150}},
        {27,
         {.normal = true,
          .swim = 1,
          .dead = 0,
          .deadLoop = false,
          .speed = 0.15,
          .width = 343,
          .height = 64}},
        {28,
         {.normal = true,
          .swim = 5,
          .dead = 0,
          .deadLoop = false,
          .speed = 0.15,
          .width = 170,
          .height = 181}},
        {29, {.normal = false, .width = 214, .height = 211}},
        {39, {.normal = false, .width = 400, .height = 160}},
        {40, {.normal = false, .width = 520, .height = 160}},
        {41, {.normal = false, .width = 24, .height = 70}},
    };
    return rows;
}

// Returns null for a kind without a row, such as 30, so callers must test the result. The pointer
// leads into the static table and need not be copied.
const VUDAFishKind* get2DFishConfig(int kind) {
    const auto found = CONFIG2D().find(kind);
    return found == CONFIG2D().end() ? nullptr : &found->second;
}

bool isKind(int kind) {
    return kind >= kFirstKind && kind <= kLastKind;
}

// A kind without a row counts as not frame-built, the same answer as a row with normal = false.
bool isFrameBuilt(int kind) {
    const VUDAFishKind* row = get2DFishConfig(kind);
    return row && row->normal;
}

// Kinds 29 to 38 share drawing 29 and kinds 41 to 45 share drawing 41; 33 gives 29, while 40 and
// any other number come back unchanged.
int drawnKind(int kind) {
    if (kind >= 29 && kind <= 38) return 29;
    if (kind >= 41 && kind <= 45) return 41;
    return kind;
}

// In the two folded ranges the number itself names the single fish inside, so the passed list is
// ignored: 33 gives {5} and 43 gives {3}. Other kinds keep the list they were given.
std::vector<int> childKinds(int kind, const std::vector<int>& children) {
    if (kind >= 29 && kind <= 38) return {kind - 28};
    if (kind >= 41 && kind <= 45) return {kind - 40};
    return children;
}

// Expects a number already folded by drawnKind; a raw 33 would reach the default and give no
// slots. The result has one entry per slot, the first child leading and the second filling the
// rest in kinds 22 and 23: drawn 23 with {4, 7} gives {4, 7, 7, 7, 7}. Children past the second
// are ignored.
std::vector<int> slotKinds(int drawn, const std::vector<int>& children) {
    // A missing child becomes 0, so the number of slots stays the same however short the list is.
    const int c1 = !children.empty() ? children[0] : 0;
    const int c2 = children.size() > 1 ? children[1] : 0;
    switch (drawn) {
        case 22:
            return {c1, c2, c2, c2};
        case 23:
            return {c1, c2, c2, c2, c2};
        case 29:
            return {c1};
        case 39:
            return {c1, c1, c1};
        case 40:
            return {c1, c1, c1, c1};
        case 41:
            return {c1};
        default:
            return {};
    }
}

// Differs from drawnKind just for 41 to 45, where the fish inside supplies the body: 43 gives 3,
// but 33 still gives 29.
int bodyKind(int kind) {
    return drawnKind(kind) == 41 ? kind - 40 : drawnKind(kind);
}

// The outline is worked out once per kind, and the unnamed second argument has no influence on it.
// References stay valid while the cache grows, because std::map does not move its entries. The
// cache has no lock, so calls must not overlap on different threads.
const std::vector<VUDAPoint>& get2DFishCollision(int kind, std::optional<VUDAPoint>) {
    static std::map<int, std::vector<VUDAPoint>> collisions;
    if (const auto cached = collisions.find(kind); cached != collisions.end()) return cached->second;
    std::vector<VUDAPoint> points;
    if (isKind(kind)) {
        const auto& table = fishcollision::table();
        const auto found = table.find("vuda_fish_" + std::to_string(kind) + "_01");
        if (found != table.end() && !found->second.empty()) {
            // Just the first body of the entry is used, even if it lists more.
            const std::vector<double>& shape = found->second.front().shape;
            // The shape is a flat list of x, y pairs. Testing i + 1 drops an odd last number, so
            // five values give two points, and also copes with an empty list without unsigned
            // wrap-around.
            for (std::size_t i = 0; i + 1 < shape.size(); i += 2)
                points.push_back({shape[i], shape[i + 1]});
        }
    }
    // An empty outline is cached too, so a kind without collision data is not looked up again.
    return collisions.emplace(kind, std::move(points)).first->second;
}

namespace {

// Builds names such as vuda_fish_7_d_03.png from kind 7, part "_d" and n 3. Frames count from 1
// and the limit of 99 keeps the number at two digits; anything outside gives an empty string,
// which callers must expect.
std::string frameName(int kind, const char* part, int n) {
    if (!isKind(kind) || n < 1 || n > 99) return {};
    char name[40];
    std::snprintf(name, sizeof name, "vuda_fish_%d%s_%02d.png", kind, part, n);
    return name;
}

}  // namespace

std::string sheetOf(int kind) {
    return isKind(kind) ? "Games/VUDA/Source/Image/Fish/" + std::to_string(kind) + ".plist" : std::string();
}

std::string swimFrame(int kind, int n) {
    return frameName(kind, "", n);
}

// The row's dead count is not consulted: kind 20, with dead = 0, still gets a name, so the caller
// must keep n within the row.
std::string deadFrame(int kind, int n) {
    return frameName(kind, "_d", n);
}

// The kind is used as given, without drawnKind folding.
std::string prefabOf(int kind) {
    return isKind(kind) ? "Games/VUDA/Source/Prefab/Fish/VUDA_Fish_" + std::to_string(kind) : std::string();
}

// Lists the sheets in rising kind order, skipping the rows with normal = false (22, 23, 29 and 39
// to 41), which are not built from frames.
std::vector<std::string> frameSheets() {
    std::vector<std::string> sheets;
    for (const auto& [kind, row] : CONFIG2D()) {
        if (row.normal) sheets.push_back(sheetOf(kind));
    }
    return sheets;
}

}  // namespace VUDAFishConfigDefine
