#pragma once
// Layout definitions by module name: "Modules.Hall.Hall", "Modules/Hall/Hall" and "Modules/Hall/Hall.json"
// all name res/Modules/Hall/Hall.json (found over the engine's search paths). A file is parsed and checked
// once; every create() builds a fresh, independent tree with its own timeline, which is not playing.
// Errors (bad JSON, an unknown kind or property, a wrong property type, a missing embedded layout or
// custom widget) throw LayoutError naming the file and the node, when the module is first loaded.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "layout/LayoutError.h"
#include "layout/Timeline.h"

namespace engine {
class Node;
using NodePtr = std::shared_ptr<Node>;
}  // namespace engine

namespace layout {

struct Created {
    engine::NodePtr root;
    std::shared_ptr<Timeline> animation;  // always there, perhaps of duration 0
};

// What a layout names, for the layout check: other modules, widget modules, sheets and pictures.
struct References {
    std::set<std::string> modules;
    std::set<std::string> widgets;
    std::set<std::string> spriteSheets;
    std::set<std::string> textures;
    std::set<std::string> particles;
};

class Definition;
struct SourceRef;

class Loader {
public:
    // A layout module made in code; `arg` is what create() was given.
    using ModuleBuilder = std::function<Created(const nlohmann::json& arg)>;

    static Loader& instance();
    Loader();
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // `arg` is handed on to the layouts and code modules this one embeds.
    Created create(std::string_view module, const nlohmann::json& arg = nullptr);
    // Builds from layout text; `fileName` names it in errors. Not cached.
    Created createFromText(std::string_view text, const std::string& fileName,
                           const nlohmann::json& arg = nullptr);
    // Parses and checks a module (and what it embeds) without building it.
    void load(std::string_view module);
    // What a loaded module names (loading it first).
    const References& references(std::string_view module);

    // Code modules answer create() in place of a file; they win over files of the same name.
    void addModule(const std::string& module, ModuleBuilder builder);
    void removeModule(const std::string& module);

    // "a.b.c" / "a/b/c" / "a/b/c.json" -> "a/b/c"; "" for a refused name ("..", a leading "/", "\", an
    // empty part).
    static std::string canonicalName(std::string_view module);
    // The file a module name resolves to, "" when there is none.
    static std::string pathFor(std::string_view module);

    // Forgets every parsed file (tests; files changed on disk).
    void clearCache();

private:
    friend engine::NodePtr clone(const engine::NodePtr& node);
    engine::NodePtr rebuild(const SourceRef& source);
    std::shared_ptr<const Definition> definition(const std::string& canonical, const std::string& from);

    std::map<std::string, std::shared_ptr<const Definition>, std::less<>> cache_;
    std::map<std::string, ModuleBuilder, std::less<>> modules_;
    std::set<std::string> loading_;  // modules being parsed, to catch embedding cycles
};

// Loader::instance().create(module, arg).
Created create(std::string_view module, const nlohmann::json& arg = nullptr);

// A copy of a node a layout built, with its subtree, as it looks now: built again from its definition, then
// given the current state of each node it came with (place, size, look, texts, pictures, switches, user
// data). Children that code added are not copied. Null for a node no layout built.
engine::NodePtr clone(const engine::NodePtr& node);

// The timeline an embedded layout's root carries as its `animation`; null on any other node.
std::shared_ptr<Timeline> animationOf(const engine::Node& node);
inline constexpr const char* kAnimationKey = "animation";

}  // namespace layout
