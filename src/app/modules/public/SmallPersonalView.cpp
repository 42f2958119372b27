#include "app/modules/public/SmallPersonalView.h"

#include <cstdlib>

#include "app/core/HCFields.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsView.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const char* const kWomanIcon = "Public_nannvtibiao1";
const char* const kManIcon = "Public_nannvtibiao2";
const char* const kFacePrefix = "Public_touxiangsucai1_";
const char* const kHalo = "Personal_guangquan";
constexpr float kStencilScale = 1.5f;
constexpr float kFaceScale = 2.0f;
constexpr int kHaloZ = 2;

// A field as a label shows it: a text as it is, a number in decimals, nothing as "".
std::string textOf(const nlohmann::ordered_json& value) {
    if (value.is_null()) return "";
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Gender 2, as a number or a text, is a woman.
bool isWoman(const nlohmann::ordered_json& gender) {
    if (gender.is_number()) return gender.get<double>() == 2;
    if (gender.is_string()) {
        const std::string& text = gender.get_ref<const std::string&>();
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        return end != text.c_str() && *end == '\0' && value == 2;
    }
    return false;
}

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

// A sprite of the image found by name; a name no folder holds shows the engine's placeholder.
std::shared_ptr<engine::Sprite> spriteByName(const std::string& name) {
    const auto path = HCUtilsView::findTexturePath(name);
    return engine::Sprite::create(path ? *path : name + ".png");
}

}  // namespace

HC_VIEW(
    SmallPersonalView, ViewBase, "app.modules", "public.SmallPersonalView",
    .RESOURCE_FILENAME = "SmallPersonal", .RESOURCE_PREFIX = "Small_", .RESOURCE_SPRITE_FRAME = [] {
        return SpriteFrameLists{{"Modules/Public/Source/Image", "Modules/Service/PersonalData/Source/Image"},
                                {}};
    });

void SmallPersonalView::forAssignment(const nlohmann::ordered_json& record) {
    nlohmann::ordered_json merged = nlohmann::ordered_json::object();
    if (LocalDataSystem::userInfo().is_object()) merged = LocalDataSystem::userInfo();
    if (record.is_object()) {
        for (auto it = record.begin(); it != record.end(); ++it)
            merged[it.key()] = it.value();
    }

    std::string face = "1";
    if (merged.contains("FaceId")) {
        face = textOf(merged["FaceId"]);
    } else if (merged.contains("FaceID")) {
        face = textOf(merged["FaceID"]);
    }

    if (auto sex = std::dynamic_pointer_cast<engine::Sprite>(field("Small_sexImage")))
        HCUtilsView::setHCTexture(*sex, isWoman(HCFields::field(merged, "Gender")) ? kWomanIcon : kManIcon);
    setText(field("Small_nick"), HCUtilsView::displayNickName(textOf(HCFields::field(merged, "NickName"))));
    setText(field("Small_score"), HCUtilsAide::numberToKW(HCFields::field(merged, "Score")));
    setText(field("Small_idText"), "ID:" + textOf(HCFields::field(merged, "UserID")));
    showAvatar(face);
}

void SmallPersonalView::showAvatar(const std::string& face) {
    const engine::NodePtr root = getResourceNode();
    const engine::NodePtr mark = field("Small_headNode");
    if (!root || !mark) return;
    // A second fill replaces the first avatar rather than stacking another over it.
    if (headImage && headImage->parent()) headImage->parent()->removeFromParent();
    if (halo_) halo_->removeFromParent();

    // The mark lies directly on the layout's root, so its position is already in the root's space.
    const engine::Vec2 centre = mark->position();
    headImage = HCUtilsView::createClippingRound(root, centre, kFacePrefix + face, kStencilScale, kFaceScale);
    halo_ = spriteByName(kHalo);
    halo_->setPosition(centre);
    root->addChild(halo_, kHaloZ);
}
