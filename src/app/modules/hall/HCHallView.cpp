#include "app/modules/hall/HCHallView.h"

#include <string>

#include "app/HCGlobals.h"
#include "app/modules/public/LocalDataSystem.h"
#include "engine/nodes/Sprite.h"
#include "packages/mvc/MvcRegistry.h"

namespace {
const char* const kHeadImage = "headImage";
const char* const kBandingPhone = "Hall_BandingPhone_Btn";
const engine::Size kHeadSize{90, 90};
const char* const kHeadFolder = "Modules/Public/Source/Image/";
}  // namespace

const ViewClass& HCHallView::viewClass() {
    static const ViewClass cls = ViewClass::declare<HCHallView, ViewBase>(
        "HCHallView", {.RESOURCE_FILENAME = "Hall",
                       .RESOURCE_PREFIX = "Hall_",
                       .RESOURCE_BINDING = std::vector<ResourceBinding>{kBandingPhone},
                       .BACK_VIEW = "login.HCLoginView"});
    return cls;
}

void HCHallView::onCreate() {
    ViewBase::onCreate();
    HC().HCSMWork = true;

    // The hall makes its avatar itself, in the place its layout keeps for it.
    if (engine::NodePtr frame = field("Hall_HeadFrame")) {
        const nlohmann::ordered_json& user = HC().HCUserInfo;
        const int face = user.is_object() ? user.value("FaceID", 1) : 1;
        auto head = engine::Sprite::create(kHeadFolder + std::string("Public_touxiangsucai1_") +
                                           std::to_string(face) + ".png");
        head->setName(kHeadImage);
        head->setContentSize(kHeadSize);
        head->setPosition({frame->contentSize().width / 2, frame->contentSize().height / 2});
        frame->addChild(head);
        setField(kHeadImage, head);
    }
    LocalDataSystem::modifyUserInfo(*this);

    const nlohmann::ordered_json& user = HC().HCUserInfo;
    const bool bound = user.is_object() && !user.value("MobilePhone", std::string()).empty();
    if (engine::NodePtr bind = field(kBandingPhone)) bind->setVisible(!bound);
}

void HCHallView::touchUp(const engine::NodePtr& node) {
    if (node && node->name() == kBandingPhone) showWithNode(kBindingPhoneView);
}

HC_REGISTER_VIEW("app.modules.hall.HCHallView", HCHallView);
