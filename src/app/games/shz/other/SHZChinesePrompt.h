#pragma once
// The slot's toast texts.
namespace SHZChinesePrompt {

// A bet step refused: the total bet would exceed the score.
inline constexpr const char* filling = "您的总分不足无法加注";
// Automatic play refused: the score is below the total bet.
inline constexpr const char* insufficientPoints = "您的总分不足无法继续游戏";
// The game server refused the login.
inline constexpr const char* startGame = "您的分不够开始游戏，2秒后退出";

}  // namespace SHZChinesePrompt
