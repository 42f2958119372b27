#pragma once
// The landlord table against two robots, "ddz.types.DDZOfflineView": the table view showing through the
// offline server's screen (DDZOfflineScreen: card numbers as they are, no turn clock). Its model
// (DDZOfflineModel) is the server.
#include "app/games/ddz/DDZView.h"

class DDZOfflineView : public DDZView {
public:
    static const ViewClass& viewClass();

    DDZOfflineView();
};
