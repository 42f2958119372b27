/*
 * Turns a short recipe into a buffer of samples. renderEffect() copies the recipe into a Context,
 * fills the unset numbers from a table of defaults, makes a silent buffer and calls the function
 * registered for the kind. Those functions add their layers to the shared buffer, many of them
 * through Context::hit() or partialsNote(), so overlapping parts sum and can pass full scale.
 * Noise and chance come from one generator seeded by the recipe, so changing the number or order
 * of draws changes the sound that follows.
 */
#include "sound/Effects.h"

#include <algorithm>
#include <functional>
#include <map>

namespace sound {
namespace {

// The table below fills these by position, so the order of the fields must not change without it.
struct Defaults {
    double length, pitch, decay, noise;
    int repeats;
};

// What a kind sounds like without parameters.
const std::map<std::string, Defaults>& defaults() {
    // The keys here define which kinds exist. Each also needs an entry in the function table in
    // renderEffect(), where a missing name would throw.
    static const std::map<std::string, Defaults> table{
        {"click", {0.06, 2200, 0.008, 0.5, 1}},    {"chip", {0.30, 3200, 0.025, 0.15, 3}},
        {"deal", {0.18, 2600, 0.05, 0.9, 1}},      {"flip", {0.16, 1800, 0.02, 0.8, 2}},
        {"coins", {1.2, 3600, 0.06, 0.1, 18}},     {"whoosh", {0.5, 900, 0.15, 1.0, 1}},
        {"bell", {1.2, 880, 0.45, 0.0, 1}},        {"chime", {0.9, 1046.5, 0.3, 0.0, 3}},
        {"drumroll", {1.4, 190, 0.04, 0.7, 24}},   {"fanfare", {1.6, 392, 0.4, 0.0, 4}},
        {"buzzer", {0.9, 150, 0.3, 0.1, 2}},       {"splash", {0.6, 700, 0.18, 0.8, 5}},
        {"cannon", {0.7, 110, 0.18, 0.6, 1}},      {"net", {0.45, 1400, 0.09, 0.7, 6}},
        {"reelspin", {1.0, 1200, 0.012, 0.5, 16}}, {"reelstop", {0.3, 320, 0.06, 0.4, 1}},
        {"dice", {0.8, 1500, 0.012, 0.8, 12}},
    };
    return table;
}

// The working state of one render. renderEffect() initialises it by position, so the member order
// matters. By the time a kind's function sees `r`, its unset numbers have been replaced by usable
// ones.
struct Context {
    EffectRecipe r;
    int rate;
    Samples out;
    Random random;
    double t(std::size_t i) const { return static_cast<double>(i) / rate; }
    // Rounds down, and a negative time becomes sample 0. At a rate of 44100, 0.5 s is sample
    // 22050.
    std::size_t at(double seconds) const { return static_cast<std::size_t>(std::max(0.0, seconds) * rate); }
    // A short hit of tone and band noise at `start`, as a chip, click or die would make.
    void hit(double start, double frequency, double decay, double noise, double gain,
             std::vector<double> partials = {1.0}) {
        Biquad band = Biquad::bandPass(rate, frequency, 2.0);
        // Eight decays are enough for a hit to die away: e^-8 is about 0.0003. A hit that starts
        // past the end of the buffer gets `to` below `from` and adds nothing.
        const std::size_t from = at(start), to = std::min(out.size(), from + at(decay * 8));
        for (std::size_t i = from; i < to; ++i) {
            const double tt = t(i - from), env = strike(tt, 0.0005, decay);
            double tone = 0;
            // Partial p is weighted 1/(p+1), so with {1, 2.3} the second sounds at half strength.
            for (std::size_t p = 0; p < partials.size(); ++p)
                tone += std::sin(2 * kPi * frequency * partials[p] * tt) / static_cast<double>(p + 1);
            // The noise is drawn even when its share is 0, so changing `noise` does not shift the
            // draws of later hits.
            const double n = band(random.noise());
            out[i] += static_cast<float>(gain * env * ((1 - noise) * tone + noise * n * 3));
        }
    }
};

void click(Context& c) {
    // One click, or a knock of a few spread over the length.
    const double gap = c.r.repeats > 1 ? c.r.length * 0.8 / c.r.repeats : 0.0;
    // With length 0.06 and three repeats the gap is 0.016 s, giving knocks at 0, 0.016 and 0.032
    // s, each lower and softer than the one before.
    for (int k = 0; k < c.r.repeats; ++k)
        c.hit(gap * k, c.r.pitch * (1 - 0.08 * k), c.r.decay, c.r.noise, 1.0 - 0.2 * k, {1, 2.3});
}

void chip(Context& c) {
    // Clay chips knocking: inharmonic pings at uneven gaps, each a little softer.
    double when = 0;
    for (int k = 0; k < c.r.repeats; ++k) {
        const double f = c.r.pitch * c.random.between(0.9, 1.12);
        c.hit(when, f, c.r.decay, c.r.noise, 1.0 - 0.15 * k, {1, 1.59, 2.31, 3.07});
        // The gaps are in seconds and do not scale with the length. A short length with many
        // repeats loses the last knocks, as hit() drops what lies past the end.
        when += c.random.between(0.035, 0.07);
    }
}

void deal(Context& c) {
    // A card sliding over felt: a band of noise that rises and falls, ending on a soft tap.
    const std::size_t n = c.out.size();
    Biquad band = Biquad::bandPass(c.rate, c.r.pitch, 0.9);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        // The power of 0.6 moves the top of the sine from the middle to about x = 0.31, and the
        // exponential pulls it earlier still, so the slide starts briskly and trails off.
        const double env = std::sin(kPi * std::pow(x, 0.6)) * std::exp(-x * 2.5);
        c.out[i] += static_cast<float>(env * band(c.random.noise()) * 3 * c.r.noise);
    }
    // The tap has its own noise share of 0.6, so it remains when the recipe's noise is 0 and the
    // slide is silent. By default it falls at 0.126 s and 910 Hz.
    c.hit(c.r.length * 0.7, c.r.pitch * 0.35, c.r.decay * 0.3, 0.6, 0.5);
}

void flip(Context& c) {
    // A card turned over: a quick rush of air and a snap at the end.
    Biquad band = Biquad::bandPass(c.rate, c.r.pitch, 1.5);
    // The rush fills 60% of the length and the snap starts at 55%, so they overlap. With the
    // default 0.16 s the rush ends at 0.096 s and the snaps come at 0.088 and 0.1 s.
    const std::size_t n = c.at(c.r.length * 0.6);
    for (std::size_t i = 0; i < n && i < c.out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        c.out[i] += static_cast<float>(std::sin(kPi * x) * band(c.random.noise()) * 2 * c.r.noise);
    }
    for (int k = 0; k < c.r.repeats; ++k)
        c.hit(c.r.length * 0.55 + 0.012 * k, c.r.pitch * (1.6 - 0.3 * k), c.r.decay, 0.7, 1.0 - 0.4 * k);
}

void coins(Context& c) {
    // Many coins falling: bright metal pings, thick at first and thinning out.
    for (int k = 0; k < c.r.repeats; ++k) {
        const double x = c.random.uniform();
        // Squaring x crowds the pings towards the start: x = 0.5 lands at a quarter of the window,
        // 0.225 s for the default 1.2 s. The last quarter of the length is left for the ringing.
        const double when = c.r.length * 0.75 * x * x;
        const double f = c.r.pitch * c.random.between(0.8, 1.35);
        c.hit(when, f, c.r.decay * c.random.between(0.7, 1.4), c.r.noise, c.random.between(0.4, 1.0),
              {1, 2.76, 5.4});
    }
}

void whoosh(Context& c) {
    // Air rushing past: noise through a band that sweeps up and back.
    const std::size_t n = c.out.size();
    Biquad band = Biquad::bandPass(c.rate, c.r.pitch, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        // The filter is rebuilt once per 64 samples, which is often enough for a smooth sweep and
        // far cheaper than each sample. The centre runs from half the pitch to twice the pitch and
        // back, so 900 Hz sweeps 450, 1800, 450.
        if (i % 64 == 0) band = Biquad::bandPass(c.rate, c.r.pitch * (0.5 + 1.5 * std::sin(kPi * x)), 1.4);
        const double env = std::pow(std::sin(kPi * x), 1.5);
        c.out[i] += static_cast<float>(env * band(c.random.noise()) * 3);
    }
}

// Adds one struck note from its start to the end of the buffer, as a sum of partials given as
// (ratio, weight). Each partial's decay is divided by its ratio, so high ones fade first: with a
// decay of 1.8 s, the partial at ratio 2 takes 0.9 s. Ratios must be above 0.
void partialsNote(Context& c, double start, double frequency, double decay, double gain,
                  const std::vector<std::pair<double, double>>& partials) {
    const std::size_t from = c.at(start);
    for (std::size_t i = from; i < c.out.size(); ++i) {
        const double tt = c.t(i - from);
        double v = 0;
        for (const auto& [ratio, weight] : partials)
            v += weight * std::sin(2 * kPi * frequency * ratio * tt) * strike(tt, 0.002, decay / ratio);
        c.out[i] += static_cast<float>(gain * v);
    }
}

void bell(Context& c) {
    const std::vector<std::pair<double, double>> partials{
        {1, 1}, {2.0, 0.6}, {2.76, 0.45}, {5.4, 0.25}, {8.93, 0.12}};
    for (int k = 0; k < c.r.repeats; ++k) {
        // The number of strokes comes from `repeats`, not from the notes. Strokes beyond the notes
        // given sound at the plain pitch, and surplus notes are not played.
        const double semis = k < static_cast<int>(c.r.notes.size()) ? c.r.notes[k] : 0;
        partialsNote(c, 0.18 * k, c.r.pitch * std::pow(2.0, semis / 12), c.r.decay * 4, 0.8, partials);
    }
}

void chime(Context& c) {
    // A rising figure of soft bells (the notes, or a major arpeggio).
    const std::vector<double> figure = c.r.notes.empty() ? std::vector<double>{0, 4, 7, 12} : c.r.notes;
    const std::vector<std::pair<double, double>> partials{{1, 1}, {3, 0.3}, {4.2, 0.12}};
    // Steps are at most 0.12 s and the figure starts within the first half of the length. For 0.9
    // s and three notes, 0.15 is capped to 0.12, so notes fall at 0, 0.12 and 0.24 s.
    const double step = std::min(0.12, c.r.length * 0.5 / std::max(1, c.r.repeats));
    for (int k = 0; k < c.r.repeats; ++k) {
        // The figure wraps round, so a fifth note on a four-note figure starts it again. The
        // default three repeats stop at the 7.
        const double semis = figure[static_cast<std::size_t>(k) % figure.size()];
        partialsNote(c, step * k, c.r.pitch * std::pow(2.0, semis / 12), c.r.decay * 3, 0.7, partials);
    }
}

void drumroll(Context& c) {
    // Snare strokes growing louder, closed by a heavier hit.
    const double span = c.r.length * 0.8;
    for (int k = 0; k < c.r.repeats; ++k) {
        // x stays below 1, so the last stroke falls before the closing hit at `span`. With 24
        // strokes the gain climbs from 0.25 to 0.825.
        const double x = static_cast<double>(k) / c.r.repeats;
        c.hit(span * x, c.r.pitch * c.random.between(0.95, 1.05), c.r.decay, c.r.noise, 0.25 + 0.6 * x);
    }
    c.hit(span, c.r.pitch * 0.6, c.r.decay * 4, 0.5, 1.2);
}

void brass(Context& c, double start, double frequency, double length, double gain) {
    // A bright saw-like tone with a swelling attack and a little vibrato.
    const std::size_t from = c.at(start), to = std::min(c.out.size(), from + c.at(length));
    Biquad tone = Biquad::lowPass(c.rate, frequency * 6, 0.9);
    double phase = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double tt = c.t(i - from);
        const double vib = 1 + 0.006 * std::sin(2 * kPi * 5.5 * tt) * std::min(1.0, tt * 3);
        // The phase is summed step by step because the vibrato keeps changing the frequency.
        // Multiplying the time by a varying frequency would make the phase run off as the note
        // goes on.
        phase += frequency * vib / c.rate;
        double v = 0;
        for (int h = 1; h <= 8; ++h)
            v += std::sin(2 * kPi * h * phase) / h;
        // Rises over 30 ms and falls to 0 over the last 80 ms, so the note starts and ends without
        // a click.
        const double env = std::min(1.0, tt / 0.03) * std::min(1.0, (length - tt) / 0.08);
        c.out[i] += static_cast<float>(gain * env * tone(v));
    }
}

