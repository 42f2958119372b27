/*
 * Puts the state of one seat onto its nodes. `init` has to come first: it keeps the root, sets up
 * both card grids and forgets what was drawn. After that each `draw` looks its nodes up by path
 * and writes the whole state again, apart from the cards, whose grids are rebuilt when their list
 * differs from the one last drawn. The root is held weakly, so once the seat's nodes are gone
 * `draw` does nothing.
 */
#include "app/games/ddz/modules/player/DDZPlayerNodes.h"

#include "app/games/ddz/modules/base/DDZPoker.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

// Null both for a null node and for a node of another type, so the one test in `setText` and
// `setImage` covers a missing node too.
template <class T>
std::shared_ptr<T> as(const engine::NodePtr& node) {
    return std::dynamic_pointer_cast<T>(node);
}

void show(const engine::NodePtr& node, bool visible) {
    if (node) node->setVisible(visible);
}

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = as<engine::ui::Text>(node)) label->setString(text);
}

void setImage(const engine::NodePtr& node, const std::string& image) {
    if (auto picture = as<engine::ui::ImageView>(node)) HCUtilsView::loadHCTexture(*picture, image);
}

}  // namespace

void DDZPlayerNodes::init(const engine::NodePtr& seatRoot, const std::string& seat) {
    root_ = seatRoot;
    // Children drawn under an earlier root say nothing about this one, so the memory of them goes
    // as the grids are emptied.
    drawnTable_.clear();
    drawnShowdown_.clear();
    drawnOnce_ = false;
    const std::string corner = seat == "Left" ? "left_top" : seat == "Right" ? "right_top" : "center_center";
    if (auto grid = node("Grid_Pokers")) {
        grid->removeAllChildren();
        HCUtilsView::setHCGridConfig(*grid, {.startCorner = corner,
                                             .cellSize = engine::Size{75.4f, 102.7f},
                                             .positionSpacing = engine::Vec2{31, -45},
                                             .horizontalFirst = true});
    }
    if (auto grid = node("Grid_Showdown")) {
        grid->removeAllChildren();
        HCUtilsView::setHCGridConfig(*grid, {.startCorner = "left_top",
                                             .cellSize = engine::Size{29, 39.5f},
                                             .positionSpacing = engine::Vec2{15, -23},
                                             .horizontalFirst = true});
    }
}

engine::NodePtr DDZPlayerNodes::node(const char* path) const {
    return HCUtilsView::getHCChildByName(root_.lock(), path);
}

void DDZPlayerNodes::draw(const DDZPlayer& player, bool matchMode) {
    if (!root_.lock()) return;
    const DDZPlayer::Shown& shown = player.shown;
    setText(node("Infos/Text_Nickname"), shown.nickname);
    setImage(node("Infos/Button_Avatar/Image_Avatar"), shown.avatar);
    show(node("Infos/Button_Avatar/Image_Showdown"), player.isShowdown);
    const engine::NodePtr title = node("Infos/Button_Avatar/Image_Title");
    // The picture is changed only while there is a title; without one the node is just hidden and
    // keeps its old picture.
    if (shown.title) setImage(title, *shown.title);
    show(title, shown.title.has_value());
    show(node("Infos/View_Money"), shown.moneyView);
    setText(node("Infos/View_Money/Text_Money"), shown.money);
    if (matchMode) setImage(node("Infos/View_Money/Image_MoneyIcon"), "ddz_player_money_match");
    show(node("Infos/View_Poker"), shown.pokerView);
    setText(node("Infos/View_Poker/TextAtlas_Poker"), std::to_string(player.pokerSize));
    const engine::NodePtr status = node("Image_Status");
    if (shown.status) setImage(status, *shown.status);
    show(status, shown.status.has_value());
    drawCards("Grid_Pokers", shown.table, drawnTable_, kTableScale);
    drawCards("Grid_Showdown", shown.showdown, drawnShowdown_, kShowdownScale);
    // Set after both grids, so that in the first draw after `init` neither of them is skipped.
    drawnOnce_ = true;
}

void DDZPlayerNodes::drawCards(const char* gridName, const std::vector<int>& cards, std::vector<int>& drawn,
                               float scale) {
    const engine::NodePtr grid = node(gridName);
    // The comparison includes the order: {3, 4} after {4, 3} is drawn again. `drawnOnce_` lets the
    // first draw through even for an empty list, which would otherwise equal the cleared `drawn`.
    if (!grid || (drawnOnce_ && cards == drawn)) return;
    grid->removeAllChildren();
    DDZPoker::createPokers(cards, *grid, scale);
    drawn = cards;
}
