/*
 * Sets a window's symbol and its scan copy together, then redraws; without a living view only the
 * numbers change.
 */
#include "app/games/shz/other/SHZWindowsNodeModel.h"

#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/other/SHZWindowsNodeView.h"
#include "engine/nodes/Sprite.h"

void SHZWindowsNodeModel::setType(int symbol) {
    _intType = symbol;
    _tempType = symbol;
    if (auto view = winInstance.lock(); view && view->_sprite)
        SHZWindowsNodeView::showImage(*view->_sprite, SHZGameNumber::lementUp(symbol));
}
