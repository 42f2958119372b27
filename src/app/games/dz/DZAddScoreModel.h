#pragma once
// The chip take-in dialog's model: the answers to the automatic take-in setting (150/4) and to a take-in
// (150/5), heard only while the dialog is open. A good take-in goes to the table under the dialog.
#include <vector>

#include "packages/mvc/ModelBase.h"

class DZAddScoreModel : public ModelBase {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    void buychipSettingBack();
    void buyChipBack(const NetMessage& message);
};
