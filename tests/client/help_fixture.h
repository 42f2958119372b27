// A game's help popup opened from its room list, as a player opens it: the packaged pages found under the
// modules' folder as at start-up, the room list of the game, a press on its help button.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "engine/files/FileUtils.h"
#include "hall_fixture.h"

namespace halltest {

template <class Popup>
class RoomListHelp : public HallTest {
protected:
    explicit RoomListHelp(std::string game) : game_(std::move(game)) {}

    void SetUp() override {
        HallTest::SetUp();
        auto paths = engine::FileUtils::instance().searchPaths();
        paths.push_back(std::string(HC_SOURCE_DIR) + "/src/app/modules");
        engine::FileUtils::instance().setSearchPaths(paths);
        HCRoomListView::times = 1;
    }
    std::shared_ptr<Popup> openFromTheRoomList() {
        session().HCCurrentGameName = game_;
        enter("halltest.Before");
        list_ = std::dynamic_pointer_cast<HCRoomListView>(enter(kRoomListView));
        EXPECT_TRUE(list_);
        if (!list_) return nullptr;
        runFrames(2);
        list_->touchUp(list_->field("RoomList_HelpBtn"));
        auto popup = std::dynamic_pointer_cast<Popup>(ui().HCCurrentNode());
        EXPECT_TRUE(popup);
        return popup;
    }
    // Frames at 60 a second.
    static void seconds(double s) { runFrames(static_cast<int>(s * 60 + 0.5)); }

    std::shared_ptr<HCRoomListView> list_;

private:
    std::string game_;
};

}  // namespace halltest
