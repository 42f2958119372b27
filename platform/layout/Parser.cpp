// Layout text to a checked Definition: every kind, property, type and track is checked here, once per file.
#include <algorithm>
#include <map>
#include <set>

#include "layout/Definition.h"
#include "layout/WidgetRegistry.h"

namespace layout {

namespace {

// Properties that name pictures, for the layout check.
const std::set<std::string, std::less<>> kPictureProperties = {"texture",
                                                               "normal",
                                                               "pressed",
                                                               "disabled",
                                                               "background",
                                                               "backgroundSelected",
                                                               "backgroundDisabled",
                                                               "cross",
                                                               "crossDisabled",
                                                               "bar",
                                                               "progress",
                                                               "ball",
                                                               "ballPressed",
                                                               "ballDisabled",
                                                               "bgImage"};

// The names a track may give as its "property". The kind found here also decides how parseKey()
// reads each value.
const std::map<std::string, TrackKind, std::less<>> kTrackKinds = {
    {"position", TrackKind::Position}, {"scale", TrackKind::Scale}, {"rotationSkew", TrackKind::RotationSkew},
    {"alpha", TrackKind::Alpha},       {"color", TrackKind::Color}, {"texture", TrackKind::Texture},
    {"visible", TrackKind::Visible},   {"event", TrackKind::Event}};

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Serves one text only: the index counter, the ids and the definition pointer build up during
// parse() and are not reset. The node tree must be complete before the timeline is read, because
// tracks name nodes in it.
class Parser {
public:
    // Both arguments are kept as references, so they must outlive the parser.
    Parser(const std::string& file,
           const std::function<void(const std::string&, const std::string&)>& resolve)
        : file_(file), resolve_(resolve) {}

    // Checks the top level, then reads sheets, nodes and timeline in that order. The first problem
    // throws, so a caller gets a complete definition or none.
    std::shared_ptr<const Definition> parse(std::string_view text) {
        Json doc;
        try {
            doc = Json::parse(text.begin(), text.end());
        } catch (const Json::parse_error& e) {
            fail("", std::string("is not valid JSON: ") + e.what());
        }
        if (!doc.is_object()) fail("", "must hold a JSON object");
        if (doc.value("type", std::string()) != "layout")
            fail("", "is not a layout (needs \"type\": \"layout\")");
        // Unknown fields are refused, so a misspelt "timeline" fails at load instead of being
        // dropped. "version" is accepted, but its value is not read.
        for (const auto& [key, value] : doc.items()) {
            static const std::set<std::string, std::less<>> known = {"type", "version", "spriteSheets",
                                                                     "root", "timeline"};
            if (!known.count(key)) fail("", "has no top-level field " + inQuotes(key));
        }
        auto def = std::make_shared<Definition>();
        // The steps below add references, sections and tracks through this pointer while def keeps
        // ownership.
        def_ = def.get();
        def->file = file_;
        if (doc.contains("spriteSheets")) {
            const Json& sheets = doc["spriteSheets"];
            if (!sheets.is_array()) fail("", "\"spriteSheets\" must be a list of sheet files");
            for (const Json& s : sheets) {
                if (!s.is_string()) fail("", "\"spriteSheets\" must be a list of sheet files");
                // The list keeps the file's order for loading; the set beside it serves the layout
                // check.
                def->spriteSheets.push_back(s.get<std::string>());
                def->references.spriteSheets.insert(s.get<std::string>());
            }
        }
        if (!doc.contains("root")) fail("", "has no \"root\" node");
        def->root = parseNode(doc["root"], "", "root");
        // By now the counter equals the number of nodes, stencils included. Loader sizes its node
        // table with it.
        def->nodeCount = nextIndex_;
        // Must follow the root: resolveTarget() walks def_->root and looks in ids_, and both are
        // complete only now.
        if (doc.contains("timeline")) parseTimeline(doc["timeline"]);
        return def;
    }

private:
    [[noreturn]] void fail(const std::string& nodePath, const std::string& problem) const {
        throw LayoutError(file_, nodePath, problem);
    }

