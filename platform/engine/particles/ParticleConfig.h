#pragma once
// An emitter's settings, read from our JSON particle definition files (see docs/particle-format.md).
#include <array>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;  // 0..1
};

struct ParticleConfig {
    int maxParticles = 100;
    float duration = -1;     // seconds; -1 emits for ever
    float emissionRate = 0;  // particles a second; 0: maxParticles / life
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  // degrees counter-clockwise from +x, so 90 is up
    float speed = 100, speedVar = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    ParticleColor startColor, startColorVar{0, 0, 0, 0};
    ParticleColor endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    float startSize = 16, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // -1: keeps the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float positionVarX = 0, positionVarY = 0;
    int blendSrc = 770, blendDst = 1;  // additive by default
    std::string texture;               // "" draws a soft round dot
    enum class PositionType { Free, Grouped } positionType = PositionType::Free;

    // Missing keys keep their defaults; values of the wrong type are errors naming the key.
    static bool fromJson(const nlohmann::json& doc, ParticleConfig& out, std::string* error);
    static bool fromFile(const std::string& name, ParticleConfig& out, std::string* error);
};

}  // namespace engine
