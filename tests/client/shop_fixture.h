#pragma once
// The hall's fixture with the shops' HTTP requests held until a test answers them, the drawn pictures
// on the search paths and helpers for the shops' list cells.
#include <string>
#include <vector>

#include "app/modules/shop/HCPriceList.h"
#include "app/modules/shop/HCShopView.h"
#include "engine/ui/TableView.h"
#include "hall_fixture.h"

namespace shoptest {

using nlohmann::ordered_json;

class ShopTest : public halltest::HallTest {
protected:
    struct Request {
        std::string url;
        HCPriceList::Answer answer;
        double timeoutSeconds = 0;
    };

    void SetUp() override {
        HallTest::SetUp();
        auto paths = engine::FileUtils::instance().searchPaths();
        paths.push_back(std::string(HC_BINARY_DIR) + "/art/res");
        engine::FileUtils::instance().setSearchPaths(paths);
        HCShopView::deafaultData.reset();
        HCPriceList::setTransport(
            [this](const engine::HttpRequest& request, HCPriceList::Answer answer) {
                requests.push_back({request.url, answer, request.timeoutSeconds});
            });
    }
    void TearDown() override {
        HCPriceList::setTransport({});
        HCShopView::deafaultData.reset();
        HallTest::TearDown();
    }

    // Answers the oldest waiting request whose address holds `part`; false when none waits.
    bool answer(const std::string& part, int status, const std::string& body) {
        for (auto it = requests.begin(); it != requests.end(); ++it) {
            if (it->url.find(part) == std::string::npos) continue;
            Request request = *it;
            requests.erase(it);
            request.answer(status, body);
            runFrames(1);
            return true;
        }
        return false;
    }
    std::size_t waiting(const std::string& part) const {
        std::size_t count = 0;
        for (const Request& request : requests)
            count += request.url.find(part) != std::string::npos;
        return count;
    }

    // The row (or cell) layouts of a table view, in index order, of the cells that exist.
    static std::vector<engine::NodePtr> rows(const std::shared_ptr<engine::ui::TableView>& table,
                                             const std::string& rowName) {
        std::vector<engine::NodePtr> found;
        if (!table) return found;
        for (std::size_t i = 0; i < table->numberOfCells(); ++i) {
            auto cell = table->cellAtIndex(i);
            if (cell) found.push_back(cell->getChildByName(rowName));
        }
        return found;
    }
    static std::string textOf(const engine::NodePtr& row, const std::string& name) {
        auto label = row ? std::dynamic_pointer_cast<engine::ui::Text>(row->getChildByName(name)) : nullptr;
        return label ? label->string() : "?";
    }
    static bool shown(const engine::NodePtr& row, const std::string& name) {
        auto child = row ? row->getChildByName(name) : nullptr;
        return child && child->isVisible();
    }
    // A press and, apart, a release on a node.
    static void pressOn(const engine::NodePtr& node) {
        ASSERT_TRUE(node);
        engine::Director::get().dispatchTouch(engine::TouchPhase::Began, centreOf(node));
    }
    static void releaseOn(const engine::NodePtr& node) {
        ASSERT_TRUE(node);
        engine::Director::get().dispatchTouch(engine::TouchPhase::Ended, centreOf(node));
    }

    std::vector<Request> requests;
};

}  // namespace shoptest
