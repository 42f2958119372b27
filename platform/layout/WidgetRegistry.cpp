/*
 * Keeps one process-wide map from module name to builder; adding, removing and finding all pass
 * the name through keyOf() first, so different spellings of a module meet in one entry.
 */
#include "layout/WidgetRegistry.h"

#include <map>

#include "layout/Loader.h"

namespace layout {

namespace {
// Function-local so that registrations made during static initialisation find it ready.
std::map<std::string, WidgetRegistry::Builder, std::less<>>& registry() {
    static std::map<std::string, WidgetRegistry::Builder, std::less<>> widgets;
    return widgets;
}

// "Widgets.MButton" and "Widgets/MButton" are one module.
std::string keyOf(std::string_view module) {
    std::string key = Loader::canonicalName(module);
    // A name with no canonical form is kept under its raw spelling rather than an empty key.
    return key.empty() ? std::string(module) : key;
}
}  // namespace

void WidgetRegistry::add(const std::string& module, Builder builder) {
    registry()[keyOf(module)] = std::move(builder);
}

void WidgetRegistry::remove(const std::string& module) {
    registry().erase(keyOf(module));
}

bool WidgetRegistry::contains(std::string_view module) {
    return find(module) != nullptr;
}

// The pointer leads into the map: other adds leave it valid, removing this module does not.
const WidgetRegistry::Builder* WidgetRegistry::find(std::string_view module) {
    auto it = registry().find(keyOf(module));
    return it == registry().end() ? nullptr : &it->second;
}

std::vector<std::string> WidgetRegistry::names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : registry())
        names.push_back(name);
    return names;
}

}  // namespace layout