void fanfare(Context& c) {
    const std::vector<double> figure = c.r.notes.empty() ? std::vector<double>{0, 4, 7, 12} : c.r.notes;
    const int n = std::max(1, c.r.repeats);
    // The last note holds for three beats and the others take one each, so n notes need n + 2
    // beats. Four notes in 1.6 s give a beat of about 0.267 s.
    const double beat = c.r.length / (n + 2.0);
    for (int k = 0; k < n; ++k) {
        const double semis = figure[static_cast<std::size_t>(k) % figure.size()];
        const bool last = k == n - 1;
        const double f = c.r.pitch * std::pow(2.0, semis / 12);
        brass(c, beat * k, f, last ? beat * 3 : beat * 0.9, 0.5);
        // A second voice a fifth above, at 1.5 times the frequency and quieter.
        brass(c, beat * k, f * 1.5, last ? beat * 3 : beat * 0.9, 0.2);
    }
}

void buzzer(Context& c) {
    // A falling "wrong" call: detuned square tones, each note a step lower.
    const int n = std::max(1, c.r.repeats);
    const double beat = c.r.length / n;
    for (int k = 0; k < n; ++k) {
        // Without a note for this step the pitch drops three semitones per step: 150 Hz is
        // followed by about 126 Hz.
        const double semis = k < static_cast<int>(c.r.notes.size()) ? c.r.notes[k] : -3.0 * k;
        const double f = c.r.pitch * std::pow(2.0, semis / 12);
        Biquad soft = Biquad::lowPass(c.rate, 1800);
        const std::size_t from = c.at(beat * k), to = std::min(c.out.size(), from + c.at(beat * 0.92));
        for (std::size_t i = from; i < to; ++i) {
            const double tt = c.t(i - from);
            // The factor scales the whole elapsed phase, so the heard pitch slides down by about
            // 7% by the end of the note.
            const double bend = 1 - 0.04 * tt / beat;
            const double a = std::sin(2 * kPi * f * bend * tt) > 0 ? 1 : -1;
            // The second square is 1% higher, so the two drift in and out of step: 150 and 151.5
            // Hz beat 1.5 times a second.
            const double b = std::sin(2 * kPi * f * 1.01 * bend * tt) > 0 ? 1 : -1;
            const double env = std::min(1.0, tt / 0.01) * std::min(1.0, (beat * 0.92 - tt) / 0.04);
            c.out[i] += static_cast<float>(0.35 * env * soft(a + b + c.r.noise * c.random.noise()));
        }
    }
}

