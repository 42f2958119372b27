/*
 * Renders a written piece into a buffer meant to be played round and round. readScore() unrolls
 * the form into one list of notes and one of chords, timed in beats, and checks that bars and
 * sections add up. renderMusic() turns the beats into samples at the piece's tempo and lays lead,
 * pads, bass and drums over each other through Voice. Voice writes by way of Loop, which carries
 * positions past the end back to the start, so the buffer must have its final size before the
 * first note sounds.
 */
#include "sound/Music.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sound {
namespace {

constexpr int kBeatsPerBar = 4;

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Semitones above C for a capital letter. Anything else, small letters included, gives -1, which
// the callers use as their test for bad input.
int pitchClass(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

// "C#5" -> 73; -1 when it is no note.
int noteNumber(const std::string& text) {
    if (text.empty()) return -1;
    // The class may leave 0..11 after a sharp or flat, and that is wanted: the octave belongs to
    // the letter, so Cb4 is 12 * 5 - 1 = 59, the same key as B3.
    int pc = pitchClass(text[0]);
    if (pc < 0) return -1;
    std::size_t at = 1;
    if (at < text.size() && text[at] == '#')
        ++pc, ++at;
    else if (at < text.size() && text[at] == 'b')
        --pc, ++at;
    // A letter without an octave, such as "C#", is no note.
    if (at >= text.size()) return -1;
    int octave = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return -1;
        octave = octave * 10 + (text[at] - '0');
    }
    // A4 gives 12 * 5 + 9 = 69. The lowest result is 11, for Cb0, so a valid note cannot be
    // mistaken for -1.
    return 12 * (octave + 1) + pc;
}

struct Chord {
    int root = 0;            // pitch class
    std::vector<int> tones;  // semitones above the root
};

bool parseChord(const std::string& text, Chord& chord) {
    if (text.empty() || pitchClass(text[0]) < 0) return false;
    chord.root = pitchClass(text[0]);
    std::size_t at = 1;
    if (at < text.size() && text[at] == '#')
        ++chord.root, ++at;
    else if (at < text.size() && text[at] == 'b')
        --chord.root, ++at;
    // Here the root is wrapped into 0..11, as a chord has no octave: Cb becomes 11 and B# becomes
    // 0.
    chord.root = (chord.root + 12) % 12;
    const std::string quality = text.substr(at);
    static const std::map<std::string, std::vector<int>> qualities{
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},      {"sus4", {0, 5, 7}},  {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},    {"add9", {0, 4, 7, 14}}, {"5", {0, 7}},
    };
    auto found = qualities.find(quality);
    // What follows the root must match a table key exactly. On failure the chord's root has
    // already been changed, so the caller must not use it.
    if (found == qualities.end()) return false;
    chord.tones = found->second;
    return true;
}

// Rests are not stored; they show only as gaps between the start times.
struct Note {
    double start, beats;  // in beats from the loop's start
    int number;
};

struct Score {
    std::vector<Note> melody;
    std::vector<std::pair<double, Chord>> chords;  // start beat, chord (each lasting to the next)
    double beats = 0;
};