    // Reads one node and, by recursion, what it holds. The index is taken before the stencil and
    // the children are read, which makes the numbering pre-order: a root with a plain stencil and
    // two plain children gives root 0, stencil 1, children 2 and 3.
    NodeDef parseNode(const Json& j, const std::string& parentPath, const std::string& fallbackName) {
        NodeDef node;
        node.index = nextIndex_++;
        // The name is worked out before the node is checked, so that even an entry that is no
        // object has a path for its error. "name" is not put in handled below, so
        // parseProperties() still checks it like other properties.
        const std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                                     ? j["name"].get<std::string>()
                                     : fallbackName;
        node.path = parentPath.empty() ? name : parentPath + "/" + name;
        if (!j.is_object()) fail(node.path, "a node must be a JSON object");
        if (!j.contains("kind") || !j["kind"].is_string()) fail(node.path, "has no \"kind\"");
        const std::string kindName = j["kind"].get<std::string>();
        node.kind = findKind(kindName);
        if (!node.kind) {
            std::string list;
            for (const std::string& k : kindNames())
                list += (list.empty() ? "" : ", ") + k;
            fail(node.path, "has the unknown kind " + inQuotes(kindName) + " (kinds: " + list + ")");
        }

        // Keys that this method reads itself. parseProperties() skips them and refuses whatever
        // else it can't match to a property, so a new special key has to be added here as well.
        std::set<std::string, std::less<>> handled = {"kind", "children", "id", "z"};
        const KindSpec* propertiesOf = node.kind;
        if (kindName == "Embedded") {
            handled.insert({"layout", "speed"});
            node.module = requireString(j, "layout", node.path);
            if (j.contains("speed")) {
                // Zero is allowed. hasSpeed records that the key was present, so Loader can tell
                // an explicit speed from none.
                if (!j["speed"].is_number() || j["speed"].get<double>() < 0)
                    fail(node.path, "\"speed\" must be a number of at least 0");
                node.speed = j["speed"].get<float>();
                node.hasSpeed = true;
            }
            if (j.contains("children")) fail(node.path, "an embedded layout brings its own children");
            def_->references.modules.insert(node.module);
            // Called in the middle of the parse, so a missing layout or an embedding cycle is
            // reported with this node's path. Loader's callbacks also parse the embedded file at
            // this point.
            resolve_(node.module, node.path);
        } else if (kindName == "Custom") {
            // "custom" only has to be an object; what is in it stays in raw for the widget's
            // builder to read.
            handled.insert({"module", "base", "custom"});
            if (j.contains("custom") && !j["custom"].is_object())
                fail(node.path, "\"custom\" must be an object");
            node.widget = requireString(j, "module", node.path);
            const std::string base = requireString(j, "base", node.path);
            propertiesOf = findKind(base);
            // Embedded and Custom depend on their own branches here and in Loader, which a base
            // kind does not go through.
            if (!propertiesOf || base == "Embedded" || base == "Custom")
                fail(node.path, "has the unknown base kind " + inQuotes(base));
            // Widget modules therefore have to be registered before a layout that names them is
            // loaded, not just before it is built.
            if (!WidgetRegistry::contains(node.widget))
                fail(node.path,
                     "names the custom widget " + inQuotes(node.widget) + ", which no module registers");
            def_->references.widgets.insert(node.widget);
            // The widget's builder gets the node's JSON without the children, which are parsed
            // below as ordinary nodes and attached by Loader.
            node.raw = j;
            node.raw.erase("children");
        } else if (kindName == "Particle") {
            handled.insert("file");
            // The file is needed to make the node, so it travels in raw, which Loader hands to
            // make(), and not as a property applied afterwards.
            node.raw = {{"file", requireString(j, "file", node.path)}};
            def_->references.particles.insert(node.raw["file"].get<std::string>());
        } else if (kindName == "ClippingNode") {
            handled.insert("stencil");
            if (j.contains("stencil")) {
                // The stencil is kept apart from children, so a path such as "Mask/stencil" does
                // not find it as a timeline target; only an id does.
                node.stencil = std::make_unique<NodeDef>(parseNode(j["stencil"], node.path, "stencil"));
            }
        }
        // Set for custom widgets alone; Loader takes a non-null base as the kind to follow.
        if (kindName == "Custom") node.base = propertiesOf;
        parseProperties(j, node, *propertiesOf, handled);

        if (j.contains("id")) {
            if (!j["id"].is_string() || j["id"].get<std::string>().empty())
                fail(node.path, "\"id\" must be a non-empty string");
            const std::string id = j["id"].get<std::string>();
            // Ids are unique across the whole file, stencils included. An embedded layout is read
            // by a parser of its own, so its ids can't clash with these.
            if (!ids_.emplace(id, node.index).second) fail(node.path, "repeats the id " + inQuotes(id));
        }
        if (j.contains("z")) {
            // A value written as 1.0 is a floating-point number in JSON terms and is refused.
            if (!j["z"].is_number_integer()) fail(node.path, "\"z\" must be a whole number");
            node.z = j["z"].get<int>();
            node.hasZ = true;
        }
        if (j.contains("children")) {
            const Json& children = j["children"];
            if (!children.is_array()) fail(node.path, "\"children\" must be a list of nodes");
            for (std::size_t i = 0; i < children.size(); ++i) {
                // A child without a name is called after its position, so the second one under
                // "Scene" gets the path "Scene/[1]", and a track can target it as "[1]".
                node.children.push_back(parseNode(children[i], node.path, "[" + std::to_string(i) + "]"));
            }
        }
        return node;
    }