void splash(Context& c) {
    // Water: a low rush of noise and a few rising bubbles.
    Biquad low = Biquad::lowPass(c.rate, c.r.pitch * 3, 0.8);
    for (std::size_t i = 0; i < c.out.size(); ++i) {
        const double tt = c.t(i);
        c.out[i] += static_cast<float>(c.r.noise * 2.5 * strike(tt, 0.01, c.r.decay) * low(c.random.noise()));
    }
    for (int k = 0; k < c.r.repeats; ++k) {
        // The upper limit leaves room for the bubbles before the end. The length should exceed
        // about 0.034 s, or the two limits change places.
        const double start = c.random.between(0.02, c.r.length * 0.6);
        const double f0 = c.r.pitch * c.random.between(0.7, 1.6), dur = c.random.between(0.03, 0.07);
        const std::size_t from = c.at(start), to = std::min(c.out.size(), from + c.at(dur));
        double phase = 0;
        for (std::size_t i = from; i < to; ++i) {
            const double x = c.t(i - from) / dur;
            // The frequency rises from f0 to 2.5 times f0 over the bubble. It is summed into a
            // phase so that the glide stays continuous.
            phase += f0 * (1 + 1.5 * x) / c.rate;
            c.out[i] += static_cast<float>(0.35 * std::sin(kPi * x) * std::sin(2 * kPi * phase));
        }
    }
}

