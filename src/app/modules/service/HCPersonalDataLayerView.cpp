/*
 * Shows the player record in a popup and turns edits into requests to its model. Every picture and
 * text is drawn from the record, never from what was just typed or chosen, so a refused change
 * disappears at the next redraw. An edit goes from touchUp or the edit box callback through a
 * check to the model, and comes back through nickNameAnswered or genderAnswered once the server
 * has replied. The edit box is made in onShow, so the methods that may run without it test for
 * null.
 */
#include "app/modules/service/HCPersonalDataLayerView.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/modules/service/HCPersonalDataRules.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsView.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"

// The four bound names are the ones touchUp compares, so a renamed button has to change in both
// places.
HC_VIEW(
    HCPersonalDataLayerView, ViewBase, "app.modules", "service.HCPersonalDataLayerView",
    .RESOURCE_FILENAME = "PersonalData", .RESOURCE_PREFIX = "PersonalData_",
    .RESOURCE_BINDING = std::vector<ResourceBinding>{"PersonalData_sexManBtn", "PersonalData_sexWomanBtn",
                                                     "PersonalData_sexBtn", "PersonalData_penBtn"},
    .RESOURCE_SPRITE_FRAME = [] {
        return SpriteFrameLists{{"Modules/Public/Source/Image", "Modules/Service/PersonalData/Source/Image"},
                                {}};
    });