    // Empty strings are refused too. Loader relies on that: a non-empty module or widget is how it
    // recognises an embedded layout or a custom widget.
    std::string requireString(const Json& j, const char* key, const std::string& path) const {
        if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
            fail(path, std::string("needs ") + inQuotes(key) + " (a string)");
        return j[key].get<std::string>();
    }

    // Matches the remaining keys to properties, checks their values and stores them in the order
    // the kind declares them, whatever order the keys come in. Loader applies them in that same
    // order.
    void parseProperties(const Json& j, NodeDef& node, const KindSpec& kind,
                         const std::set<std::string, std::less<>>& handled) {
        struct Found {
            int order;
            const PropertySpec* property;
            Json value;
        };
        std::vector<Found> found;
        const auto& common = commonProperties();
        for (const auto& [key, value] : j.items()) {
            if (handled.count(key)) continue;
            const PropertySpec* property = nullptr;
            int order = 0;
            // The kind's own properties are searched first, so they win over a common property of
            // the same name.
            for (std::size_t i = 0; i < kind.properties.size() && !property; ++i) {
                if (kind.properties[i].name == key)
                    property = &kind.properties[i], order = static_cast<int>(i);
            }
            for (std::size_t i = 0; i < common.size() && !property; ++i) {
                // The offset puts common properties after the kind's own: the kind's third
                // property gets 2, the first common one 1000. This holds while a kind has no more
                // than 1000 properties.
                if (common[i].name == key) property = &common[i], order = 1000 + static_cast<int>(i);
            }
            if (!property) fail(node.path, "has no property " + inQuotes(key) + " for kind " + kind.name);
            // The type is checked before the property's own check runs, so that check can count on
            // a value of the declared type. In both, an empty answer means the value is fine.
            if (std::string why = checkValue(property->type, value); !why.empty())
                fail(node.path, "property " + inQuotes(key) + " " + why);
            if (property->check) {
                if (std::string why = property->check(value); !why.empty())
                    fail(node.path, "property " + inQuotes(key) + " " + why);
            }
            // Reads the value as a string, so a name added to kPictureProperties must belong to
            // properties whose values are strings.
            if (kPictureProperties.count(key)) def_->references.textures.insert(value.get<std::string>());
            found.push_back({order, property, value});
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.order < b.order; });
        for (Found& f : found)
            node.properties.emplace_back(f.property, std::move(f.value));
    }

    // "" or "." is the root; "#id" a node by id; else child names from the root, "a/b/c".
    int resolveTarget(const std::string& ref, const std::string& where) const {
        if (ref.empty() || ref == ".") return def_->root.index;
        // An id finds a node at any depth, and still finds it after the node is moved or renamed.
        if (ref.front() == '#') {
            auto it = ids_.find(ref.substr(1));
            if (it == ids_.end()) fail(where, "targets " + inQuotes(ref) + ", which no node has as its id");
            return it->second;
        }
        // The walk begins below the root, so the root's own name is not part of the path: a button
        // in "Scene/Panel" is "Panel/Button". An embedded node has no children in this definition,
        // so paths can't reach into its layout.
        const NodeDef* at = &def_->root;
        std::size_t start = 0;
        while (start <= ref.size()) {
            const std::size_t slash = ref.find('/', start);
            const std::string part =
                ref.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // After the last part start goes past the end, which stops the loop. With "a/b" it
            // goes from 0 to 2, then to 4, beyond the length of 3.
            start = slash == std::string::npos ? ref.size() + 1 : slash + 1;
            // Doubled, leading and trailing slashes are skipped, so "a//b" means "a/b".
            if (part.empty()) continue;
            const NodeDef* next = nullptr;
            for (const NodeDef& child : at->children) {
                if (childName(child) != part) continue;
                // Siblings may share a name as long as no track path goes through it. The search
                // therefore goes on after the first match, to find a second one.
                if (next)
                    fail(where, "targets " + inQuotes(ref) + ", but two nodes there are named " +
                                    inQuotes(part) + "; give the node an \"id\"");
                next = &child;
            }
            if (!next) fail(where, "targets " + inQuotes(ref) + ", which names no node");
            at = next;
        }
        return at->index;
    }