// On failure the error is set and the score may be partly filled, so callers must drop it. A
// section named twice in the form is read and appended twice.
bool readScore(const MusicPiece& piece, Score& score, std::string& error) {
    for (const std::string& name : words(piece.form)) {
        auto section = piece.sections.find(name);
        if (section == piece.sections.end()) {
            error = "the form names a section \"" + name + "\" the piece does not have";
            return false;
        }
        const double start = score.beats;
        const std::vector<std::string> bars = words(section->second.chords);
        for (std::size_t b = 0; b < bars.size(); ++b) {
            std::vector<std::string> parts;
            std::stringstream split(bars[b]);
            for (std::string p; std::getline(split, p, ',');)
                parts.push_back(p);
            // Chords in one bar share it evenly: "C,G" puts C on beat 0 and G on beat 2. An empty
            // name between two commas is refused as no chord.
            for (std::size_t p = 0; p < parts.size(); ++p) {
                Chord chord;
                if (!parseChord(parts[p], chord)) {
                    error = "\"" + parts[p] + "\" is no chord";
                    return false;
                }
                score.chords.push_back(
                    {start + kBeatsPerBar * (b + static_cast<double>(p) / static_cast<double>(parts.size())),
                     chord});
            }
        }
        double at = start, barStart = start;
        for (const std::string& token : words(section->second.melody)) {
            if (token == "|") {
                // The tolerance absorbs floating-point rounding but not coarse fractions: three
                // notes of 0.333 miss a beat by 0.001 and fail. A bar line at the very start of a
                // section also fails, as a bar of 0 beats.
                if (std::fabs(at - barStart - kBeatsPerBar) > 1e-6) {
                    std::ostringstream says;
                    says << "section " << name << ": a bar of " << (at - barStart) << " beats";
                    error = says.str();
                    return false;
                }
                barStart = at;
                continue;
            }
            const std::size_t slash = token.find('/');
            const std::string pitch = token.substr(0, slash);
            double beats = 1;
            // "C5/0.5" lasts half a beat and a bare "C5" one. atof gives 0 for text it cannot
            // read, which the check below refuses.
            if (slash != std::string::npos) beats = std::atof(token.c_str() + slash + 1);
            const int number = pitch == "-" ? -1 : noteNumber(pitch);
            if ((pitch != "-" && number < 0) || beats <= 0) {
                error = "\"" + token + "\" is no note";
                return false;
            }
            if (number >= 0) score.melody.push_back({at, beats, number});
            // Time moves on for rests too, though only real notes are stored.
            at += beats;
        }
        const double length = kBeatsPerBar * static_cast<double>(bars.size());
        // Catches a last bar of the wrong length, since the section need not end with a bar line.
        if (std::fabs(at - start - length) > 1e-6) {
            std::ostringstream says;
            says << "section " << name << ": its melody lasts " << (at - start) << " beats, its chords "
                 << length;
            error = says.str();
            return false;
        }
        // Advances by whole bars and not by `at`, so small rounding in one section's melody does
        // not shift the next.
        score.beats += length;
    }
    if (score.beats <= 0) {
        error = "the piece has no bars";
        return false;
    }
    return true;
}

// Adds into a circular buffer: a note's tail rings on into the start of the loop.
class Loop {
public:
    Loop(Samples& out) : out_(out) {}
    // The remainder wraps the tail: in a loop of 1000 samples, position 1010 lands on sample 10.
    // It needs a buffer that is not empty.
    void add(std::size_t at, double v) { out_[at % out_.size()] += static_cast<float>(v); }

private:
    // A reference, so the copy of Loop held in Voice still writes into the caller's buffer, which
    // must outlive it.
    Samples& out_;
};

// Plays single sounds into the loop. Positions are in samples, lengths in seconds and frequencies
// in Hz. All parts share one random generator, so a lead that draws noise also changes the noise
// of the drums rendered after it.
struct Voice {
    int rate;
    Loop loop;
    Random random;

