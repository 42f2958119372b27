#pragma once
// The user's hand row ("DDZ_Layout_HandPokers"): the cards left to right as the list gives them
// (strongest first), each with a transparent button over it that takes its touches. A press greys the
// card, a release on it toggles it (a selected card stands 25 higher), a cancelled touch only whitens it
// again. The row tells its listener whether anything is selected, for the Reselect and Play buttons.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Node.h"

class DDZPokerHand {
public:
    static constexpr float kRaised = 25;

    // Empties the row and sets its grid.
    void init(const engine::NodePtr& pokerLayout, std::function<void(bool anySelected)> playButtons = {});
    // The deal: the row shows the sorted cards (the deal order is not used).
    void dealPokers(const std::vector<int>& dealOrder, const std::vector<int>& sorted);
    // The row shows these cards; nothing is selected.
    void updatePokers(const std::vector<int>& cards);
    // The step between two cards: (row width - 122) / count, at most 80.
    float getSpacing(int count) const;
    bool hasSelecedPoker() const { return !selectPokers.empty(); }
    void updatePlayButtons();
    // Every selected card goes down, the last selected first.
    void reselect();
    // Exactly these cards stand raised.
    void updateSelect(const std::vector<int>& cards);

    // The card buttons' touches, each with its card node.
    void onPointDown(const engine::NodePtr& card);
    void onPointMove(const engine::NodePtr& card);
    void onPointUp(const engine::NodePtr& card);
    void onPointExit(const engine::NodePtr& card);
    void onClickPoker(const engine::NodePtr& card);

    // Declared, and doing nothing.
    void _dealNormal() {}
    void _dealShowdown() {}
    void selectTip() {}
    void selectTipCount() {}
    void selectTipDouble() {}
    void selectedTipNumber() {}

    // Card number -> its node in the row; the selected numbers in the order they were selected.
    std::map<int, std::weak_ptr<engine::Node>> pokers;
    std::vector<int> selectPokers;
    std::weak_ptr<engine::Node> pokerLayout;

private:
    std::function<void(bool)> playButtons_;
};
