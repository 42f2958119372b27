#pragma once
// The configuration values the platform reads before the display exists.
#include <optional>

#include "engine/base/DesignSize.h"

namespace HCEntryConfig {

// Above 1 the application prints its configuration.
inline constexpr int DEBUG = 2;
// The framework layer (class mechanism, scene and display helpers, the export table) is in use.
inline constexpr bool CC_USE_FRAMEWORK = true;
inline constexpr bool CC_SHOW_FPS = false;
// New globals are published through the application context only.
inline constexpr bool CC_DISABLE_GLOBAL = true;

inline constexpr float kDesignWidth = engine::kDesignWidth;
inline constexpr float kDesignHeight = engine::kDesignHeight;

enum class FitPolicy { ExactFit };

// The design area is stretched onto the frame in both directions whatever its ratio: a frame up to
// 1.34 wide per unit of height asks for exact fit again, a wider one keeps the default (exact fit too).
inline std::optional<FitPolicy> resolutionCallback(float frameWidth, float frameHeight) {
    if (frameHeight > 0 && frameWidth / frameHeight <= 1.34f) return FitPolicy::ExactFit;
    return std::nullopt;
}
inline constexpr FitPolicy kDefaultFit = FitPolicy::ExactFit;

}  // namespace HCEntryConfig
