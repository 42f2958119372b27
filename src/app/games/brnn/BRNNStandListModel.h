#pragma once
// The stand-player list's model: the answer to (150, 8), heard only while the popup is open, for its
// popup.
#include <vector>

#include "packages/mvc/ModelBase.h"

class BRNNStandListModel : public ModelBase {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    void onCreate() override;
    void replyRankListInfo(const NetMessage& message);
};