    // The name is the last part of the node's path. A name that itself contains "/" is known here
    // only by the text after its last slash.
    static std::string childName(const NodeDef& node) {
        const std::size_t slash = node.path.rfind('/');
        return slash == std::string::npos ? node.path : node.path.substr(slash + 1);
    }

    // Fields left out keep the defaults of Definition. In errors, "timeline" stands where a node
    // path would be.
    void parseTimeline(const Json& t) {
        const std::string where = "timeline";
        if (!t.is_object()) fail(where, "must be an object");
        for (const auto& [key, value] : t.items()) {
            static const std::set<std::string, std::less<>> known = {"duration", "speed", "sections",
                                                                     "tracks"};
            if (!known.count(key)) fail(where, "has no field " + inQuotes(key));
        }
        if (t.contains("duration")) {
            if (!t["duration"].is_number_integer() || t["duration"].get<int>() < 0)
                fail(where, "\"duration\" must be a whole number of at least 0");
            def_->duration = t["duration"].get<int>();
        }
        if (t.contains("speed")) {
            if (!t["speed"].is_number() || t["speed"].get<double>() < 0)
                fail(where, "\"speed\" must be a number of at least 0");
            def_->speed = t["speed"].get<float>();
        }
        if (t.contains("sections")) {
            if (!t["sections"].is_array()) fail(where, "\"sections\" must be a list");
            for (const Json& s : t["sections"]) {
                // With the three fields confirmed, a size other than 3 means there are extra ones,
                // which are refused as well.
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("start") ||
                    !s["start"].is_number_integer() || !s.contains("end") || !s["end"].is_number_integer() ||
                    s.size() != 3)
                    fail(where, "a section is {\"name\", \"start\", \"end\"}, not " + s.dump());
                def_->sections.push_back(
                    {s["name"].get<std::string>(), s["start"].get<int>(), s["end"].get<int>()});
            }
        }
        if (t.contains("tracks")) {
            if (!t["tracks"].is_array()) fail(where, "\"tracks\" must be a list");
            // The position goes into the error text, and parseTrack() extends it, as in "timeline
            // track 0 key 2".
            for (std::size_t i = 0; i < t["tracks"].size(); ++i)
                parseTrack(t["tracks"][i], "timeline track " + std::to_string(i));
        }
    }

    void parseTrack(const Json& t, const std::string& where) {
        if (!t.is_object()) fail(where, "must be an object");
        for (const auto& [key, value] : t.items()) {
            if (key != "node" && key != "property" && key != "keys")
                fail(where, "has no field " + inQuotes(key));
        }
        if (!t.contains("property") || !t["property"].is_string()) fail(where, "needs \"property\"");
        auto kind = kTrackKinds.find(t["property"].get<std::string>());
        if (kind == kTrackKinds.end()) fail(where, "has the unknown property " + t["property"].dump());
        TrackDef track;
        track.kind = kind->second;
        // Only an event track may go without a node. Its index then keeps the default from
        // TrackDef, and Loader passes a null target if that is negative.
        if (t.contains("node")) {
            if (!t["node"].is_string()) fail(where, "\"node\" must be a path or \"#id\"");
            track.node = resolveTarget(t["node"].get<std::string>(), where);
        } else if (track.kind != TrackKind::Event) {
            fail(where, "needs \"node\"");
        }
        if (!t.contains("keys") || !t["keys"].is_array()) fail(where, "needs \"keys\" (a list)");
        // Keys are stored in the order of the file; they are not sorted by frame here.
        for (std::size_t i = 0; i < t["keys"].size(); ++i) {
            track.keys.push_back(parseKey(t["keys"][i], track.kind, where + " key " + std::to_string(i)));
        }
        def_->tracks.push_back(std::move(track));
    }

