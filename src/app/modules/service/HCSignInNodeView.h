#pragma once
// The daily sign-in popup over the hall: seven day boards drawn from the server's sign-in info, the
// decoration and waiting animations, the sign-in button and the success chain (check mark, award notice
// at 0.5 s, self-close at 3.5 s). Closing resets the days' states, asks the hall for its red dots and
// refreshes its player card.
#include <cstdint>
#include <vector>

#include "app/modules/service/HCSignInNodeModel.h"
#include "packages/mvc/ViewBase.h"

class HCSignInNodeView : public ViewBase, public HCSignInPage {
public:
    static constexpr const char* signInBoard = "Modules.Service.SignIn.SignInBoard";
    static constexpr const char* animation = "Modules.Service.SignIn.cl_meiriqiandao";
    static constexpr const char* animation1 = "Modules.Service.SignIn.cl_meiriqiandao2";
    static constexpr const char* animation2 = "Modules.Service.SignIn.cl_meiriqiandao3";
    static constexpr const char* theTimerKey = "signIn";
    static constexpr const char* kSuccessEvent = "signInSuccessful";
    static constexpr double kAwardDelay = 0.5;
    static constexpr double kCloseDelay = 3.5;

    static const ViewClass& viewClass();

    // Asks for the sign-in info unless the hall's own query (isAtou) is on its way.
    void onCreate() override;
    void touchUp(const engine::NodePtr& node) override;
    void onClose() override;

    void createBoard(bool buttonShown) override;
    void signInSucceeded(std::int64_t score) override;
    // Draws one board in a state; a waiting board starts its glow unless `animate` is false.
    void changeSignInBoard(const engine::NodePtr& board, int state, bool animate = true);
    void createSignInSuccessful();

    // The seven boards in day order.
    std::vector<engine::NodePtr> boardAry;
    engine::NodePtr waitSignInNode;
    engine::NodePtr waitSignInSuccessful;

private:
    std::shared_ptr<HCSignInNodeModel> model() const;
    void redrawBoards();

    // Every node createBoard added, taken away when the boards are drawn again.
    std::vector<std::weak_ptr<engine::Node>> drawn_;
};
