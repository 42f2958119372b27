// The node kinds a layout may use and how each property reaches its node.
#include <algorithm>
#include <map>
#include <tuple>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "layout/Definition.h"

namespace layout {

namespace {

using engine::Node;
namespace ui = engine::ui;

// Whole numbers are converted to float as well. at() throws when the array is too short, so the
// value should have passed checkValue for its type first.
float num(const Json& v, std::size_t i) {
    return v.at(i).get<float>();
}
engine::Vec2 vec2(const Json& v) {
    return {num(v, 0), num(v, 1)};
}
engine::Size size2(const Json& v) {
    return {num(v, 0), num(v, 1)};
}
engine::Rect rect4(const Json& v) {
    return {num(v, 0), num(v, 1), num(v, 2), num(v, 3)};
}
// The cast keeps the low eight bits, so 256 would turn into 0. The range test in isByte, reached
// through checkValue, is what keeps such values out.
std::uint8_t byte(const Json& v) {
    return static_cast<std::uint8_t>(v.get<int>());
}
engine::Color3B color3(const Json& v) {
    return {byte(v.at(0)), byte(v.at(1)), byte(v.at(2))};
}
// Three values mean full alpha: [255, 0, 0] becomes 255, 0, 0, 255, while [255, 0, 0, 128] keeps
// its 128.
engine::Color4B color4(const Json& v) {
    return {byte(v.at(0)), byte(v.at(1)), byte(v.at(2)), v.size() > 3 ? byte(v.at(3)) : std::uint8_t(255)};
}
// One number scales both axes, so 2 gives (2, 2); a pair such as [2, 3] is taken as x and y.
engine::Vec2 scaleOf(const Json& v) {
    if (v.is_number()) return {v.get<float>(), v.get<float>()};
    return vec2(v);
}
engine::BlendFunc blendOf(const Json& v) {
    return {static_cast<std::uint32_t>(v.at(0).get<int>()), static_cast<std::uint32_t>(v.at(1).get<int>())};
}

// A property of nodes of class T (the kind's own class or a base of it).
template <class T, class F>
PropertySpec prop(std::string name, ValueType type, F fn,
                  std::function<std::string(const Json&)> check = {}) {
    // The static_cast tests nothing at run time, so a property may be applied only to a node that
    // is a T. For nodes made elsewhere, the isKind of a kind is the way to find that out. fn is
    // captured by value, since the spec outlives this call.
    return {std::move(name), type, [fn](Node& node, const Json& v) { fn(static_cast<T&>(node), v); },
            std::move(check)};
}

// Accepts one of the given strings.
std::function<std::string(const Json&)> oneOf(std::vector<std::string> names) {
    // Reads the value as a string without testing it, so the type check must come first; on a
    // number, get would throw. For the choices left and right, the value "up" gives: must be one
    // of left, right, not "up".
    return [names](const Json& v) {
        if (std::find(names.begin(), names.end(), v.get<std::string>()) != names.end()) return std::string();
        std::string list;
        for (const std::string& n : names)
            list += (list.empty() ? "" : ", ") + n;
        return "must be one of " + list + ", not " + v.dump();
    };
}

// An object with these keys, each of a type; `required` ones must be there.
std::function<std::string(const Json&)> fields(std::vector<std::tuple<std::string, ValueType, bool>> wanted) {
    // Returns the first reason found, or an empty string. The wanted keys are tested in their
    // listed order and unknown keys after them, so an outline of {"width": 2} is refused with:
    // needs "color".
    return [wanted](const Json& v) {
        for (const auto& [key, type, required] : wanted) {
            if (!v.contains(key)) {
                if (required) return "needs \"" + key + "\"";
                continue;
            }
            // The nested reason is prefixed with its key, so a width of "3" reads: "width" must be
            // a whole number, not "3".
            if (std::string why = checkValue(type, v.at(key)); !why.empty()) return "\"" + key + "\" " + why;
        }
        // Catches a misspelled optional key, which the loop above takes for an absent one and
        // passes over.
        for (const auto& [key, value] : v.items()) {
            const bool known =
                std::any_of(wanted.begin(), wanted.end(), [&](const auto& f) { return std::get<0>(f) == key; });
            if (!known) return "has no field \"" + key + "\"";
        }
        return std::string();
    };
}

// Derives make and isKind from T, which must be a Node that can be built without arguments. The
// made node has no properties applied yet. adopt stays empty, which means addChild, until the
// caller sets it.
template <class T>
KindSpec kind(std::string name, std::vector<PropertySpec> properties) {
    KindSpec k;
    k.name = std::move(name);
    k.make = [](const Json&) { return std::static_pointer_cast<Node>(std::make_shared<T>()); };
    k.isKind = [](const Node& n) {
        if constexpr (std::is_same_v<T, Node>) {
            return true;
        } else {
            // Classes derived from T pass as well, so the properties of a kind can be applied to a
            // custom widget that extends its class.
            return dynamic_cast<const T*>(&n) != nullptr;
        }
    };
    k.properties = std::move(properties);
    return k;
}

// Appends b behind a and keeps both orders. That order counts, because properties are applied as
// they stand in the list, not as the layout file writes them.
std::vector<PropertySpec> operator+(std::vector<PropertySpec> a, const std::vector<PropertySpec>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each kind that takes these switches appends them last, so they run after the kind's own textures
// and texts but before the common properties. "bright" and "highlighted" follow "enabled", so a
// layout that gives them has the last word on the look.
std::vector<PropertySpec> widgetSwitches() {
    return {
        prop<ui::Widget>("touch", ValueType::Bool,
                         [](ui::Widget& w, const Json& v) { w.setTouchEnabled(v.get<bool>()); }),
        prop<ui::Widget>("enabled", ValueType::Bool,
                         [](ui::Widget& w, const Json& v) { w.setEnabled(v.get<bool>()); }),
        prop<ui::Widget>("bright", ValueType::Bool,
                         [](ui::Widget& w, const Json& v) { w.setBright(v.get<bool>()); }),
        prop<ui::Widget>("highlighted", ValueType::Bool,
                         [](ui::Widget& w, const Json& v) { w.setHighlighted(v.get<bool>()); }),
        prop<ui::Widget>("swallowTouches", ValueType::Bool,
                         [](ui::Widget& w, const Json& v) { w.setSwallowTouches(v.get<bool>()); }),
    };
}

// Shared by Panel, ScrollView, ListView and PageView. The nine-patch switch and the insets come
// before the image, so they are already set when the image is loaded.
std::vector<PropertySpec> panelProperties() {
    return {
        prop<ui::Layout>("bgColorType", ValueType::Int,
                         [](ui::Layout& l, const Json& v) {
                             // Just 1 selects the solid fill. Any other whole number, 0 and 2
                             // alike, means no fill and is not reported as an error.
                             l.setBackGroundColorType(v.get<int>() == 1 ? ui::BackGroundColorType::Solid
                                                                        : ui::BackGroundColorType::None);
                         }),
        prop<ui::Layout>("bgColor", ValueType::Color3,
                         [](ui::Layout& l, const Json& v) { l.setBackGroundColor(color3(v)); }),
        prop<ui::Layout>("bgOpacity", ValueType::Byte,
                         [](ui::Layout& l, const Json& v) { l.setBackGroundColorOpacity(byte(v)); }),
        prop<ui::Layout>(
            "bgScale9", ValueType::Bool,
            [](ui::Layout& l, const Json& v) { l.setBackGroundImageScale9Enabled(v.get<bool>()); }),
        prop<ui::Layout>("capInsets", ValueType::Rect,
                         [](ui::Layout& l, const Json& v) {
                             // Insets imply nine-patch drawing, so a layout may give them alone.
                             // As this entry follows "bgScale9", insets also win over a "bgScale9"
                             // of false.
                             l.setBackGroundImageScale9Enabled(true);
                             l.setBackGroundImageCapInsets(rect4(v));
                         }),
        prop<ui::Layout>("bgImage", ValueType::String,
                         [](ui::Layout& l, const Json& v) { l.setBackGroundImage(v.get<std::string>()); }),
        prop<ui::Layout>("clipping", ValueType::Bool,
                         [](ui::Layout& l, const Json& v) { l.setClippingEnabled(v.get<bool>()); }),
    };
}

// Shared by ScrollView and ListView. PageView is built without these, so a page view accepts no
// "direction", "bounce" or "inertia".
std::vector<PropertySpec> scrollProperties() {
    return {
        prop<ui::ScrollView>(
            "direction", ValueType::String,
            [](ui::ScrollView& s, const Json& v) {
                // Built on first use and then kept. at() throws on an unknown name, and the oneOf
                // check below lists the same four, so a new direction has to be added in both
                // places.
                static const std::map<std::string, ui::ScrollDirection> names = {
                    {"none", ui::ScrollDirection::None},
                    {"vertical", ui::ScrollDirection::Vertical},
                    {"horizontal", ui::ScrollDirection::Horizontal},
                    {"both", ui::ScrollDirection::Both}};
                s.setDirection(names.at(v.get<std::string>()));
            },
            oneOf({"none", "vertical", "horizontal", "both"})),
        prop<ui::ScrollView>("bounce", ValueType::Bool,
                             [](ui::ScrollView& s, const Json& v) { s.setBounceEnabled(v.get<bool>()); }),
        prop<ui::ScrollView>(
            "inertia", ValueType::Bool,
            [](ui::ScrollView& s, const Json& v) { s.setInertiaScrollEnabled(v.get<bool>()); }),
    };
}

// Children go into the inner container, the part that scrolls; with a plain addChild they would
// hang on the view itself and stay put. The cast relies on being installed just for the ScrollView
// kind.
void adoptIntoContainer(Node& parent, const engine::NodePtr& child, int z) {
    static_cast<ui::ScrollView&>(parent).addToContainer(child, z);
}

// Fills the table that kinds() keeps. Within a kind, the list order is the order of application,
// so a property that builds on another must stand after it. Names have to be unique, because
// findKind returns the first match.
std::vector<KindSpec> buildKinds() {
    std::vector<KindSpec> kinds;

    // Has no properties of its own; a plain node is described by the common ones alone.
    kinds.push_back(kind<Node>("Node", {}));

    // "blend" follows "texture", so the layout's pair stands whatever loading the texture does to
    // the blend.
    kinds.push_back(kind<engine::Sprite>(
        "Sprite",
        {
            prop<engine::Sprite>(
                "texture", ValueType::String,
                [](engine::Sprite& s, const Json& v) { s.setTexture(v.get<std::string>()); }),
            prop<engine::Sprite>("blend", ValueType::IntPair,
                                 [](engine::Sprite& s, const Json& v) { s.setBlendFunc(blendOf(v)); }),
        }));

    // The stretch settings come before the texture, so the image already knows how it is to be
    // stretched when its texture is loaded.
    kinds.push_back(kind<ui::ImageView>(
        "ImageView",
        std::vector<PropertySpec>{
            prop<ui::ImageView>("scale9", ValueType::Bool,
                                [](ui::ImageView& i, const Json& v) { i.setScale9Enabled(v.get<bool>()); }),
            prop<ui::ImageView>("capInsets", ValueType::Rect,
                                [](ui::ImageView& i, const Json& v) {
                                    // Same rule as for a panel's insets: giving them switches
                                    // nine-patch on, even after a "scale9" of false.
                                    i.setScale9Enabled(true);
                                    i.setCapInsets(rect4(v));
                                }),
            prop<ui::ImageView>("texture", ValueType::String,
                                [](ui::ImageView& i, const Json& v) { i.loadTexture(v.get<std::string>()); }),
        } + widgetSwitches()));

    // Font, size, colours and alignment stand before "text", so the string is set on a label that
    // already has its style. "area" follows the string.
    auto textProps = std::vector<PropertySpec>{
        prop<ui::Text>("font", ValueType::String,
                       [](ui::Text& t, const Json& v) { t.setFontName(v.get<std::string>()); }),
        prop<ui::Text>("fontSize", ValueType::Number,
                       [](ui::Text& t, const Json& v) { t.setFontSize(v.get<float>()); }),
        prop<ui::Text>("textColor", ValueType::Color,
                       [](ui::Text& t, const Json& v) { t.setTextColor(color4(v)); }),
        prop<ui::Text>("hAlign", ValueType::Int,
                       [](ui::Text& t, const Json& v) {
                           // Out-of-range numbers are pulled to the nearest end instead of
                           // refused: -1 becomes 0 and 7 becomes 2, so the cast gets 0, 1 or 2.
                           t.setTextHorizontalAlignment(
                               static_cast<engine::TextHAlign>(std::clamp(v.get<int>(), 0, 2)));
                       }),
        prop<ui::Text>("vAlign", ValueType::Int,
                       [](ui::Text& t, const Json& v) {
                           // Clamped in the same way as "hAlign".
                           t.setTextVerticalAlignment(
                               static_cast<engine::TextVAlign>(std::clamp(v.get<int>(), 0, 2)));
                       }),
        prop<ui::Text>(
            "outline", ValueType::Object,
            [](ui::Text& t, const Json& v) { t.enableOutline(color4(v.at("color")), v.value("width", 1)); },
            fields({{"color", ValueType::Color, true}, {"width", ValueType::Int, false}})),
        prop<ui::Text>(
            "shadow", ValueType::Object,
            [](ui::Text& t, const Json& v) {
                // The colour can be read with at() because fields has made it required. Without an
                // offset the shadow is set at (2, -2).
                t.enableShadow(color4(v.at("color")),
                               v.contains("offset") ? vec2(v.at("offset")) : engine::Vec2{2, -2});
            },
            fields({{"color", ValueType::Color, true}, {"offset", ValueType::Vec2, false}})),
        prop<ui::Text>("text", ValueType::String,
                       [](ui::Text& t, const Json& v) { t.setString(v.get<std::string>()); }),
        prop<ui::Text>("area", ValueType::Size,
                       [](ui::Text& t, const Json& v) { t.setTextAreaSize(size2(v)); }),
    };
    kinds.push_back(kind<ui::Text>("Text", textProps + widgetSwitches()));

    // The font file is set before the text, since a bitmap font supplies the glyphs the text is
    // drawn with. The widget switches are not added here, so this kind takes no "touch" or
    // "enabled".
    kinds.push_back(kind<ui::TextBMFont>(
        "TextBMFont",
        {
            prop<ui::TextBMFont>(
                "font", ValueType::String,
                [](ui::TextBMFont& t, const Json& v) { t.setFntFile(v.get<std::string>()); }),
            prop<ui::TextBMFont>("text", ValueType::String,
                                 [](ui::TextBMFont& t, const Json& v) { t.setString(v.get<std::string>()); }),
        }));

    {
        // The atlas's properties only make sense together; they are read as one object.
        KindSpec atlas = kind<ui::TextAtlas>(
            "TextAtlas", {
                             prop<ui::TextAtlas>(
                                 "atlas", ValueType::Object,
                                 [](ui::TextAtlas& t, const Json& v) {
                                     // One call needs the text, the character map, the cell size
                                     // and the first character together. The map and both sizes
                                     // are required by fields; a missing text becomes empty and a
                                     // missing first character becomes "0". The separate "text"
                                     // property runs afterwards, so with "12" in the atlas object
                                     // and "7" beside it the node ends up showing "7".
                                     t.setProperty(
                                         v.value("text", std::string()), v.at("charMap").get<std::string>(),
                                         v.at("itemWidth").get<int>(), v.at("itemHeight").get<int>(),
                                         v.value("startChar", std::string("0")));
                                 },
                                 fields({{"text", ValueType::String, false},
                                         {"charMap", ValueType::String, true},
                                         {"itemWidth", ValueType::Int, true},
                                         {"itemHeight", ValueType::Int, true},
                                         {"startChar", ValueType::String, false}})),
                             prop<ui::TextAtlas>(
                                 "text", ValueType::String,
                                 [](ui::TextAtlas& t, const Json& v) { t.setString(v.get<std::string>()); }),
                         });
        kinds.push_back(std::move(atlas));
    }

    // The title's font, size and colour are set before the title itself, and the stretch settings
    // before the three state textures.
    kinds.push_back(kind<ui::Button>(
        "Button",
        std::vector<PropertySpec>{
            prop<ui::Button>("scale9", ValueType::Bool,
                             [](ui::Button& b, const Json& v) { b.setScale9Enabled(v.get<bool>()); }),
            prop<ui::Button>("capInsets", ValueType::Rect,
                             [](ui::Button& b, const Json& v) {
                                 // Switches nine-patch on for the button, so "scale9" can be left
                                 // out when insets are given.
                                 b.setScale9Enabled(true);
                                 b.setCapInsets(rect4(v));
                             }),
            prop<ui::Button>("normal", ValueType::String,
                             [](ui::Button& b, const Json& v) { b.loadTextureNormal(v.get<std::string>()); }),
            prop<ui::Button>(
                "pressed", ValueType::String,
                [](ui::Button& b, const Json& v) { b.loadTexturePressed(v.get<std::string>()); }),
            prop<ui::Button>(
                "disabled", ValueType::String,
                [](ui::Button& b, const Json& v) { b.loadTextureDisabled(v.get<std::string>()); }),
            prop<ui::Button>("titleFont", ValueType::String,
                             [](ui::Button& b, const Json& v) { b.setTitleFontName(v.get<std::string>()); }),
            prop<ui::Button>("titleFontSize", ValueType::Number,
                             [](ui::Button& b, const Json& v) { b.setTitleFontSize(v.get<float>()); }),
            prop<ui::Button>("titleColor", ValueType::Color3,
                             [](ui::Button& b, const Json& v) { b.setTitleColor(color3(v)); }),
            prop<ui::Button>("title", ValueType::String,
                             [](ui::Button& b, const Json& v) { b.setTitleText(v.get<std::string>()); }),
            prop<ui::Button>("pressedZoom", ValueType::Bool,
                             [](ui::Button& b, const Json& v) { b.setPressedActionEnabled(v.get<bool>()); }),
        } + widgetSwitches()));

    // "selected" stands after the five textures, so the box is ticked once its background and
    // cross are in place.
    kinds.push_back(kind<ui::CheckBox>(
        "CheckBox",
        std::vector<PropertySpec>{
            prop<ui::CheckBox>(
                "background", ValueType::String,
                [](ui::CheckBox& c, const Json& v) { c.loadTextureBackGround(v.get<std::string>()); }),
            prop<ui::CheckBox>("backgroundSelected", ValueType::String,
                               [](ui::CheckBox& c, const Json& v) {
                                   c.loadTextureBackGroundSelected(v.get<std::string>());
                               }),
            prop<ui::CheckBox>("backgroundDisabled", ValueType::String,
                               [](ui::CheckBox& c, const Json& v) {
                                   c.loadTextureBackGroundDisabled(v.get<std::string>());
                               }),
            prop<ui::CheckBox>(
                "cross", ValueType::String,
                [](ui::CheckBox& c, const Json& v) { c.loadTextureFrontCross(v.get<std::string>()); }),
            prop<ui::CheckBox>("crossDisabled", ValueType::String,
                               [](ui::CheckBox& c, const Json& v) {
                                   c.loadTextureFrontCrossDisabled(v.get<std::string>());
                               }),
            prop<ui::CheckBox>("selected", ValueType::Bool,
                               [](ui::CheckBox& c, const Json& v) { c.setSelected(v.get<bool>()); }),
        } + widgetSwitches()));

    // adopt is left empty, so a panel's children are added to it directly, unlike those of the
    // scrolling kinds below.
    kinds.push_back(kind<ui::Layout>("Panel", panelProperties() + widgetSwitches()));

    {
        // Adds "innerSize", the size of the scrolled content, to the panel and scroll properties.
        // As one of the kind's own properties it is applied before the common "size" of the view.
        KindSpec k = kind<ui::ScrollView>("ScrollView",
                                          panelProperties() + scrollProperties() +
                                              std::vector<PropertySpec>{
                                                  prop<ui::ScrollView>("innerSize", ValueType::Size,
                                                                       [](ui::ScrollView& s, const Json& v) {
                                                                           s.setInnerContainerSize(size2(v));
                                                                       }),
                                              } +
                                              widgetSwitches());
        // Without this the loader would fall back to addChild and the children would not scroll.
        k.adopt = adoptIntoContainer;
        kinds.push_back(std::move(k));
    }
    {
        KindSpec k = kind<ui::ListView>(
            "ListView",
            panelProperties() + scrollProperties() +
                std::vector<PropertySpec>{
                    prop<ui::ListView>(
                        "gravity", ValueType::String,
                        [](ui::ListView& l, const Json& v) {
                            // These six names must match the oneOf list below. A name in that list
                            // but not in this map would pass the check and then make at() throw
                            // when it is applied.
                            static const std::map<std::string, ui::ListGravity> names = {
                                {"left", ui::ListGravity::Left},
                                {"right", ui::ListGravity::Right},
                                {"centerHorizontal", ui::ListGravity::CenterHorizontal},
                                {"top", ui::ListGravity::Top},
                                {"bottom", ui::ListGravity::Bottom},
                                {"centerVertical", ui::ListGravity::CenterVertical}};
                            l.setGravity(names.at(v.get<std::string>()));
                        },
                        oneOf({"left", "right", "centerHorizontal", "top", "bottom", "centerVertical"})),
                    prop<ui::ListView>(
                        "itemMargin", ValueType::Number,
                        [](ui::ListView& l, const Json& v) { l.setItemsMargin(v.get<float>()); }),
                } +
                widgetSwitches());
        // The z value is dropped: children become list items in the order they are handed over, so
        // their order in the file decides where they appear.
        k.adopt = [](Node& parent, const engine::NodePtr& child, int) {
            static_cast<ui::ListView&>(parent).pushBackCustomItem(child);
        };
        kinds.push_back(std::move(k));
    }
    {
        // Takes the panel look and the switches but none of the scroll properties.
        KindSpec k = kind<ui::PageView>("PageView", panelProperties() + widgetSwitches());
        // Each child becomes a page of its own, the first child the first page. As with list
        // items, z plays no part.
        k.adopt = [](Node& parent, const engine::NodePtr& child, int) {
            static_cast<ui::PageView&>(parent).addPage(child);
        };
        kinds.push_back(std::move(k));
    }

    // "percent" comes after the bar, progress and ball textures, so the ball exists before it is
    // placed. It must be a whole number here, so 12.5 is refused, while a LoadingBar accepts it.
    kinds.push_back(kind<ui::Slider>(
        "Slider",
        std::vector<PropertySpec>{
            prop<ui::Slider>("scale9", ValueType::Bool,
                             [](ui::Slider& s, const Json& v) { s.setScale9Enabled(v.get<bool>()); }),
            prop<ui::Slider>("capInsets", ValueType::Rect,
                             [](ui::Slider& s, const Json& v) {
                                 // Insets turn nine-patch on for the slider as well, overriding an
                                 // earlier "scale9" of false.
                                 s.setScale9Enabled(true);
                                 s.setCapInsets(rect4(v));
                             }),
            prop<ui::Slider>("bar", ValueType::String,
                             [](ui::Slider& s, const Json& v) { s.loadBarTexture(v.get<std::string>()); }),
            prop<ui::Slider>(
                "progress", ValueType::String,
                [](ui::Slider& s, const Json& v) { s.loadProgressBarTexture(v.get<std::string>()); }),
            prop<ui::Slider>(
                "ball", ValueType::String,
                [](ui::Slider& s, const Json& v) { s.loadSlidBallTextureNormal(v.get<std::string>()); }),
            prop<ui::Slider>(
                "ballPressed", ValueType::String,
                [](ui::Slider& s, const Json& v) { s.loadSlidBallTexturePressed(v.get<std::string>()); }),
            prop<ui::Slider>(
                "ballDisabled", ValueType::String,
                [](ui::Slider& s, const Json& v) { s.loadSlidBallTextureDisabled(v.get<std::string>()); }),
            prop<ui::Slider>("percent", ValueType::Int,
                             [](ui::Slider& s, const Json& v) { s.setPercent(v.get<int>()); }),
        } + widgetSwitches()));

    // Has no widget switches. "percent" may be a fraction, and it is applied after the texture it
    // cuts off and before the direction.
    kinds.push_back(kind<ui::LoadingBar>(
        "LoadingBar",
        {
            prop<ui::LoadingBar>("scale9", ValueType::Bool,
                                 [](ui::LoadingBar& b, const Json& v) { b.setScale9Enabled(v.get<bool>()); }),
            prop<ui::LoadingBar>("capInsets", ValueType::Rect,
                                 [](ui::LoadingBar& b, const Json& v) {
                                     // The same implied switch as in the other stretchable kinds.
                                     b.setScale9Enabled(true);
                                     b.setCapInsets(rect4(v));
                                 }),
            prop<ui::LoadingBar>(
                "texture", ValueType::String,
                [](ui::LoadingBar& b, const Json& v) { b.loadTexture(v.get<std::string>()); }),
            prop<ui::LoadingBar>("percent", ValueType::Number,
                                 [](ui::LoadingBar& b, const Json& v) { b.setPercent(v.get<float>()); }),
            prop<ui::LoadingBar>(
                "direction", ValueType::String,
                [](ui::LoadingBar& b, const Json& v) {
                    // Everything but "left" falls to the right-hand case; the oneOf check lets
                    // nothing except "right" get that far.
                    b.setDirection(v.get<std::string>() == "left" ? ui::LoadingBar::Direction::Left
                                                                  : ui::LoadingBar::Direction::Right);
                },
                oneOf({"left", "right"})),
        }));

    // The length limit and the password settings stand before "text", so a preset text is set with
    // both already in force.
    kinds.push_back(kind<ui::TextField>(
        "TextField",
        std::vector<PropertySpec>{
            prop<ui::TextField>("font", ValueType::String,
                                [](ui::TextField& f, const Json& v) { f.setFontName(v.get<std::string>()); }),
            prop<ui::TextField>("fontSize", ValueType::Number,
                                [](ui::TextField& f, const Json& v) { f.setFontSize(v.get<float>()); }),
            prop<ui::TextField>("textColor", ValueType::Color,
                                [](ui::TextField& f, const Json& v) { f.setTextColor(color4(v)); }),
            prop<ui::TextField>("placeholderColor", ValueType::Color,
                                [](ui::TextField& f, const Json& v) { f.setPlaceHolderColor(color4(v)); }),
            prop<ui::TextField>(
                "placeholder", ValueType::String,
                [](ui::TextField& f, const Json& v) { f.setPlaceHolder(v.get<std::string>()); }),
            prop<ui::TextField>("maxLength", ValueType::Int,
                                [](ui::TextField& f, const Json& v) {
                                    // One number sets both the limit and its switch: 10 limits the
                                    // text to ten, while 0 or a negative number turns the limit
                                    // off.
                                    f.setMaxLength(v.get<int>());
                                    f.setMaxLengthEnabled(v.get<int>() > 0);
                                }),
            prop<ui::TextField>("password", ValueType::Bool,
                                [](ui::TextField& f, const Json& v) { f.setPasswordEnabled(v.get<bool>()); }),
            prop<ui::TextField>("passwordChar", ValueType::String,
                                [](ui::TextField& f, const Json& v) {
                                    f.setPasswordStyleText(v.get<std::string>());
                                }),
            prop<ui::TextField>("text", ValueType::String,
                                [](ui::TextField& f, const Json& v) { f.setString(v.get<std::string>()); }),
            prop<ui::TextField>("area", ValueType::Size,
                                [](ui::TextField& f, const Json& v) { f.setTextAreaSize(size2(v)); }),
        } + widgetSwitches()));

    // As with TextField, the limit and the input flag come before the text. Here "maxLength" is
    // handed on as it is, with no separate switch for it.
    kinds.push_back(kind<ui::EditBox>(
        "EditBox",
        std::vector<PropertySpec>{
            prop<ui::EditBox>("background", ValueType::String, [](ui::EditBox& e, const Json& v) { e.setBackground(v.get<std::string>()); }),
            prop<ui::EditBox>("font", ValueType::String, [](ui::EditBox& e, const Json& v) { e.setFontName(v.get<std::string>()); }),
            prop<ui::EditBox>("fontSize", ValueType::Number, [](ui::EditBox& e, const Json& v) { e.setFontSize(v.get<float>()); }),
            prop<ui::EditBox>("fontColor", ValueType::Color, [](ui::EditBox& e, const Json& v) { e.setFontColor(color4(v)); }),
            prop<ui::EditBox>("placeholderColor", ValueType::Color,
                              [](ui::EditBox& e, const Json& v) { e.setPlaceholderFontColor(color4(v)); }),
            prop<ui::EditBox>("placeholder", ValueType::String, [](ui::EditBox& e, const Json& v) { e.setPlaceHolder(v.get<std::string>()); }),
            prop<ui::EditBox>("maxLength", ValueType::Int, [](ui::EditBox& e, const Json& v) { e.setMaxLength(v.get<int>()); }),
            prop<ui::EditBox>("inputFlag", ValueType::String,
                              [](ui::EditBox& e, const Json& v) {
                                  // Two choices, so anything but "password" means sensitive; the
                                  // check below refuses other names.
                                  e.setInputFlag(v.get<std::string>() == "password" ? ui::EditBoxInputFlag::Password
                                                                                    : ui::EditBoxInputFlag::Sensitive);
                              },
                              oneOf({"password", "sensitive"})),
            prop<ui::EditBox>("text", ValueType::String, [](ui::EditBox& e, const Json& v) { e.setText(v.get<std::string>()); }),
        } + widgetSwitches()));

    {
        // The file decides the emitter, so the system is made from it; a layout's blend then wins.
        KindSpec k;
        k.name = "Particle";
        // The one make in this table that reads the node's JSON, because create wants the file
        // name. This is why the spec is put together by hand and not by the kind template.
        k.make = [](const Json& node) {
            return std::static_pointer_cast<Node>(
                engine::ParticleSystem::create(node.value("file", std::string())));
        };
        // The same test the template would give; it must be set here because the spec does not
        // come from there.
        k.isKind = [](const Node& n) { return dynamic_cast<const engine::ParticleSystem*>(&n) != nullptr; };
        // The file before the blend pair, so a layout's blend wins over the file's.
        k.properties = {
            prop<engine::ParticleSystem>(
                "file", ValueType::String,
                [](engine::ParticleSystem& p, const Json& v) { p.initWithFile(v.get<std::string>()); }),
            prop<engine::ParticleSystem>(
                "blend", ValueType::IntPair,
                [](engine::ParticleSystem& p, const Json& v) { p.setBlendFunc(blendOf(v)); }),
        };
        kinds.push_back(std::move(k));
    }

    // The stencil is not among these properties. NodeDef holds it as a node definition of its own,
    // apart from the children.
    kinds.push_back(kind<engine::ClippingNode>(
        "ClippingNode", {
                            prop<engine::ClippingNode>("alphaThreshold", ValueType::Number,
                                                       [](engine::ClippingNode& c, const Json& v) {
                                                           c.setAlphaThreshold(v.get<float>());
                                                       }),
                            prop<engine::ClippingNode>(
                                "inverted", ValueType::Bool,
                                [](engine::ClippingNode& c, const Json& v) { c.setInverted(v.get<bool>()); }),
                            prop<engine::ClippingNode>("clipRect", ValueType::Bool,
                                                       [](engine::ClippingNode& c, const Json& v) {
                                                           c.setClipsToRect(v.get<bool>());
                                                       }),
                        }));

    {
        // No properties of its own: what a layout can say about the layer's colour goes through
        // the common "color" and "opacity".
        KindSpec k = kind<engine::LayerColor>("Layer", {});
        kinds.push_back(std::move(k));
    }

    // Embedded layouts and custom widgets are built by the loader itself; their kinds carry no properties.
    {
        // make stays empty, and calling an empty std::function throws, so the loader has to
        // recognise this kind before it would call make. isKind accepts any node, as the embedded
        // root may be of any class.
        KindSpec k;
        k.name = "Embedded";
        k.isKind = [](const Node&) { return true; };
        kinds.push_back(std::move(k));
    }
    {
        // Also without make. A custom widget's properties come from its base kind, which NodeDef
        // keeps in a field of its own, so the answer here rules nothing out.
        KindSpec k;
        k.name = "Custom";
        k.isKind = [](const Node&) { return true; };
        kinds.push_back(std::move(k));
    }
    return kinds;
}

// Built on the first call and not changed afterwards. Parsed definitions hold pointers to these
// specs and their properties, so adding or removing entries later would leave those pointers
// dangling.
const std::vector<KindSpec>& kinds() {
    static const std::vector<KindSpec> all = buildKinds();
    return all;
}

// Builds the properties that every kind accepts; they run after the kind's own. The order matters
// where two entries touch the same state: "rotationSkew" after "rotation", and "userData" after
// "relativeLayout".
std::vector<PropertySpec> buildCommon() {
    return {
        prop<Node>("name", ValueType::String,
                   [](Node& n, const Json& v) { n.setName(v.get<std::string>()); }),
        prop<Node>("tag", ValueType::Int, [](Node& n, const Json& v) { n.setTag(v.get<int>()); }),
        prop<Node>("anchor", ValueType::Vec2, [](Node& n, const Json& v) { n.setAnchorPoint(vec2(v)); }),
        prop<Node>("size", ValueType::Size, [](Node& n, const Json& v) { n.setContentSize(size2(v)); }),
        prop<Node>("position", ValueType::Vec2, [](Node& n, const Json& v) { n.setPosition(vec2(v)); }),
        prop<Node>("scale", ValueType::NumberOrVec2,
                   [](Node& n, const Json& v) {
                       // Both forms end as a pair, so a scale of 0.5 is set as (0.5, 0.5).
                       const engine::Vec2 s = scaleOf(v);
                       n.setScale(s.x, s.y);
                   }),
        prop<Node>("rotation", ValueType::Number,
                   [](Node& n, const Json& v) { n.setRotation(v.get<float>()); }),
        prop<Node>("rotationSkew", ValueType::Vec2,
                   [](Node& n, const Json& v) {
                       // Runs after "rotation" and sets each axis by itself, so with a rotation of
                       // 30 and a rotationSkew of [10, 20] the node ends with 10 and 20.
                       n.setRotationSkewX(num(v, 0));
                       n.setRotationSkewY(num(v, 1));
                   }),
        prop<Node>("skew", ValueType::Vec2,
                   [](Node& n, const Json& v) {
                       // A shear, kept apart from the per-axis rotation above; a layout may give
                       // both.
                       n.setSkewX(num(v, 0));
                       n.setSkewY(num(v, 1));
                   }),
        prop<Node>("color", ValueType::Color3, [](Node& n, const Json& v) { n.setColor(color3(v)); }),
        prop<Node>("opacity", ValueType::Byte, [](Node& n, const Json& v) { n.setOpacity(byte(v)); }),
        prop<Node>("cascadeOpacity", ValueType::Bool,
                   [](Node& n, const Json& v) { n.setCascadeOpacityEnabled(v.get<bool>()); }),
        prop<Node>("cascadeColor", ValueType::Bool,
                   [](Node& n, const Json& v) { n.setCascadeColorEnabled(v.get<bool>()); }),
        prop<Node>("flipX", ValueType::Bool, [](Node& n, const Json& v) { n.setFlippedX(v.get<bool>()); }),
        prop<Node>("flipY", ValueType::Bool, [](Node& n, const Json& v) { n.setFlippedY(v.get<bool>()); }),
        prop<Node>("visible", ValueType::Bool, [](Node& n, const Json& v) { n.setVisible(v.get<bool>()); }),
        prop<Node>("relativeLayout", ValueType::Object,
                   [](Node& n, const Json& v) { n.userData()["relativeLayout"] = v; }),
        prop<Node>("userData", ValueType::Object,
                   [](Node& n, const Json& v) {
                       // Merged key by key instead of replacing the whole map, so entries already
                       // on the node stay unless the same key is given. A "relativeLayout" key in
                       // here replaces the one set just before.
                       for (const auto& [key, value] : v.items())
                           n.userData()[key] = value;
                   }),
    };
}

}  // namespace

// Compares the exact name, case included, and returns null for an unknown one, so callers must
// test the result. The pointer stays valid because the table is not rebuilt.
const KindSpec* findKind(std::string_view name) {
    for (const KindSpec& k : kinds()) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

// In table order, with Embedded and Custom included, although those two have no make.
std::vector<std::string> kindNames() {
    std::vector<std::string> names;
    for (const KindSpec& k : kinds())
        names.push_back(k.name);
    return names;
}

// Kept for the life of the program for the same reason as the kinds: definitions point at these
// entries.
const std::vector<PropertySpec>& commonProperties() {
    static const std::vector<PropertySpec> common = buildCommon();
    return common;
}

// Each phrase is worded to follow "must be " in checkValue, so a new one has to read well there.
const char* typeName(ValueType type) {
    switch (type) {
        case ValueType::Bool:
            return "true or false";
        case ValueType::Int:
            return "a whole number";
        case ValueType::Number:
            return "a number";
        case ValueType::String:
            return "a string";
        case ValueType::Vec2:
            return "[x, y]";
        case ValueType::Size:
            return "[width, height]";
        case ValueType::Rect:
            return "[x, y, width, height]";
        case ValueType::Color3:
            return "[r, g, b] of 0..255";
        case ValueType::Color:
            return "[r, g, b] or [r, g, b, a] of 0..255";
        case ValueType::Byte:
            return "a whole number 0..255";
        case ValueType::NumberOrVec2:
            return "a number or [x, y]";
        case ValueType::IntPair:
            return "[a, b] of whole numbers";
        case ValueType::Object:
            return "an object";
    }
    // Reached just for a value outside the enumeration. With no default case, a compiler can warn
    // when a new type is left out above.
    return "?";
}

namespace {
// The count must match exactly, and whole numbers and fractions both qualify: [1, 2.5] passes for
// two, [1, "2"] and [1, 2, 3] do not.
bool numbers(const Json& v, std::size_t n) {
    return v.is_array() && v.size() == n &&
           std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
}
// The type is tested first, since get would throw on a string. A value written as 255.0 is a float
// to the parser and fails, as do -1 and 256.
bool isByte(const Json& v) {
    return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 255;
}
bool bytes(const Json& v, std::size_t n) {
    return v.is_array() && v.size() == n && std::all_of(v.begin(), v.end(), isByte);
}
}  // namespace

// Tests the shape and range of a value, and its reason quotes the value itself: 300 as a Byte
// gives: must be a whole number 0..255, not 300. ok starts as false, so a type without a case here
// is refused, not let through.
std::string checkValue(ValueType type, const Json& v) {
    bool ok = false;
    switch (type) {
        case ValueType::Bool:
            ok = v.is_boolean();
            break;
        case ValueType::Int:
            // A number written with a fraction part is refused, even 3.0.
            ok = v.is_number_integer();
            break;
        case ValueType::Number:
            ok = v.is_number();
            break;
        case ValueType::String:
            ok = v.is_string();
            break;
        case ValueType::Vec2:
            ok = numbers(v, 2);
            break;
        case ValueType::Size:
            // numbers() must hold before the elements are read. Zero is allowed, so [0, 0] passes
            // and [-1, 5] does not.
            ok = numbers(v, 2) && v[0].get<double>() >= 0 && v[1].get<double>() >= 0;
            break;
        case ValueType::Rect:
            // Unlike Size, negative widths and heights are let through.
            ok = numbers(v, 4);
            break;
        case ValueType::Color3:
            ok = bytes(v, 3);
            break;
        case ValueType::Color:
            // Both lengths are valid because color4 fills in a missing alpha.
            ok = bytes(v, 3) || bytes(v, 4);
            break;
        case ValueType::Byte:
            ok = isByte(v);
            break;
        case ValueType::NumberOrVec2:
            ok = v.is_number() || numbers(v, 2);
            break;
        case ValueType::Object:
            // Says nothing about the keys inside. Those are left to the property's own check, such
            // as fields; "relativeLayout" and "userData" have none and take any object.
            ok = v.is_object();
            break;
        case ValueType::IntPair:
            // The length is tested before the elements are read, and each must be whole, so [1,
            // 0.5] is refused.
            ok = v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer();
            break;
    }
    return ok ? std::string() : std::string("must be ") + typeName(type) + ", not " + v.dump();
}

}  // namespace layout
