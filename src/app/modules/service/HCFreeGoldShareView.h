#pragma once
// The share popup over the free-gold list: four share targets handed to the phone's share service
// through the host (nothing on Windows); a share the host reports as made is reported to the server.
#include <string>

#include "packages/mvc/ViewBase.h"

class HCFreeGoldShareView : public ViewBase {
public:
    static const ViewClass& viewClass();

    void touchUp(const engine::NodePtr& node) override;
    // The host's share call of the platform for that share type ("QQ", "Wechat", "Timeline", "Sina").
    void lauchShare(const std::string& type);
};