    void lead(const std::string& kind, std::size_t at, double f, double seconds, double gain) {
        // Only the held instruments have a release; the struck and plucked ones fade by their own
        // decay. The branches that divide by `release` are those for square and flute.
        const double release = kind == "flute" || kind == "square" ? 0.08 : 0.0;
        const double tail = kind == "bell"      ? 2.2
                            : kind == "pluck"   ? 1.6
                            : kind == "epiano"  ? 1.4
                            : kind == "marimba" ? 0.8
                                                : seconds + release;
        // Takes the longer of the held note and the instrument's natural ring, so a bell note of
        // 0.5 s is still rendered for 2.2 s.
        const std::size_t n = static_cast<std::size_t>(std::max(seconds + release, tail) * rate);
        if (kind == "pluck") {
            // A plucked string (Karplus-Strong): a burst of noise round a delay line one period long.
            const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(rate / f));
            std::vector<double> line(period);
            for (double& x : line)
                x = random.noise();
            double last = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t k = i % period;
                const double v = line[k];
                // Averaging each value with the one before it dulls the tone a little on every
                // round, so high partials die first. The 0.996 makes the whole string fade.
                line[k] = 0.996 * 0.5 * (v + last);
                last = v;
                const double t = static_cast<double>(i) / rate;
                const double damp = t > seconds ? std::exp(-(t - seconds) / 0.25) : 1.0;
                loop.add(at + i, gain * 1.3 * v * damp * std::min(1.0, t / 0.002));
            }
            return;
        }
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0, env = 0;
            if (kind == "bell") {
                const double index = 2.2 * std::exp(-t / 0.25);
                // Frequency modulation by a sine at 3.5 times the pitch gives partials that are
                // not whole multiples, hence the metallic sound. The index decays, so the strike
                // is bright and the ring mellow.
                v = std::sin(2 * kPi * f * t + index * std::sin(2 * kPi * f * 3.5 * t));
                env = strike(t, 0.003, 0.55) * (t > seconds ? std::exp(-(t - seconds) / 0.4) : 1.0);
            } else if (kind == "epiano") {
                const double index = 1.3 * std::exp(-t / 0.4);
                // Here the modulator runs at the note's own frequency, which keeps the partials
                // harmonic. The slow factor is a tremolo of 15% at 4.5 Hz.
                v = std::sin(2 * kPi * f * t + index * std::sin(2 * kPi * f * t)) *
                    (1 + 0.15 * std::sin(2 * kPi * 4.5 * t));
                env = strike(t, 0.004, 0.9) * (t > seconds ? std::exp(-(t - seconds) / 0.15) : 1.0);
            } else if (kind == "marimba") {
                v = std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * f * 4 * t) * std::exp(-t / 0.03);
                env = strike(t, 0.002, 0.22);
            } else if (kind == "square") {
                phase += f / rate;
                const double p = phase - std::floor(phase);
                v = (p < 0.5 ? 0.5 : -0.5) + 0.25 * std::sin(2 * kPi * 2 * phase);
                env = std::min(1.0, t / 0.005) * (t < seconds ? 0.85 + 0.15 * std::exp(-t / 0.05)
                                                              : std::max(0.0, 1 - (t - seconds) / release));
            } else {  // flute
                // The vibrato needs a running phase, and it swells in over the first quarter of a
                // second.
                phase += f * (1 + 0.004 * std::sin(2 * kPi * 5 * t) * std::min(1.0, t * 4)) / rate;
                v = std::sin(2 * kPi * phase) + 0.2 * std::sin(4 * kPi * phase) + 0.02 * random.noise();
                env = std::min(1.0, t / 0.04) *
                      (t < seconds ? 1.0 : std::max(0.0, 1 - (t - seconds) / release));
            }
            loop.add(at + i, gain * v * env);
        }
    }

    // Holds one chord, given as frequencies. The list must not be empty, because the sum is
    // divided by its size to keep big chords no louder than small ones.
    void pad(const std::string& kind, std::size_t at, const std::vector<double>& freqs, double seconds,
             double gain) {
        if (kind == "none") return;
        const double attack = 0.25, release = 0.5;
        // The release runs on for half a second past the chord, so it overlaps the slow attack of
        // the next one and no hole is heard between them.
        const std::size_t n = static_cast<std::size_t>((seconds + release) * rate);
        // Two running phases per tone, at 2k and 2k + 1, one for each detuned saw.
        std::vector<double> phases(freqs.size() * 2, 0.0);
        Biquad soft = Biquad::lowPass(rate, kind == "organ" ? 3000 : 1800, 0.6);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0;
            for (std::size_t k = 0; k < freqs.size(); ++k) {
                if (kind == "organ") {
                    v += std::sin(2 * kPi * freqs[k] * t) + 0.4 * std::sin(4 * kPi * freqs[k] * t);
                } else {
                    for (int d = 0; d < 2; ++d) {  // two detuned saws a tone
                        double& ph = phases[2 * k + d];
                        ph += freqs[k] * (d ? 1.004 : 0.996) / rate;
                        v += 0.5 * (2 * (ph - std::floor(ph)) - 1);
                    }
                }
            }
            const double env =
                std::min(1.0, t / attack) * (t < seconds ? 1.0 : std::max(0.0, 1 - (t - seconds) / release));
            loop.add(at + i, gain * env * soft(v) / static_cast<double>(freqs.size()));
        }
    }

    void bass(const std::string& kind, std::size_t at, double f, double seconds, double gain) {
        // The extra 0.06 s is the length of the release in the envelope below; the two must change
        // together.
        const std::size_t n = static_cast<std::size_t>((seconds + 0.06) * rate);
        Biquad soft = Biquad::lowPass(rate, kind == "synth" ? 900 : 600, 0.9);
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            phase += f / rate;
            double v = kind == "synth" ? 2 * (phase - std::floor(phase)) - 1
                                       : std::sin(2 * kPi * phase) + 0.3 * std::sin(4 * kPi * phase);
            // An upright fades with a time constant of 0.35 s and other kinds with 0.8 s, even
            // while the note is held.
            const double env = std::min(1.0, t / 0.006) * std::exp(-t / (kind == "upright" ? 0.35 : 0.8)) *
                               (t < seconds ? 1.0 : std::max(0.0, 1 - (t - seconds) / 0.06));
            loop.add(at + i, gain * env * soft(v));
        }
    }

    void drum(const std::string& kind, std::size_t at, double gain) {
        // A name that is none of those tested is played as the hat, here and in the branches
        // below.
        const double length = kind == "kick" ? 0.35 : kind == "snare" ? 0.2 : kind == "block" ? 0.12 : 0.06;
        const std::size_t n = static_cast<std::size_t>(length * rate);
        Biquad band = kind == "snare"    ? Biquad::bandPass(rate, 1800, 0.8)
                      : kind == "shaker" ? Biquad::bandPass(rate, 6000, 1.5)
                                         : Biquad::highPass(rate, 7000);
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0;
            if (kind == "kick") {
                // The pitch drops from 125 Hz towards 45 Hz within a few hundredths of a second,
                // which gives the kick its thump.
                phase += (45 + 80 * std::exp(-t / 0.03)) / rate;
                v = std::sin(2 * kPi * phase) * strike(t, 0.001, 0.12);
            } else if (kind == "snare") {
                v = 0.5 * std::sin(2 * kPi * 190 * t) * strike(t, 0.001, 0.04) +
                    1.8 * band(random.noise()) * strike(t, 0.001, 0.06);
            } else if (kind == "block") {
                v = (std::sin(2 * kPi * 880 * t) + 0.4 * std::sin(2 * kPi * 1320 * t)) *
                    strike(t, 0.001, 0.025);
            } else if (kind == "shaker") {
                v = 2.0 * band(random.noise()) * std::sin(kPi * std::min(1.0, t / length));
            } else {  // hat
                v = 1.2 * band(random.noise()) * strike(t, 0.001, 0.018);
            }
            loop.add(at + i, gain * v);
        }
    }
};

}  // namespace

