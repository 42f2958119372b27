#pragma once
// Every sound of the fishing table by its role. A sound's path is "VUDA/Source/Sound/" and its name; the
// client's sound service adds the platform's file type and honours the music and effect switches.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace VUDASound {

inline constexpr const char* kFolder = "VUDA/Source/Sound/";

inline constexpr const char* Music = "music";
inline constexpr const char* Fire = "fire";
inline constexpr const char* Troop = "fishwave";
inline constexpr const char* CannonSwitch = "switchcannon";
inline constexpr const char* CannonEnergy = "energyfire";
inline constexpr const char* Coin = "colletctgold";
inline constexpr const char* CoinMove = "drop_gold";
inline constexpr std::array<const char*, 6> FishNormal{"fish1", "fish2", "fish3", "fish4", "fish5", "fish6"};
inline constexpr const char* FishBox = "silver";
inline constexpr const char* FishFreeze = "lock";
inline constexpr const char* FishBombAll = "superarm";
inline constexpr const char* FishBombKind = "boom";
inline constexpr const char* FishNeon = "zhuanpan";
inline constexpr const char* FishPrize = "rewardboom";

std::string getPath(std::string_view name);
// The music loops from the scene's start to its close (silent while the music switch is off).
void playMusic();
void stopMusic();
// The path of the music playMusic started; none while none runs.
const std::optional<std::string>& musicPath();
// Once, unless the effect switch is off.
void playSound(std::string_view name);
// The fish sound at that place (1-6); without one, one of the six at random.
void playFishSound(std::optional<int> index = std::nullopt);

}  // namespace VUDASound
