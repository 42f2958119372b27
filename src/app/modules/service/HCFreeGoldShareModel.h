#pragma once
// The share popup's model: reports a made share to the logon server (2, 3) and shows its answer. It
// keeps no state; the report goes out even when the popup has closed, but only an open popup hears the
// answer.
#include <string>
#include <vector>

#include "packages/mvc/ModelBase.h"

class HCFreeGoldShareModel : public ModelBase {
public:
    static constexpr const char* kShareTitle = "翠岚游艺馆";
    static constexpr const char* kShareContent = "经典游戏合集，欢乐全天不断，尽在翠岚游艺馆。";
    static constexpr const char* kSharePath = "/index.php/Api/Share/";
    static constexpr const char* kRewardText = "恭喜您分享成功，获得%s金币";
    static constexpr const char* kSharedText = "恭喜您分享成功";
    static constexpr const char* kFailedText = "分享失败...";

    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // The host's result text: a made share is a JSON object whose "result" is true or 1.
    static bool shareMade(const std::string& resultText);
    static void sendShare();
    void progressShare(const NetMessage& message);
};
