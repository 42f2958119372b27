// Every view the client registers, built with its model from its own layout on a started client against
// the test host: a layout key, a field or a click binding that its layout lacks fails here, not when a
// player first opens the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HCApp.h"
#include "login_fixture.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

using logintest::LoginTest;

std::vector<std::string> registeredViewNames() {
    std::vector<std::string> names;
    for (const MvcRegistry::RegisteredView& view : MvcRegistry::views()) {
        if (view.viewClass) names.push_back(view.viewClass->viewName());
    }
    return names;
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
}

class EveryView : public LoginTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryView, BuildsWithItsModelFromItsOwnLayout) {
    // Popups open over the login scene, as they would over any scene.
    ASSERT_TRUE(enterLogin());
    const std::string& viewName = GetParam();
    std::shared_ptr<ViewBase> view;
    ASSERT_NO_THROW(view = services().HCApp().createView(viewName)) << viewName;
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getName(), viewName);
    const ViewClassFields& own = view->viewClassOfInstance().own();
    if (own.RESOURCE_FILENAME) {
        EXPECT_TRUE(view->getResourceNode()) << *own.RESOURCE_FILENAME;
    }
    if (own.RESOURCE_BINDING) {
        for (const ResourceBinding& binding : *own.RESOURCE_BINDING)
            EXPECT_TRUE(view->field(binding.node)) << binding.node;
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryView, ::testing::ValuesIn(registeredViewNames()), caseName);

TEST(ViewRegistry, ListsEachDeclaredViewUnderItsRootAndViewName) {
    bool login = false;
    for (const MvcRegistry::RegisteredView& view : MvcRegistry::views()) {
        // Test doubles register bare factories; every declared view is listed with its declaration.
        if (!view.viewClass) continue;
        EXPECT_TRUE(view.path.ends_with("." + view.viewClass->viewName())) << view.path;
        EXPECT_TRUE(MvcRegistry::findView(view.path)) << view.path;
        if (view.path == "app.modules.login.HCLoginView") {
            login = true;
            EXPECT_EQ(view.viewClass->name(), "HCLoginView");
            EXPECT_EQ(view.viewClass->own().RESOURCE_FILENAME, "Login");
            EXPECT_EQ(view.viewClass->own().RESOURCE_PREFIX, "Login_");
        }
    }
    EXPECT_TRUE(login);
}

}  // namespace