const std::vector<std::string>& leadInstruments() {
    // The names must match the tests in Voice::lead(), where the last branch, the flute, takes
    // whatever the others do not.
    static const std::vector<std::string> kinds{"bell", "pluck", "epiano", "marimba", "square", "flute"};
    return kinds;
}

// Length in seconds of one pass: 32 beats at a tempo of 120 last 16 s. Returns 0 with the error
// set when the score cannot be read. The tempo is a divisor and must be above 0.
double musicLength(const MusicPiece& piece, std::string& error) {
    Score score;
    if (!readScore(piece, score, error)) return 0;
    return score.beats * 60.0 / piece.tempo;
}

// `out` is replaced only after the lead and the score have been accepted, so on failure it keeps
// its old contents.
bool renderMusic(const MusicPiece& piece, int rate, Samples& out, std::string& error) {
    if (std::find(leadInstruments().begin(), leadInstruments().end(), piece.lead) ==
        leadInstruments().end()) {
        error = "no lead instrument \"" + piece.lead + "\"";
        return false;
    }
    Score score;
    if (!readScore(piece, score, error)) return false;
    const double beat = 60.0 / piece.tempo;
    out.assign(static_cast<std::size_t>(std::llround(score.beats * beat * rate)), 0.0f);
    Voice voice{rate, Loop(out), Random(piece.seed)};
    // Converts from the loop's start each time, so rounding to a sample does not build up along
    // the piece.
    auto sample = [&](double beats) { return static_cast<std::size_t>(std::llround(beats * beat * rate)); };

    // A note sounds for 92% of its written length, which sets repeated notes apart: a beat of 0.5
    // s is held for 0.46 s.
    for (const Note& note : score.melody)
        voice.lead(piece.lead, sample(note.start), frequencyOf(note.number), note.beats * beat * 0.92, 0.32);

    for (std::size_t c = 0; c < score.chords.size(); ++c) {
        const double start = score.chords[c].first;
        // A chord lasts until the next one starts, and the last until the end of the loop.
        const double end = c + 1 < score.chords.size() ? score.chords[c + 1].first : score.beats;
        const Chord& chord = score.chords[c].second;
        std::vector<double> freqs;
        // Folds each tone into the octave from 55 to 66, whatever the root, so neighbouring chords
        // stay close together. C major (0, 4, 7) becomes 60, 64 and 55.
        for (int tone : chord.tones)
            freqs.push_back(frequencyOf(55 + (chord.root + tone + 12 - 7) % 12 + 0));
        voice.pad(piece.pad, sample(start), freqs, (end - start) * beat, 0.16);

        // The bass root lies between 36 and 47. The chord's second tone serves as the third, so a
        // minor chord walks over its minor third and a sus4 over its fourth.
        const double root = frequencyOf(36 + chord.root), fifth = root * 1.5,
                     third = frequencyOf(36 + chord.root + (chord.tones.size() > 1 ? chord.tones[1] : 4));
        const double length = end - start;
        std::vector<std::pair<double, double>> line;  // beat offset, frequency
        if (piece.bassStyle == "walk") {
            const double walk[] = {root, third, fifth, third};
            for (int b = 0; b < static_cast<int>(length); ++b)
                line.push_back({b, walk[b % 4]});
        } else if (piece.bassStyle == "pulse") {
            for (int b = 0; b < static_cast<int>(length * 2); ++b)
                line.push_back({b * 0.5, root});
        } else if (piece.bassStyle == "octave") {
            for (int b = 0; b < static_cast<int>(length * 2); ++b)
                line.push_back({b * 0.5, b % 2 ? root * 2 : root});
        } else {  // root: on the first and third beats, the fifth between
            for (int b = 0; b < static_cast<int>(length); b += 2)
                line.push_back({static_cast<double>(b), b % 4 ? fifth : root});
        }
        // The spacing of the first two notes sets how long each one is held. A single note takes
        // the whole chord.
        const double step = line.size() > 1 ? line[1].first - line[0].first : length;
        for (const auto& [offset, f] : line)
            voice.bass(piece.bass, sample(start + offset), f, step * beat * 0.85, 0.34);
    }

    const double sixteenth = 0.25;
    for (const auto& [drum, pattern] : piece.beat) {
        if (pattern.empty()) continue;
        const int steps = static_cast<int>(std::llround(score.beats / sixteenth));
        for (int s = 0; s < steps; ++s) {
            // One character is a sixteenth, so 16 of them make a bar. A shorter pattern repeats,
            // and one that does not divide the loop is cut at its end.
            const char hit = pattern[static_cast<std::size_t>(s) % pattern.size()];
            if (hit == '.') continue;
            // Swing delays the third sixteenth of each beat. A swing of 0.5 gives 0.125 beat, or
            // 0.0625 s at a tempo of 120.
            const double lag = (s % 4 == 2) ? piece.swing * sixteenth : 0.0;
            // 'X' is an accent; any other mark except '.' is a softer hit.
            voice.drum(drum, sample(s * sixteenth + lag), hit == 'X' ? 0.36 : 0.24);
        }
    }
    return true;
}

}  // namespace sound
