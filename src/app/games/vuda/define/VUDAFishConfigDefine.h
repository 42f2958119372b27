#pragma once
// The fish kinds: how each kind is drawn (from numbered frames of its own sheet, or from its prefab), the
// kind that is drawn for a server kind and the child fish it carries, and the hit outline of each kind.
// Kinds are 1-45 as the server sends them; 30-38 are drawn as 29 and 42-45 as 41, each with one child.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/games/vuda/VUDARules.h"

struct VUDAFishKind {
    bool normal = false;  // built from numbered frames; else from its prefab
    int swim = 0;         // swim frames
    int dead = 0;         // dead frames
    bool deadLoop = false;
    double speed = 0;  // timeline speed: 60 x speed frames a second
    int width = 0;     // the picture, head up
    int height = 0;
};

namespace VUDAFishConfigDefine {

inline constexpr int kFirstKind = 1;
inline constexpr int kLastKind = 45;

// The kind table: kinds 1-29 and 39-41.
const std::map<int, VUDAFishKind>& CONFIG2D();
// The row of a kind, or null for a kind without one.
const VUDAFishKind* get2DFishConfig(int kind);
// A kind the server may send (1-45).
bool isKind(int kind);
// Built from numbered frames.
bool isFrameBuilt(int kind);

// The kind that is drawn for a server kind (29 for 29-38, 41 for 41-45), and the child kinds it carries:
// the one its kind implies for 29-38 and 41-45, else the list the fish came with.
int drawnKind(int kind);
std::vector<int> childKinds(int kind, const std::vector<int>& children);
// The kind put into each slot of a drawn kind, in slot order ("Node_1" first); an entry beyond the child
// list is 0 (the slot keeps its backing image alone).
std::vector<int> slotKinds(int drawn, const std::vector<int>& children);
// The kind whose outline and dead loop a fish takes: the drawn kind, the child kind for 41-45.
int bodyKind(int kind);

// The outline of a kind, in table order; the size does not change it. Cached for the process: the same
// list on every call. Empty for a kind without one.
const std::vector<VUDAPoint>& get2DFishCollision(int kind, std::optional<VUDAPoint> size = std::nullopt);

// Names, formed from a checked kind only ("" outside 1-45).
std::string sheetOf(int kind);
std::string swimFrame(int kind, int n);
std::string deadFrame(int kind, int n);
std::string prefabOf(int kind);
// The sheets of every frame-built kind, which the fishing scene loads.
std::vector<std::string> frameSheets();

}  // namespace VUDAFishConfigDefine
