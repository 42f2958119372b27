#pragma once
// The small personal card: a popup over a game table showing one player's avatar with its halo,
// nickname, gender icon, ID and coins. It shows what it is given over the player's own record and has
// no control but its close button.
#include <memory>

#include <nlohmann/json.hpp>

#include "packages/mvc/ViewBase.h"

namespace engine {
class Sprite;
}

class SmallPersonalView : public ViewBase {
public:
    static const ViewClass& viewClass();

    // Fills the card: the player's own record with every field of record (when given) copied over it.
    // The face number is FaceId, else FaceID, else 1.
    void forAssignment(const nlohmann::ordered_json& record = nullptr);

    // The avatar made by the last fill.
    std::shared_ptr<engine::Sprite> headImage;

private:
    void showAvatar(const std::string& face);

    engine::NodePtr halo_;
};
