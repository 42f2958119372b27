#pragma once
// The coin-award notice: the gold sound and a coin shower for coinDuration seconds and, when asked
// (showInfo), a band with the title and the amount for the first infoDuration seconds. It takes no
// touches and removes itself.
#include <string>

#include <nlohmann/json.hpp>

#include "app/modules/prompt/modules/HCPromptView.h"
#include "engine/ui/Text.h"

class HCPromptTipAward : public HCPromptOverlayView {
public:
    static constexpr const char* kSound = "Hall/Source/Sound/gold";
    static constexpr const char* kCoinsSuffix = "金币";
    static constexpr double infoDuration = 3;
    static constexpr double coinDuration = 4;

    static const ViewClass& viewClass();
    static PromptInfo defaults();
    // A text as it is, a number in its plain decimal form (5000, not 5e3).
    static std::string scoreText(const nlohmann::ordered_json& score);

    void onCreate() override;
    void showWithInfo(const PromptInfo& given);
    void hideInfo();

    engine::NodePtr nodeInfo;
    engine::NodePtr nodeCoins;
    engine::ui::TextPtr textInfoTitle;
    engine::ui::TextPtr textInfoScore;
};
