#pragma once
// The personal data popup over the hall: the player's round avatar, nickname box, id, coins, diamonds
// and gender. The nickname is checked as editing ends and sent when it passes; the gender panel sends
// the chosen gender with an avatar drawn for it. When it closes the hall's card shows the record.
#include <memory>

#include "app/modules/service/HCPersonalDataLayerModel.h"
#include "packages/mvc/ViewBase.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class EditBox;
}

class HCPersonalDataLayerView : public ViewBase, public HCPersonalDataPage {
public:
    static constexpr engine::Vec2 kAvatarPos{165, 480};
    static constexpr engine::Vec2 kSexPanelShown{165, 313};
    static constexpr engine::Vec2 kSexPanelHidden{-400, 313};
    static constexpr engine::Vec2 kDotMale{82, 47};
    static constexpr engine::Vec2 kDotFemale{192, 47};
    static constexpr int kNickNameMaxLength = 12;
    static constexpr const char* kNickNameBox = "personalData_nickName";

    static const ViewClass& viewClass();

    void onCreate() override;
    void onShow() override;
    void onClose() override;

    void addEditBox();
    void forAssignment();
    void isShowSexInterface(bool show, int gender);
    void queryHeadImage();
    void touchUp(const engine::NodePtr& node) override;

    // HCPersonalDataPage: the box, the icon and the avatar show the record again.
    void nickNameAnswered() override;
    void genderAnswered() override;

    std::shared_ptr<engine::ui::EditBox> personalData_nickName;
    std::shared_ptr<engine::Sprite> headImage;

private:
    std::shared_ptr<HCPersonalDataLayerModel> model() const;
    void nickNameEdited();
    void chooseGender(int gender);
    void showGenderIcon();
};
