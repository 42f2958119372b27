/*
 * Reads a particle definition from JSON into a config, checking the type of each value it knows.
 * Values go into a local config that starts from the defaults, and the caller's config is written
 * only when every check has passed. A missing key keeps its default, while a wrongly typed one
 * makes the whole read fail. Loading from a file resolves the name, parses the text and hands the
 * document to the same reader, adding the path to its error text.
 */
#include "engine/particles/ParticleConfig.h"

#include <algorithm>

#include "engine/files/FileUtils.h"

namespace engine {
namespace {

// Holds the document by reference, so it must not outlive it. A failure clears ok for good but
// does not stop later reads, so the caller can test ok once at the end.
struct Reader {
    const nlohmann::json& doc;
    std::string* error;
    bool ok = true;

    // Only the first failure writes the message; later ones would otherwise replace it. The error
    // pointer may be null.
    void fail(const std::string& key, const char* wanted) {
        if (ok && error) *error = "\"" + key + "\" must be " + wanted;
        ok = false;
    }
    void number(const char* key, float& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_number()) return fail(key, "a number");
        out = it->get<float>();
    }
    void integer(const char* key, int& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_number()) return fail(key, "a number");
        // Fractions are accepted and cut towards zero, so 12.9 becomes 12.
        out = it->get<int>();
    }
    void pair(const char* key, float& x, float& y) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        // Both entries are checked before either is stored, so a bad pair leaves x and y
        // untouched.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            return fail(key, "[x, y]");
        }
        x = (*it)[0].get<float>();
        y = (*it)[1].get<float>();
    }
    // Colours are written 0-255 as [r, g, b] or [r, g, b, a].
    void color(const char* key, ParticleColor& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_array() || it->size() < 3 || it->size() > 4) return fail(key, "[r, g, b, a] in 0-255");
        // Starts from the current colour scaled to 0-255, so an array of three keeps the existing
        // alpha. [300, 128, 0] is clamped to 255, 128, 0 and stored as 1, about 0.502 and 0.
        float c[4] = {out.r * 255, out.g * 255, out.b * 255, out.a * 255};
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_number()) return fail(key, "[r, g, b, a] in 0-255");
            c[i] = std::clamp((*it)[i].get<float>(), 0.0f, 255.0f);
        }
        out = {c[0] / 255, c[1] / 255, c[2] / 255, c[3] / 255};
    }
};

}  // namespace

bool ParticleConfig::fromJson(const nlohmann::json& doc, ParticleConfig& out, std::string* error) {
    if (!doc.is_object()) {
        if (error) *error = "a particle definition is a JSON object";
        return false;
    }
    // Work on a copy, so a failed read leaves the caller's config as it was.
    ParticleConfig c;
    Reader r{doc, error};
    r.integer("maxParticles", c.maxParticles);
    r.number("duration", c.duration);
    r.number("emissionRate", c.emissionRate);
    r.number("life", c.life);
    r.number("lifeVar", c.lifeVar);
    r.number("angle", c.angle);
    r.number("angleVar", c.angleVar);
    r.number("speed", c.speed);
    r.number("speedVar", c.speedVar);
    r.pair("gravity", c.gravityX, c.gravityY);
    r.number("radialAccel", c.radialAccel);
    r.number("radialAccelVar", c.radialAccelVar);
    r.number("tangentialAccel", c.tangentialAccel);
    r.number("tangentialAccelVar", c.tangentialAccelVar);
    r.color("startColor", c.startColor);
    r.color("startColorVar", c.startColorVar);
    r.color("endColor", c.endColor);
    r.color("endColorVar", c.endColorVar);
    r.number("startSize", c.startSize);
    r.number("startSizeVar", c.startSizeVar);
    r.number("endSize", c.endSize);
    r.number("endSizeVar", c.endSizeVar);
    r.number("startSpin", c.startSpin);
    r.number("startSpinVar", c.startSpinVar);
    r.number("endSpin", c.endSpin);
    r.number("endSpinVar", c.endSpinVar);
    r.pair("positionVar", c.positionVarX, c.positionVarY);
    // The two names select fixed factor pairs, and an array of two integers is taken as it stands.
    // A value of another type simply compares unequal to the names and ends in the error branch.
    if (auto it = doc.find("blend"); it != doc.end()) {
        if (*it == "additive") {
            c.blendSrc = 770, c.blendDst = 1;
        } else if (*it == "normal") {
            c.blendSrc = 770, c.blendDst = 771;
        } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number_integer() &&
                   (*it)[1].is_number_integer()) {
            c.blendSrc = (*it)[0].get<int>();
            c.blendDst = (*it)[1].get<int>();
        } else {
            r.fail("blend", "\"additive\", \"normal\" or [src, dst]");
        }
    }
    if (auto it = doc.find("texture"); it != doc.end()) {
        if (it->is_string()) {
            c.texture = it->get<std::string>();
        } else {
            r.fail("texture", "a file name");
        }
    }
    if (auto it = doc.find("positionType"); it != doc.end()) {
        if (*it == "free") {
            c.positionType = PositionType::Free;
        } else if (*it == "grouped") {
            c.positionType = PositionType::Grouped;
        } else {
            r.fail("positionType", "\"free\" or \"grouped\"");
        }
    }
    // Range limits come after the type checks: out-of-range counts and lives are corrected, not
    // rejected. A maxParticles of 900 becomes 500 and -5 becomes 0, while a life of 0 or less
    // becomes 0.001, so life stays positive.
    if (!r.ok) return false;
    c.maxParticles = std::clamp(c.maxParticles, 0, 500);
    c.life = std::max(0.001f, c.life);
    out = c;
    return true;
}

bool ParticleConfig::fromFile(const std::string& name, ParticleConfig& out, std::string* error) {
    auto& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        if (error) *error = "particle file " + name + " is missing";
        return false;
    }
    // The false argument turns off parse exceptions; bad text, including empty text, yields a
    // discarded value that is tested next.
    auto doc = nlohmann::json::parse(files.getStringFromFile(path), nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "particle file " + path + " is not JSON";
        return false;
    }
    // The reason is collected in a local string so that the path can be put in front of it, and so
    // that a null error pointer needs checking only once the read has failed.
    std::string why;
    if (!fromJson(doc, out, &why)) {
        if (error) *error = "particle file " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace engine
