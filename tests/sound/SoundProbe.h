/*
 * Decodes an Ogg Vorbis file into float samples and reduces them to a few numbers on loudness,
 * clipping and frequency content. The level measures work on the decoded samples directly, while a
 * band share needs the energies and bin width that the spectrum step produces first. The functions
 * share no state, and the measures give 0 where an empty or silent sound would mean dividing by
 * zero.
 */
#pragma once
// Reads a generated sound back as samples, and the measures the sound tests hold it to.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

namespace soundprobe {

struct Decoded {
    std::vector<float> samples;  // the first channel
    int rate = 0;
    // Set only once the stream has been read to its end. After an error midway the samples decoded
    // so far remain, with this still false.
    bool ok = false;
};

inline Decoded decodeOgg(const std::filesystem::path& path) {
    Decoded d;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return d;
    const vorbis_info* info = ov_info(&file, -1);
    d.rate = static_cast<int>(info->rate);
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Returns the samples per channel, at most 4096 here, 0 at the end and a negative number
        // on error. The decoder owns the buffers behind pcm and reuses them, so they are copied
        // before the next call.
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&file);
            return d;
        }
        if (n == 0) break;
        d.samples.insert(d.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    d.ok = true;
    return d;
}

inline double peak(const std::vector<float>& s) {
    double p = 0;
    for (float x : s)
        p = std::max(p, static_cast<double>(std::fabs(x)));
    return p;
}

inline double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s)
        sum += static_cast<double>(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// The share of samples at full scale.
inline double clippedShare(const std::vector<float>& s) {
    // The threshold lies just under full scale: 0.9995 counts as clipped and 0.99 does not.
    const auto n = std::count_if(s.begin(), s.end(), [](float x) { return std::fabs(x) >= 0.999f; });
    return s.empty() ? 0 : static_cast<double>(n) / static_cast<double>(s.size());
}

// Energy by frequency (bins of rate / size Hz), from a radix-2 transform of the zero-padded sound.
inline std::vector<double> spectrum(const std::vector<float>& s, int rate, double& binHz) {
    // The transform needs a power of two, so 5 samples are padded with zeros to 8.
    std::size_t n = 1;
    while (n < s.size())
        n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < s.size(); ++i)
        a[i] = s[i];
    // Puts the input in bit-reversed order, as the in-place passes below require. With 8 entries,
    // index 1 (001) trades places with 4 (100); the i < j test keeps a pair from being swapped
    // back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of half the length into one of length len, so the
    // passes must run from short to long.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * 3.14159265358979323846 / static_cast<double>(len);
        const std::complex<double> w(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> v(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto x = a[i + k], y = a[i + k + len / 2] * v;
                a[i + k] = x + y, a[i + k + len / 2] = x - y;
                v *= w;
            }
        }
    }
    binHz = static_cast<double>(rate) / static_cast<double>(n);
    // For real samples the upper half mirrors the lower, so only the lower half is kept.
    std::vector<double> energy(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i)
        energy[i] = std::norm(a[i]);
    return energy;
}

// The share of the energy between `low` and `high` Hz.
inline double bandShare(const std::vector<double>& energy, double binHz, double low, double high) {
    double in = 0, all = 0;
    for (std::size_t i = 0; i < energy.size(); ++i) {
        const double f = static_cast<double>(i) * binHz;
        all += energy[i];
        if (f >= low && f <= high) in += energy[i];
    }
    return all > 0 ? in / all : 0;
}

}  // namespace soundprobe
