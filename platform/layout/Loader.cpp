/*
 * Turns module names into live node trees. A name is first made canonical, then answered by a
 * registered code module or by a Definition that definition() parses once and caches. Builder
 * makes a new tree from that shared Definition on each call and goes back to Loader::create() for
 * embedded layouts, so nesting recurses between the two classes. The nodes it builds carry a
 * SourceRef in their user data, from which rebuild() can make the same subtree again.
 */
#include "layout/Loader.h"

#include <any>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "layout/Definition.h"
#include "layout/WidgetRegistry.h"

namespace layout {

namespace {

// Builds one fresh tree (and timeline) from a definition.
class Builder {
public:
    // The initialisers depend on the member order: def_ refers into what owner_ keeps alive, and
    // nodes_ takes its size from def_. The vector has its full size from the start because node()
    // fills it by index, not in order.
    Builder(std::shared_ptr<const Definition> def, const nlohmann::json& arg, Loader& loader)
        : owner_(std::move(def)),
          def_(*owner_),
          arg_(arg),
          loader_(loader),
          nodes_(static_cast<std::size_t>(def_.nodeCount)) {}

    // One node and what it holds, with no timeline (for clones).
    engine::NodePtr buildSubtree(const NodeDef& d) {
        // The sheets are added before the nodes, whose properties may name frames from them.
        for (const std::string& sheet : def_.spriteSheets)
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
        return node(d);
    }

    // The root must be built before the timeline, since timeline() looks its targets up in nodes_,
    // which node() fills.
    Created build() {
        for (const std::string& sheet : def_.spriteSheets)
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
        Created created;
        created.root = node(def_.root);
        created.animation = timeline();
        return created;
    }

private:
    [[noreturn]] void fail(const NodeDef& d, const std::string& problem) const {
        throw LayoutError(def_.file, d.path, problem);
    }

    // Sets the properties in the order the parser sorted them into. A LayoutError passes through
    // unchanged because it already names a file and a node; any other standard exception is turned
    // into one that names this node.
    void apply(const NodeDef& d, engine::Node& target) const {
        for (const auto& [property, value] : d.properties) {
            try {
                property->apply(target, value);
            } catch (const LayoutError&) {
                throw;
            } catch (const std::exception& e) {
                fail(d, "property \"" + property->name + "\" could not be applied: " + e.what());
            }
        }
    }

    // Makes one node, then its stencil and children by recursion. A node's own properties are
    // applied before its children are attached.
    engine::NodePtr node(const NodeDef& d) {
        // A custom widget follows the rules of its base kind, both for the type check and for
        // adopting children; other nodes have no base and use their own kind.
        const KindSpec* kind = d.base ? d.base : d.kind;
        engine::NodePtr made;
        if (!d.module.empty()) {
            // The embedded layout gets the same arg as the outer one. Its animation can be used
            // without a null check: create() adds an empty timeline when a code module returns
            // none.
            Created sub = loader_.create(d.module, arg_);
            made = sub.root;
            if (!made) fail(d, "the embedded layout \"" + d.module + "\" gave no root");
            made->userData()[kAnimationKey] = sub.animation;
            apply(d, *made);
            // Without a speed on the embedding node, the embedded timeline keeps its own.
            if (d.hasSpeed) sub.animation->setTimeSpeed(d.speed);
            made->runAction(sub.animation);  // bound, resting until someone plays it
        } else if (!d.widget.empty()) {
            // Parsing checked this name too, but a cached definition can be built much later, so
            // the registry is asked again for each build.
            const WidgetRegistry::Builder* builder = WidgetRegistry::find(d.widget);
            if (!builder) fail(d, "names the custom widget \"" + d.widget + "\", which no module registers");
            try {
                made = (*builder)(d.raw);
            } catch (const std::exception& e) {
                fail(d, "the custom widget \"" + d.widget + "\" failed: " + e.what());
            }
            if (!made) fail(d, "the custom widget \"" + d.widget + "\" gave no node");
            // The properties applied next belong to the base kind, so a widget of another type has
            // to be stopped here.
            if (!kind->isKind(*made))
                fail(d, "the custom widget \"" + d.widget + "\" is not a " + kind->name);
            apply(d, *made);
        } else {
            made = kind->make(d.raw);
            apply(d, *made);
        }
        // The cast relies on the parser, which fills stencil only for nodes of kind ClippingNode.
        if (d.stencil) static_cast<engine::ClippingNode&>(*made).setStencil(node(*d.stencil));
        for (const NodeDef& child : d.children) {
            engine::NodePtr c = node(child);
            if (kind->adopt)
                kind->adopt(*made, c, child.z);
            else
                made->addChild(c, child.z);
        }
        // The index comes from the parser, which also numbers stencils, so a track can target a
        // stencil by id.
        nodes_[static_cast<std::size_t>(d.index)] = made;
        // The SourceRef shares ownership of the definition, which keeps &d valid even after
        // clearCache(). On an embedded root it replaces the entry written by the inner build, so a
        // rebuild starts from the embedding node with its property overrides.
        made->userData()[kSourceKey] = SourceRef{owner_, &d};
        return made;
    }