void cannon(Context& c) {
    // A shot: a thump falling in pitch under a burst of noise.
    Biquad low = Biquad::lowPass(c.rate, 2400, 0.7);
    double phase = 0;
    for (std::size_t i = 0; i < c.out.size(); ++i) {
        const double tt = c.t(i);
        // The thump starts at the full pitch and sinks towards 0.4 of it with a time constant of
        // 60 ms, so 110 Hz settles near 44 Hz.
        phase += c.r.pitch * (0.4 + 0.6 * std::exp(-tt / 0.06)) / c.rate;
        const double body = std::sin(2 * kPi * phase) * strike(tt, 0.002, c.r.decay);
        const double blast = low(c.random.noise()) * strike(tt, 0.001, c.r.decay * 0.6);
        c.out[i] += static_cast<float>((1 - c.r.noise) * body + c.r.noise * 1.8 * blast);
    }
}

void net(Context& c) {
    // A net cast open: a rising zip of noise and the mesh rattling as it spreads.
    Biquad band = Biquad::bandPass(c.rate, c.r.pitch, 1.2);
    const std::size_t n = c.at(c.r.length * 0.35);
    for (std::size_t i = 0; i < n && i < c.out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        // The centre climbs from 0.6 to 1.8 times the pitch, for 1400 Hz from 840 to 2520. Unlike
        // whoosh() it does not come back.
        if (i % 64 == 0) band = Biquad::bandPass(c.rate, c.r.pitch * (0.6 + 1.2 * x), 1.5);
        c.out[i] += static_cast<float>(std::sin(kPi * x) * band(c.random.noise()) * 2.5 * c.r.noise);
    }
    for (int k = 0; k < c.r.repeats; ++k)
        c.hit(c.r.length * (0.3 + 0.08 * k), c.r.pitch * c.random.between(1.2, 2.0), c.r.decay * 0.3, 0.8,
              0.6 - 0.07 * k);
}

