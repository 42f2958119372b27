#pragma once
// Sound effects drawn from a short recipe: a kind and a few numbers.
#include <string>
#include <vector>

#include "sound/Signal.h"

namespace sound {

struct EffectRecipe {
    std::string kind;           // one of effectKinds()
    double length = 0;          // seconds; 0 takes the kind's own
    double pitch = 0;           // Hz of the main tone (or the centre of a noise band); 0 takes the kind's own
    double decay = 0;           // seconds for a part to fall by e; 0 takes the kind's own
    double noise = -1;          // share of noise against tone, 0..1; below 0 takes the kind's own
    int repeats = 0;            // hits, pings or notes; 0 takes the kind's own
    std::vector<double> notes;  // semitones above `pitch`, for the kinds that play a figure
    std::uint64_t seed = 0;
};

const std::vector<std::string>& effectKinds();
bool isEffectKind(const std::string& kind);

// The effect at `rate`, not yet normalised.
Samples renderEffect(const EffectRecipe& recipe, int rate);

}  // namespace sound
