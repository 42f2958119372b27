#pragma once
// A parsed, checked layout file: the node tree as kinds with their properties in the order they are applied,
// and the timeline with each track bound to a node by its pre-order index. Shared by every create().
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "layout/Loader.h"
#include "layout/Timeline.h"

namespace layout {

using Json = nlohmann::json;

enum class ValueType {
    Bool,
    Int,
    Number,
    String,
    Vec2,    // [x, y]
    Size,    // [w, h], not negative
    Rect,    // [x, y, w, h]
    Color3,  // [r, g, b], 0..255
    Color,   // [r, g, b] or [r, g, b, a]
    Byte,    // 0..255
    NumberOrVec2,
    IntPair,  // [a, b] of whole numbers
    Object,
};

struct PropertySpec {
    std::string name;
    ValueType type;
    std::function<void(engine::Node&, const Json&)> apply;
    // More than the type: why the value is refused, "" when it is not.
    std::function<std::string(const Json&)> check;
};

struct KindSpec {
    std::string name;
    // Makes the node from its JSON (most kinds ignore it).
    std::function<engine::NodePtr(const Json& node)> make;
    // Whether a node (a custom widget's, say) is of this kind.
    std::function<bool(const engine::Node&)> isKind;
    // Applied in this order, before the common properties.
    std::vector<PropertySpec> properties;
    // Where children go (a scroll view's container, a list's items); null: addChild.
    std::function<void(engine::Node& parent, const engine::NodePtr& child, int z)> adopt;
};

// The kinds by name, and the properties every kind carries.
const KindSpec* findKind(std::string_view name);
const std::vector<PropertySpec>& commonProperties();
std::vector<std::string> kindNames();
// Why a value does not fit the type ("" when it does).
std::string checkValue(ValueType type, const Json& value);
const char* typeName(ValueType type);

struct NodeDef {
    const KindSpec* kind = nullptr;
    std::string path;  // for messages: "Scene/Panel_1/Button_2"
    int index = 0;     // pre-order index in the file (the stencil of a clipping node included)
    // (property, value) in the order they are applied.
    std::vector<std::pair<const PropertySpec*, Json>> properties;
    std::vector<NodeDef> children;
    int z = 0;
    bool hasZ = false;

    // Embedded layouts.
    std::string module;
    float speed = 1;
    bool hasSpeed = false;
    // Custom widgets: the module, the base kind and the node's JSON for its builder; particle systems: their
    // file.
    std::string widget;
    const KindSpec* base = nullptr;
    Json raw;
    // Clipping nodes.
    std::unique_ptr<NodeDef> stencil;
};

struct TrackDef {
    TrackKind kind = TrackKind::Position;
    int node = -1;  // pre-order index, -1 for an event track bound to no node
    std::vector<Keyframe> keys;
};

class Definition {
public:
    std::string file;
    std::vector<std::string> spriteSheets;
    NodeDef root;
    int nodeCount = 0;
    int duration = 0;
    float speed = 1;
    std::vector<Section> sections;
    std::vector<TrackDef> tracks;
    References references;
};

// Where a built node came from; kept in its user data under kSourceKey, so it can be cloned.
struct SourceRef {
    std::shared_ptr<const Definition> definition;
    const NodeDef* node = nullptr;
};
inline constexpr const char* kSourceKey = "layout.source";
const SourceRef* sourceOf(const engine::Node& node);

// Parses layout text; `resolveModule` checks (and loads) an embedded module, throwing when it cannot.
std::shared_ptr<const Definition> parseDefinition(
    std::string_view text, const std::string& file,
    const std::function<void(const std::string& module, const std::string& nodePath)>& resolveModule);

}  // namespace layout
