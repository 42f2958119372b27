#pragma once
// Custom widgets by module name ("Widgets.MButton"). A layout node of kind "Custom" names the module and the
// base kind whose properties it carries; the loader calls the builder with the node's JSON, applies the base
// kind's properties to the node it returns, builds its children and only then adds it to its parent, so a
// widget's enter hook can override what the layout set.
//
// Register at static-initialisation time (HC_REGISTER_WIDGET) so that every program, the layout check
// included, knows the widget before any layout is loaded.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
using NodePtr = std::shared_ptr<Node>;
}  // namespace engine

namespace layout {

class WidgetRegistry {
public:
    using Builder = std::function<engine::NodePtr(const nlohmann::json& properties)>;

    // A later add of the same name replaces the earlier one.
    static void add(const std::string& module, Builder builder);
    static void remove(const std::string& module);
    static bool contains(std::string_view module);
    // Null when the module is not registered.
    static const Builder* find(std::string_view module);
    static std::vector<std::string> names();
};

namespace detail {
struct WidgetRegistration {
    WidgetRegistration(const char* module, WidgetRegistry::Builder builder) {
        WidgetRegistry::add(module, std::move(builder));
    }
};
}  // namespace detail

}  // namespace layout

#define HC_WIDGET_CONCAT_(a, b) a##b
#define HC_WIDGET_CONCAT(a, b) HC_WIDGET_CONCAT_(a, b)
// HC_REGISTER_WIDGET("Widgets.MButton", [](const nlohmann::json&) { return MButton::create(); });
#define HC_REGISTER_WIDGET(module, builder)                                                              \
    static const ::layout::detail::WidgetRegistration HC_WIDGET_CONCAT(hcWidgetRegistration_, __LINE__)( \
        module, builder)
