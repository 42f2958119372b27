#pragma once
// The nodes of one seat ("DDZ_Player_" and the seat's name) and the drawing of a seat's state onto them:
// name, avatar, open-hand mark, title, money, card count, the last play ("Grid_Pokers", 0.65), the open
// hand ("Grid_Showdown", 0.25) and the status image.
#include <memory>
#include <string>
#include <vector>

#include "app/games/ddz/modules/player/DDZPlayer.h"
#include "engine/core/Node.h"

class DDZPlayerNodes {
public:
    static constexpr float kTableScale = 0.65f;
    static constexpr float kShowdownScale = 0.25f;

    // Finds the seat's nodes under its root and sets its two grids.
    void init(const engine::NodePtr& seatRoot, const std::string& seat);
    // The seat shows what the state says; match mode shows the match money icon.
    void draw(const DDZPlayer& player, bool matchMode);

    engine::NodePtr root() const { return root_.lock(); }
    // A node under the seat by its path ("Infos/Button_Avatar/Image_Avatar").
    engine::NodePtr node(const char* path) const;

private:
    void drawCards(const char* grid, const std::vector<int>& cards, std::vector<int>& drawn, float scale);

    std::weak_ptr<engine::Node> root_;
    std::vector<int> drawnTable_;
    std::vector<int> drawnShowdown_;
    bool drawnOnce_ = false;
};