    // Fills the one value field of the Keyframe that suits the track's kind and leaves the others
    // at their defaults.
    Keyframe parseKey(const Json& k, TrackKind kind, const std::string& where) const {
        if (!k.is_object()) fail(where, "must be an object");
        for (const auto& [key, value] : k.items()) {
            static const std::set<std::string, std::less<>> known = {"frame", "value", "tween", "ease",
                                                                     "curve"};
            if (!known.count(key)) fail(where, "has no field " + inQuotes(key));
        }
        Keyframe key;
        if (!k.contains("frame") || !k["frame"].is_number_integer() || k["frame"].get<int>() < 0)
            fail(where, "needs \"frame\", a whole number of at least 0");
        key.frame = k["frame"].get<int>();
        if (!k.contains("value")) fail(where, "needs \"value\"");
        const Json& v = k["value"];
        // Has to run before a case reads v: the indexing and get calls below count on the shape it
        // has checked.
        auto need = [&](ValueType type) {
            if (std::string why = checkValue(type, v); !why.empty()) fail(where, "\"value\" " + why);
        };
        switch (kind) {
            case TrackKind::Position:
            case TrackKind::RotationSkew:
                need(ValueType::Vec2);
                key.vec = {v[0].get<float>(), v[1].get<float>()};
                break;
            case TrackKind::Scale:
                need(ValueType::NumberOrVec2);
                // A single number scales both axes, so 1.5 becomes {1.5, 1.5}.
                key.vec = v.is_number() ? engine::Vec2{v.get<float>(), v.get<float>()}
                                        : engine::Vec2{v[0].get<float>(), v[1].get<float>()};
                break;
            case TrackKind::Alpha:
                need(ValueType::Number);
                // Both ends are allowed. The value stays a float, so fractions such as 127.5 are
                // kept.
                if (v.get<double>() < 0 || v.get<double>() > 255) fail(where, "\"value\" must lie in 0..255");
                key.alpha = v.get<float>();
                break;
            case TrackKind::Color:
                need(ValueType::Color3);
                key.color = {static_cast<std::uint8_t>(v[0].get<int>()),
                             static_cast<std::uint8_t>(v[1].get<int>()),
                             static_cast<std::uint8_t>(v[2].get<int>())};
                break;
            case TrackKind::Texture:
                need(ValueType::String);
                key.name = v.get<std::string>();
                // Pictures that appear only during the animation reach the layout check this way.
                // The method is const but can still add to the definition, because def_ is a
                // pointer.
                def_->references.textures.insert(key.name);
                break;
            case TrackKind::Event:
                need(ValueType::String);
                key.name = v.get<std::string>();
                break;
            case TrackKind::Visible:
                need(ValueType::Bool);
                key.visible = v.get<bool>();
                break;
        }
        // Tween and ease are optional, and a key without them keeps the defaults of Keyframe.
        if (k.contains("tween")) {
            if (!k["tween"].is_boolean()) fail(where, "\"tween\" must be true or false");
            key.tween = k["tween"].get<bool>();
        }
        if (k.contains("ease")) {
            if (!k["ease"].is_number_integer() || !ease::isKnown(k["ease"].get<int>()))
                fail(where, "\"ease\" must be -1 or 0.." + std::to_string(ease::kLast) + ", not " +
                                k["ease"].dump());
            key.easing = k["ease"].get<int>();
        }
        // Tests the resulting easing, not the JSON field. The custom ease can't work without its
        // eight numbers, and a curve beside another ease is refused, since it would have no
        // effect.
        if (key.easing == ease::kCustom) {
            if (!k.contains("curve") || !k["curve"].is_array() || k["curve"].size() != 8 ||
                !std::all_of(k["curve"].begin(), k["curve"].end(),
                             [](const Json& n) { return n.is_number(); }))
                fail(where, "ease -1 needs \"curve\": eight numbers, the four control points");
            for (std::size_t i = 0; i < 8; ++i)
                key.curve[i] = k["curve"][i].get<float>();
        } else if (k.contains("curve")) {
            fail(where, "\"curve\" goes with ease -1 only");
        }
        return key;
    }

    // Not owned: parseDefinition() keeps both alive for the length of its single call.
    const std::string& file_;
    const std::function<void(const std::string&, const std::string&)>& resolve_;
    // Set by parse() before the first node is read, so the other methods use it without a null
    // check.
    Definition* def_ = nullptr;
    // The next free node index; after the root is parsed, the number of nodes.
    int nextIndex_ = 0;
    // Maps each id to its node's index, filled as nodes are read and used for "#id" targets.
    std::map<std::string, int, std::less<>> ids_;
};

}  // namespace

// Each call has its own Parser, so resolveModule may start another parse while this one is still
// running. Errors leave as exceptions, so the result is not null.
std::shared_ptr<const Definition> parseDefinition(
    std::string_view text, const std::string& file,
    const std::function<void(const std::string& module, const std::string& nodePath)>& resolveModule) {
    return Parser(file, resolveModule).parse(text);
}

}  // namespace layout