void reelspin(Context& c) {
    // Reels turning: a ratchet of clicks over a whirr.
    const double gap = c.r.length / c.r.repeats;
    for (int k = 0; k < c.r.repeats; ++k)
        c.hit(gap * k, c.r.pitch * (k % 2 ? 1.0 : 1.2), c.r.decay, c.r.noise, 0.7);
    double phase = 0;
    for (std::size_t i = 0; i < c.out.size(); ++i) {
        phase += (c.r.pitch * 0.18) / c.rate;
        // Fades in and out over 50 ms so that the whirr does not click at either end.
        const double env = std::min(1.0, c.t(i) / 0.05) * std::min(1.0, (c.r.length - c.t(i)) / 0.05);
        c.out[i] += static_cast<float>(0.12 * std::max(0.0, env) * std::sin(2 * kPi * phase));
    }
}

void reelstop(Context& c) {
    // A reel locking: a heavy knock and its click.
    c.hit(0, c.r.pitch, c.r.decay, c.r.noise, 1.0, {1, 1.5});
    // The click follows 5 ms later, eight times higher and much shorter: by default 2560 Hz with a
    // decay of 9 ms.
    c.hit(0.005, c.r.pitch * 8, c.r.decay * 0.15, 0.8, 0.4);
}

void dice(Context& c) {
    // Dice shaken in a cup: wooden knocks at random, a few landing at the end.
    for (int k = 0; k < c.r.repeats; ++k) {
        const double when = c.random.between(0, c.r.length * 0.8);
        c.hit(when, c.r.pitch * c.random.between(0.7, 1.3), c.r.decay, c.r.noise, c.random.between(0.4, 1.0),
              {1, 2.1});
    }
}

}  // namespace

const std::vector<std::string>& effectKinds() {
    // Built once on first use. The names come out sorted, as the map keeps its keys in order.
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> k;
        for (const auto& [name, d] : defaults())
            k.push_back(name);
        return k;
    }();
    return kinds;
}

bool isEffectKind(const std::string& kind) {
    return defaults().count(kind) != 0;
}

// The kind must be one that isEffectKind() accepts: an unknown name makes at() throw
// std::out_of_range. The recipe is copied, so the caller's stays as it was.
Samples renderEffect(const EffectRecipe& recipe, int rate) {
    static const std::map<std::string, std::function<void(Context&)>> kinds{
        {"click", click},       {"chip", chip},       {"deal", deal},         {"flip", flip},
        {"coins", coins},       {"whoosh", whoosh},   {"bell", bell},         {"chime", chime},
        {"drumroll", drumroll}, {"fanfare", fanfare}, {"buzzer", buzzer},     {"splash", splash},
        {"cannon", cannon},     {"net", net},         {"reelspin", reelspin}, {"reelstop", reelstop},
        {"dice", dice},
    };
    const Defaults& d = defaults().at(recipe.kind);
    Context c{recipe, rate, {}, Random(recipe.seed)};
    if (c.r.length <= 0) c.r.length = d.length;
    if (c.r.pitch <= 0) c.r.pitch = d.pitch;
    if (c.r.decay <= 0) c.r.decay = d.decay;
    // Unlike the other numbers, noise may be 0, meaning pure tone, so only a negative value takes
    // the default.
    if (c.r.noise < 0) c.r.noise = d.noise;
    if (c.r.repeats <= 0) c.r.repeats = d.repeats;
    // The buffer must be sized after the length is settled and before the kind's function runs,
    // because those functions only add within its bounds.
    c.out.assign(static_cast<std::size_t>(c.r.length * rate), 0.0f);
    kinds.at(recipe.kind)(c);
    // c.out is a member, not a local variable, so without the move the samples would be copied.
    return std::move(c.out);
}

}  // namespace sound
