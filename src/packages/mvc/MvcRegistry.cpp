/*
 * Keeps view and model factories in two separate maps, so one path may name both a view and a
 * model. Lookups return pointers into the maps, while the listings are copies in path order.
 * Removing a path drops its factory but leaves the objects already made alone.
 */
#include "packages/mvc/MvcRegistry.h"

#include <map>

namespace {
// Function-local, so registrations from any translation unit find them constructed.
struct ViewEntry {
    MvcRegistry::ViewFactory factory;
    const ViewClass* viewClass = nullptr;
};
std::map<std::string, ViewEntry, std::less<>>& viewTable() {
    static std::map<std::string, ViewEntry, std::less<>> table;
    return table;
}
std::map<std::string, MvcRegistry::ModelFactory, std::less<>>& modelTable() {
    static std::map<std::string, MvcRegistry::ModelFactory, std::less<>> table;
    return table;
}
}  // namespace

void MvcRegistry::addView(const std::string& path, ViewFactory factory, const ViewClass* viewClass) {
    // Replaces the whole entry: registering a path again without a descriptor also resets its
    // viewClass to null.
    viewTable()[path] = ViewEntry{std::move(factory), viewClass};
}

void MvcRegistry::addModel(const std::string& path, ModelFactory factory) {
    modelTable()[path] = std::move(factory);
}

void MvcRegistry::removeView(const std::string& path) {
    viewTable().erase(path);
}

void MvcRegistry::removeModel(const std::string& path) {
    modelTable().erase(path);
}

const MvcRegistry::ViewFactory* MvcRegistry::findView(std::string_view path) {
    auto found = viewTable().find(path);
    // Points at the factory inside the map: other insertions leave it valid, removeView() on this
    // path invalidates it, and a new registration changes what it refers to.
    return found == viewTable().end() ? nullptr : &found->second.factory;
}

const MvcRegistry::ModelFactory* MvcRegistry::findModel(std::string_view path) {
    auto found = modelTable().find(path);
    return found == modelTable().end() ? nullptr : &found->second;
}

std::vector<MvcRegistry::RegisteredView> MvcRegistry::views() {
    std::vector<RegisteredView> listed;
    for (const auto& [path, entry] : viewTable())
        listed.push_back(RegisteredView{path, entry.viewClass});
    return listed;
}

std::vector<std::string> MvcRegistry::models() {
    std::vector<std::string> listed;
    for (const auto& [path, factory] : modelTable())
        listed.push_back(path);
    return listed;
}
