#pragma once
// The client's constants: the game and feature keys and the design size. Its services are in
// HCServices.h, the player's session in HCSession.h, and the navigation state in HCUIManager.
#include <string>

#include "engine/base/DesignSize.h"

// Game keys: the servers' names of the games, the stems of the play-time settings.
inline const std::string HCBRNN = "brnn";
inline const std::string HCSHZ = "shz";
inline const std::string HCDZ = "texas";
inline const std::string HCJDDDZ = "jdddz";
inline const std::string HCDDZ = "ddz";
inline const std::string HCJJBY = "by";
// Feature keys of the feature switches; the shop and customer service share one switch.
inline const std::string HCTask = "task";
inline const std::string HCShare = "Share";
inline const std::string HCRanklist = "Ranklist";
inline const std::string HCSetting = "Setting";
inline const std::string HCService = "Service";
inline const std::string HCShop = "Service";

inline constexpr int HCScenePixWidth = static_cast<int>(engine::kDesignWidth);
inline constexpr int HCScenePixHeight = static_cast<int>(engine::kDesignHeight);

struct HCPoint {
    float x = 0;
    float y = 0;
};