namespace {

const nlohmann::ordered_json& user() {
    return LocalDataSystem::userInfo();
}

// Gives an empty string when the record is not an object, or NickName is absent or not text, so
// the box can be filled before the player data is there.
std::string nickName() {
    const nlohmann::ordered_json& record = user();
    if (!record.is_object()) return {};
    auto found = record.find("NickName");
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int gender() {
    return static_cast<int>(HCFields::integer(user(), "Gender"));
}

// A missing node or one that is not a Text is passed over, because the cast gives null.
void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

bool isApplePlatform() {
    const std::string platform = services().HCHostBridge().platform();
    return platform == "iphone" || platform == "ipad";
}

}  // namespace

std::shared_ptr<HCPersonalDataLayerModel> HCPersonalDataLayerView::model() const {
    return std::dynamic_pointer_cast<HCPersonalDataLayerModel>(getMod());
}

// The avatar and its ring are built once here; later face changes only swap the avatar's texture
// through queryHeadImage.
void HCPersonalDataLayerView::onCreate() {
    ViewBase::onCreate();
    const engine::NodePtr root = getResourceNode();
    // Touching the avatar does nothing.
    headImage = HCUtilsView::createClippingRound(
        root, kAvatarPos, HCPersonalDataRules::avatarImage(HCFields::integer(user(), "FaceID")), 1.5f, 2, [] {});
    // The ring shares the avatar's position and is added after it.
    if (auto ring = engine::Sprite::create()) {
        HCUtilsView::setHCTexture(*ring, "Personal_guangquan");
        ring->setPosition(kAvatarPos);
        if (root) root->addChild(ring, 2);
    }
}

void HCPersonalDataLayerView::onShow() {
    ViewBase::onShow();
    // The box has to exist before forAssignment, which writes the nickname into it.
    addEditBox();
    forAssignment();
}

void HCPersonalDataLayerView::addEditBox() {
    const auto& texts = LocalDataSystem::instance().localLanguage();
    // Without a language table the box gets an empty text instead of dereferencing a null pointer.
    personalData_nickName =
        HCUtilsView::addEditBox(getResourceNode(), {140, 30}, {160, 375}, 20,
                                texts ? texts->text("nickPrint") : std::string(), kNickNameMaxLength);
    personalData_nickName->setName(kNickNameBox);
    personalData_nickName->setInputFlag(engine::ui::EditBoxInputFlag::Sensitive);
    personalData_nickName->setFontColor({255, 255, 255, 255});
    // The view owns the box and the box owns the callback, so a strong pointer here would form a
    // cycle and keep the closed view alive.
    std::weak_ptr<HCPersonalDataLayerView> self =
        std::static_pointer_cast<HCPersonalDataLayerView>(shared_from_this());
    // The event name only, as every edit box logs.
    personalData_nickName->setEventCallback(
        [self](const std::string& event, const engine::ui::EditBoxPtr& box) {
            HC_LOG(Info) << "editBox " << event;
            if (event == "changed" && box && isApplePlatform()) box->setText(box->text());
            // Only the end of editing starts the check; the other events are just logged.
            if (event != "return") return;
            if (auto view = self.lock()) view->nickNameEdited();
        });
    // The model starts with the recorded gender, so Gender holds the player's own value until
    // chooseGender replaces it.
    if (auto m = model()) m->Gender = gender();
}

// Fills the whole card from the record. It also puts the gender panel away, whatever state it was
// left in.
void HCPersonalDataLayerView::forAssignment() {
    if (personalData_nickName) personalData_nickName->setText(nickName());
    setText(field("PersonalData_score"), HCUtilsAide::formatNumberSign(HCFields::integer(user(), "Score")));
    setText(field("PersonalData_userId"), "ID:" + std::to_string(HCFields::integer(user(), "UserID")));
    setText(field("PersonalData_number"), std::to_string(HCFields::integer(user(), "Diamond")));
    isShowSexInterface(false, gender());
    showGenderIcon();
}

// The panel is shown and put away by moving it between x = 165 and x = -400, not by a visibility
// flag. A gender other than 1 or 2 leaves the dot where it was.
void HCPersonalDataLayerView::isShowSexInterface(bool show, int gender) {
    if (engine::NodePtr panel = field("PersonalData_sexBg"))
        panel->setPosition(show ? kSexPanelShown : kSexPanelHidden);
    engine::NodePtr dot = field("PersonalData_sexDian");
    if (!dot) return;
    if (gender == 1) dot->setPosition(kDotMale);
    if (gender == 2) dot->setPosition(kDotFemale);
}

void HCPersonalDataLayerView::queryHeadImage() {
    if (headImage) HCUtilsView::setHCTexture(*headImage, HCPersonalDataRules::avatarImage(HCFields::integer(user(), "FaceID")));
}

void HCPersonalDataLayerView::showGenderIcon() {
    auto button = std::dynamic_pointer_cast<engine::ui::Button>(field("PersonalData_sexBtn"));
    if (!button) return;
    // The same picture serves the normal and the pressed state. When it cannot be found the button
    // keeps its present one and the name is logged.
    const std::string icon = HCPersonalDataRules::genderIcon(gender());
    if (const auto path = HCUtilsView::findTexturePath(icon)) {
        button->loadTextureNormal(*path);
        button->loadTexturePressed(*path);
    } else {
        HC_LOG(Warn) << "HCPersonalDataLayerView: no picture " << icon;
    }
}

void HCPersonalDataLayerView::touchUp(const engine::NodePtr& node) {
    if (!node) return;
    const std::string& name = node->name();
    if (name == "PersonalData_penBtn") {
        if (personalData_nickName) personalData_nickName->openKeyboard();
    } else if (name == "PersonalData_sexBtn") {
        // The dot is placed from the record at each opening, which is how it comes to show a
        // gender accepted since the last time.
        isShowSexInterface(true, gender());
    } else if (name == "PersonalData_sexManBtn") {
        chooseGender(1);
    } else if (name == "PersonalData_sexWomanBtn") {
        chooseGender(2);
    }
}

void HCPersonalDataLayerView::chooseGender(int chosen) {
    if (auto m = model()) {
        // Gender is set before sending because modifyInfo copies this member into the record when
        // the reply accepts the change.
        m->Gender = chosen;
        m->sendMessageMyGame(1, chosen);
    }
    // The record still holds the old gender here. With 1 recorded and 2 chosen, the panel closes
    // with the dot at the male place; the icon and avatar follow in genderAnswered.
    isShowSexInterface(false, gender());
}

// Runs when the box reports "return". The alert and the decision to send are separate results: an
// unchanged name is neither sent nor alerted, while a refused one brings an alert and is not sent.
void HCPersonalDataLayerView::nickNameEdited() {
    if (!personalData_nickName) return;
    const HCPersonalDataRules::NickNameCheck check =
        HCPersonalDataRules::checkNickName(personalData_nickName->text(), nickName());
    if (check.alert) {
        PromptInfo info;
        info.title = check.alert->title;
        info.content = check.alert->text;
        info.confirmValue = "确认";
        info.enableCancel = true;
        services().HCPromptCtrl().showTipAlert(info);
    }
    if (!check.send) {
        // Whatever is not sent is replaced by the recorded name, so the box does not keep a name
        // the player does not have.
        personalData_nickName->setText(nickName());
        return;
    }
    if (auto m = model()) m->sendMessageMyGame(0, personalData_nickName->text());
}

// On success the model has already written the new name into the record; on refusal the record is
// unchanged and the old name returns.
void HCPersonalDataLayerView::nickNameAnswered() {
    if (personalData_nickName) personalData_nickName->setText(nickName());
}

// Runs for refusals as well; the record is then unchanged and the same pictures are loaded again.
void HCPersonalDataLayerView::genderAnswered() {
    showGenderIcon();
    queryHeadImage();
}

void HCPersonalDataLayerView::onClose() {
    ViewBase::onClose();
    // The hall's card follows the record only now.
    auto hall = std::dynamic_pointer_cast<ViewBase>(parent());
    // When the parent is not a view, the current scene is taken as the hall; with neither, the
    // card is not refreshed.
    if (!hall) hall = services().HCUIManager().HCCurrentScene();
    if (hall) LocalDataSystem::modifyUserInfo(*hall);
}
