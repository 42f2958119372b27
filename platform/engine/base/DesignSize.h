#pragma once
// The design area every layout is drawn in: 1136 x 640 design pixels, stretched onto the window.
namespace engine {

inline constexpr float kDesignWidth = 1136;
inline constexpr float kDesignHeight = 640;

}  // namespace engine