    // A negative node index becomes a null target; the parser lets only event tracks leave out
    // their node.
    TimelinePtr timeline() const {
        auto t = Timeline::create();
        t->setDuration(def_.duration);
        t->setTimeSpeed(def_.speed);
        for (const Section& s : def_.sections)
            t->addSection(s);
        for (const TrackDef& track : def_.tracks) {
            engine::NodePtr target = track.node >= 0 ? nodes_[static_cast<std::size_t>(track.node)] : nullptr;
            t->addTrack(track.kind, target, track.keys);
        }
        return t;
    }

    std::shared_ptr<const Definition> owner_;
    const Definition& def_;
    const nlohmann::json& arg_;
    Loader& loader_;
    std::vector<engine::NodePtr> nodes_;  // by pre-order index, for the tracks
};

// The name must be longer than the extension, so ".json" alone is not stripped and canonicalName()
// then refuses it for its empty first part.
bool hasScriptExtension(std::string_view name, std::string_view ext) {
    return name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext;
}

}  // namespace

Loader& Loader::instance() {
    static Loader loader;
    return loader;
}

Loader::Loader() = default;
Loader::~Loader() = default;

std::string Loader::canonicalName(std::string_view module) {
    // At most one extension is removed: "a.lua.json" loses ".json", and the remaining dot
    // separates parts, giving "a/lua".
    for (std::string_view ext : {".json", ".luac", ".lua"}) {
        if (hasScriptExtension(module, ext)) {
            module.remove_suffix(ext.size());
            break;
        }
    }
    if (module.empty() || module.front() == '/' || module.find('\\') != std::string_view::npos) return {};
    std::string out;
    std::string part;
    // Ends the current part and appends it to the result. An empty part refuses the whole name,
    // which is how "a..b", "a//b" and a leading dot are caught.
    auto flush = [&]() -> bool {
        if (part.empty() || part == "..") return false;
        if (!out.empty()) out += '/';
        out += part;
        part.clear();
        return true;
    };
    for (char c : module) {
        if (c == '.' || c == '/') {
            if (!flush()) return {};
        } else {
            part += c;
        }
    }
    // The last part has no separator after it. A trailing "/" or "." leaves it empty, so "a/b/" is
    // refused.
    if (!flush()) return {};
    return out;
}

std::string Loader::pathFor(std::string_view module) {
    const std::string canonical = canonicalName(module);
    if (canonical.empty()) return {};
    return engine::FileUtils::instance().fullPathForModule(canonical, ".json");
}

// A refused name is ignored without an error, and a second builder under the same canonical name
// replaces the first.
void Loader::addModule(const std::string& module, ModuleBuilder builder) {
    const std::string canonical = canonicalName(module);
    if (canonical.empty()) return;
    modules_[canonical] = std::move(builder);
}

// A refused name becomes "", a key addModule() does not store, so nothing is erased.
void Loader::removeModule(const std::string& module) {
    modules_.erase(canonicalName(module));
}

void Loader::clearCache() {
    cache_.clear();
}

// Returns the cached definition or parses the file, and with it the layouts it embeds, depth
// first. The argument from only names the file in the cycle error below.
std::shared_ptr<const Definition> Loader::definition(const std::string& canonical, const std::string& from) {
    if (auto it = cache_.find(canonical); it != cache_.end()) return it->second;
    if (loading_.count(canonical)) throw LayoutError(from, "", "embeds itself through \"" + canonical + "\"");
    const std::string path = engine::FileUtils::instance().fullPathForModule(canonical, ".json");
    if (path.empty()) throw LayoutError(canonical, "", "no layout file for the module");
    const std::vector<std::uint8_t> bytes = engine::FileUtils::readFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    // Marked only once the file has been read, so the earlier failures have no mark to undo.
    loading_.insert(canonical);
    std::shared_ptr<const Definition> def;
    try {
        def = parseDefinition(
            text, path, [this, &path](const std::string& module, const std::string& nodePath) {
                const std::string embedded = canonicalName(module);
                if (embedded.empty())
                    throw LayoutError(path, nodePath, "embeds the refused module name \"" + module + "\"");
                // A code module has no file to parse, and create() will prefer it anyway.
                if (modules_.count(embedded)) return;
                // If A embeds B and B embeds A, loading_ holds both while B is parsed, so the
                // error names the node in B that closes the circle.
                if (loading_.count(embedded))
                    throw LayoutError(path, nodePath,
                                      "embeds \"" + module + "\", which embeds this layout again");
                if (engine::FileUtils::instance().fullPathForModule(embedded, ".json").empty())
                    throw LayoutError(path, nodePath, "embeds the missing layout \"" + module + "\"");
                definition(embedded, path);
            });
    } catch (...) {
        // Without this a failed layout would stay marked, and the next attempt would report a
        // cycle instead of the real problem.
        loading_.erase(canonical);
        throw;
    }
    loading_.erase(canonical);
    // Stored only after a complete parse, so a broken layout is not cached and is read again next
    // time.
    cache_[canonical] = def;
    return def;
}

Created Loader::create(std::string_view module, const nlohmann::json& arg) {
    const std::string canonical = canonicalName(module);
    if (canonical.empty()) throw LayoutError(std::string(module), "", "refused module name");
    if (auto it = modules_.find(canonical); it != modules_.end()) {
        Created created = it->second(arg);
        if (!created.animation) created.animation = Timeline::create();
        return created;
    }
    auto def = definition(canonical, canonical);
    return Builder(def, arg, *this).build();
}

// The text has no module name, so it gets neither a cache entry nor a loading_ mark. The layouts
// it embeds go through definition() and are cached as usual.
Created Loader::createFromText(std::string_view text, const std::string& fileName,
                               const nlohmann::json& arg) {
    auto def = parseDefinition(
        text, fileName, [this, &fileName](const std::string& module, const std::string& nodePath) {
            const std::string embedded = canonicalName(module);
            if (embedded.empty())
                throw LayoutError(fileName, nodePath, "embeds the refused module name \"" + module + "\"");
            if (modules_.count(embedded)) return;
            if (engine::FileUtils::instance().fullPathForModule(embedded, ".json").empty())
                throw LayoutError(fileName, nodePath, "embeds the missing layout \"" + module + "\"");
            definition(embedded, fileName);
        });
    return Builder(def, arg, *this).build();
}

void Loader::load(std::string_view module) {
    const std::string canonical = canonicalName(module);
    if (canonical.empty()) throw LayoutError(std::string(module), "", "refused module name");
    if (modules_.count(canonical)) return;
    definition(canonical, canonical);
}

// Holds only what this layout itself names, with module names as written; embedded layouts keep
// their own lists. The result belongs to the cached definition, so don't hold it across
// clearCache(). Code modules share one empty list.
const References& Loader::references(std::string_view module) {
    static const References none;
    const std::string canonical = canonicalName(module);
    if (canonical.empty()) throw LayoutError(std::string(module), "", "refused module name");
    if (modules_.count(canonical)) return none;
    return definition(canonical, canonical)->references;
}

Created create(std::string_view module, const nlohmann::json& arg) {
    return Loader::instance().create(module, arg);
}

// The pointer leads into the node's user data and is valid only while that entry stays. An entry
// of another type gives null.
const SourceRef* sourceOf(const engine::Node& node) {
    auto it = node.userData().find(kSourceKey);
    return it == node.userData().end() ? nullptr : std::any_cast<SourceRef>(&it->second);
}

// No arg is kept from the first build, so code modules embedded in the subtree receive null here.
// Embedded layouts still get their own timelines through create().
engine::NodePtr Loader::rebuild(const SourceRef& source) {
    return Builder(source.definition, nullptr, *this).buildSubtree(*source.node);
}

// User data is open to other code, so an entry under this key that holds another type counts as no
// timeline.
std::shared_ptr<Timeline> animationOf(const engine::Node& node) {
    auto it = node.userData().find(kAnimationKey);
    if (it == node.userData().end()) return nullptr;
    if (const auto* timeline = std::any_cast<std::shared_ptr<Timeline>>(&it->second)) return *timeline;
    return nullptr;
}

}  // namespace layout
