#include "packages/mvc/MvcRegistry.h"

#include <map>

namespace {
// Function-local, so registrations from any translation unit find them constructed.
std::map<std::string, MvcRegistry::ViewFactory, std::less<>>& views() {
    static std::map<std::string, MvcRegistry::ViewFactory, std::less<>> table;
    return table;
}
std::map<std::string, MvcRegistry::ModelFactory, std::less<>>& models() {
    static std::map<std::string, MvcRegistry::ModelFactory, std::less<>> table;
    return table;
}
}  // namespace

void MvcRegistry::addView(const std::string& path, ViewFactory factory) {
    views()[path] = std::move(factory);
}

void MvcRegistry::addModel(const std::string& path, ModelFactory factory) {
    models()[path] = std::move(factory);
}

void MvcRegistry::removeView(const std::string& path) {
    views().erase(path);
}

void MvcRegistry::removeModel(const std::string& path) {
    models().erase(path);
}

const MvcRegistry::ViewFactory* MvcRegistry::findView(std::string_view path) {
    auto found = views().find(path);
    return found == views().end() ? nullptr : &found->second;
}

const MvcRegistry::ModelFactory* MvcRegistry::findModel(std::string_view path) {
    auto found = models().find(path);
    return found == models().end() ? nullptr : &found->second;
}
