// Sounds: synthesised mono PCM at 44.1 kHz, encoded to MP3 with libmp3lame.
#include "tools/assetgen/generate.hpp"

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace assetgen {
namespace {

// Phases here are counted in cycles, so this factor turns them into radians for std::sin.
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = kSampleRate;

// Equal temperament from A4: note 69 gives 440 Hz and 12 steps up double it, so 81 gives 880 and
// 60 about 261.6.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Deterministic white noise in [-1, 1].
struct Noise {
    // The seed is fixed, so a new Noise replays the same sequence and the generated sounds come
    // out the same on each run.
    uint32_t state = 0x2545F491u;
    double next() {
        // The unsigned product wraps modulo 2^32, which the generator relies on. The next line
        // takes the upper 24 bits: 0 maps to -1 and 2^24 - 1 to just under 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 23) - 1.0;
    }
};

// Phase may grow without limit, since only its fractional part counts. A shape name that matches
// none of the three gives a sine.
double wave(const std::string& shape, double phase) {  // phase in cycles
    double p = phase - std::floor(phase);
    if (shape == "square") return p < 0.5 ? 0.8 : -0.8;
    // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back, crossing zero at 0.25 and 0.75.
    if (shape == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    if (shape == "saw") return 2 * p - 1;
    return std::sin(kTwoPi * p);
}

// Linear fade in over `attack` and out over `release` seconds, for a note of `length` seconds.
double edges(double t, double length, double attack, double release) {
    double g = 1;
    if (t < attack) g = t / attack;
    // Where a short note's fades overlap, the lower gain wins. The inner max keeps the gain from
    // going negative past the end.
    if (t > length - release) g = std::min(g, std::max(0.0, (length - t) / release));
    return g;
}

// Rounds to the nearest sample: 0.12 s is 5292. Seconds must not be negative, because the result
// is unsigned.
size_t samplesFor(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }

// Adds one note (a few harmonics) starting at `start` seconds.
void note(std::vector<float>& buf, double start, double length, double hz, double amp, double tau, const std::vector<double>& harmonics,
          double attack = 0.005, double release = 0.03) {
    size_t s0 = samplesFor(start), n = samplesFor(length);
    // A note that runs past the buffer is cut there, and one that starts past it adds nothing.
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
        double t = i / kRate;
        double v = 0;
        // Entry h weights the frequency (h + 1) * hz, so {1.0, 0.0, 0.33} sounds the fundamental
        // and the third harmonic only.
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(kTwoPi * hz * double(h + 1) * t);
        // Adds to what is there, so voices mix. The sum may exceed 1, and normalise scales it at
        // the end.
        buf[s0 + i] += float(amp * v * std::exp(-t / tau) * edges(t, length, attack, release));
    }
}

// White noise through a one-pole low-pass. With smooth at 1 the noise passes unchanged, and
// smaller values dull it. The caller's rng advances, so successive bursts differ.
void noiseBurst(std::vector<float>& buf, Noise& rng, double start, double length, double amp, double tau, double smooth) {
    size_t s0 = samplesFor(start), n = samplesFor(length);
    double lp = 0;
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
        double t = i / kRate;
        lp += (rng.next() - lp) * smooth;
        buf[s0 + i] += float(amp * lp * std::exp(-t / tau) * edges(t, length, 0.0005, 0.005));
    }
}

// A pitch sweep from f0 to f1 (exponential) with an envelope; phase is integrated so the sweep is smooth.
void sweep(std::vector<float>& buf, double length, double f0, double f1, double amp, const std::string& shape, double tau) {
    size_t n = std::min(buf.size(), samplesFor(length));
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = i / kRate;
        // The ratio makes equal times give equal intervals: from 140 to 45 Hz the midpoint is
        // about 79 Hz, not 92.5. f0 must not be zero.
        double f = f0 * std::pow(f1 / f0, t / length);
        phase += f / kRate;
        // A tau of zero or less means no decay, only the edge fades.
        double env = tau > 0 ? std::exp(-t / tau) : 1.0;
        // The release takes at most a fifth of the sound, so a 0.05 s tone fades over 0.01 s
        // instead of 0.02.
        buf[i] += float(amp * wave(shape, phase) * env * edges(t, length, 0.004, std::min(0.02, length * 0.2)));
    }
}

// A looping theme: I–vi–IV–V in C, bass on beats 1 and 3, an eighth-note melody on the chord tones,
// a soft pad and off-beat hats. Every note starts and ends inside its bar, so the end meets the start.
void theme(std::vector<float>& buf, int bpm, int bars) {
    // At 120 bpm a beat is 0.5 s, a bar 2 s and an eighth 0.25 s. bpm must not be zero.
    const double beat = 60.0 / bpm, bar = 4 * beat, eighth = beat / 2;
    const int roots[4] = {48, 45, 41, 43};
    const int triads[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // Values 0 to 2 pick a chord tone, 3 the chord's first tone an octave up, and -1 a rest.
    const int patterns[2][8] = {{0, 2, 1, 2, 3, 2, 1, -1}, {2, 1, 0, 1, 2, -1, 3, 2}};
    Noise rng;
    for (int b = 0; b < bars; ++b) {
        const int c = b % 4;
        const double t0 = b * bar;
        note(buf, t0, 2 * beat * 0.96, midiHz(roots[c]), 0.30, 0.9, {1.0, 0.35, 0.1});
        // On the last chord the second bass note is a fifth higher: 43 + 7 = 50.
        note(buf, t0 + 2 * beat, 2 * beat * 0.96, midiHz(roots[c] + (c == 3 ? 7 : 0)), 0.28, 0.9, {1.0, 0.35, 0.1});
        for (int k = 0; k < 3; ++k) note(buf, t0, bar - 0.02, midiHz(triads[c][k]), 0.045, 6.0, {1.0, 0.2}, 0.08, 0.12);
        const int* pat = patterns[b % 2];
        for (int e = 0; e < 8; ++e) {
            if (pat[e] < 0) continue;
            // In the first bar, pattern value 3 gives 60 + 12 = 72. The call below adds another
            // octave, so 84 is played.
            int m = pat[e] == 3 ? triads[c][0] + 12 : triads[c][pat[e]];
            note(buf, t0 + e * eighth, eighth * 0.92, midiHz(m + 12), 0.16, 0.35, {1.0, 0.0, 0.18, 0.0, 0.06}, 0.006, 0.03);
        }
        for (int e = 1; e < 8; e += 2) noiseBurst(buf, rng, t0 + e * eighth, 0.045, 0.07, 0.012, 0.6);
    }
}

void normalise(std::vector<float>& buf, double peak) {
    float top = 0;
    for (float v : buf) top = std::max(top, std::abs(v));
    // A silent buffer stays silent, and this also avoids dividing by zero.
    if (top <= 0) return;
    float k = float(peak / top);
    for (float& v : buf) v *= k;
}

}  // namespace

std::vector<float> synthesise(const Recipe& r) {
    // At least one sample, so len is above zero for the divisions by it further on.
    std::vector<float> buf(std::max<size_t>(1, samplesFor(nominalDurationMs(r) / 1000.0)), 0.0f);
    const double len = buf.size() / kRate;
    Noise rng;
    const std::string& p = r.preset;
    if (p == "click") {
        // Blop: a sine falling quickly from about 1.2 kHz to 260 Hz.
        double phase = 0;
        for (size_t i = 0; i < buf.size(); ++i) {
            double t = i / kRate;
            phase += (260 + 950 * std::exp(-t / 0.018)) / kRate;
            buf[i] = float(std::sin(kTwoPi * phase) * std::exp(-t / 0.03) * edges(t, len, 0.002, 0.01));
        }
    } else if (p == "tick") {
        note(buf, 0, len, 1800, 0.8, 0.012, {1.0, 0.3}, 0.0005, 0.005);
        noiseBurst(buf, rng, 0, std::min(len, 0.02), 0.35, 0.003, 0.9);
    } else if (p == "fanfare") {
        const int notes[4] = {72, 76, 79, 84};
        for (int k = 0; k < 4; ++k) {
            // The notes start 0.12 s apart and the last one rings for 0.42 s, so the whole phrase
            // takes 0.36 + 0.42 = 0.78 s.
            double len_k = k < 3 ? 0.12 : 0.42;
            note(buf, k * 0.12, len_k, midiHz(notes[k]), 0.5, k < 3 ? 0.3 : 0.25, {1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.1}, 0.004,
                 k < 3 ? 0.015 : 0.05);
        }
    } else if (p == "theme") {
        theme(buf, r.bpm, r.bars);
    } else if (p == "tone") {
        sweep(buf, len, r.freq, r.freqEnd, 1.0, r.wave, 0);
    } else if (p == "noise") {
        // Without decay the huge time constant keeps the exponential at practically 1.
        noiseBurst(buf, rng, 0, len, 1.0, r.decay ? len / 3 : 1e9, 0.5);
    } else if (p == "hit") {
        sweep(buf, len, 140, 45, 1.0, "sine", 0.06);
        noiseBurst(buf, rng, 0, std::min(len, 0.06), 0.5, 0.015, 0.3);
    }
    // volume is the peak level of the finished sound, not a gain. A preset that matches no branch
    // leaves silence, which stays as it is.
    normalise(buf, r.volume);
    return buf;
}

// Returns an empty string on success, otherwise the error. Once lame_init has succeeded, every
// return must close gf first.
std::string encodeMp3(const std::vector<float>& samples, std::vector<unsigned char>& out) {
    lame_global_flags* gf = lame_init();
    if (!gf) return "lame_init failed";
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);  // the tag carries encoder delay and padding, for gapless loops
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return "lame_init_params failed";
    }
    std::vector<short> pcm(samples.size());
    // Clamping comes before the conversion, since a larger value would not fit a short. Full scale
    // becomes 32767 or -32767.
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = short(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
    // LAME's worst-case size, 1.25 bytes a sample plus 7200, here for the encode and flush calls
    // together.
    out.assign(samples.size() * 5 / 4 + 7200, 0);
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), int(pcm.size()), out.data(), int(out.size()));
    if (n < 0) {
        lame_close(gf);
        return "lame_encode_buffer failed (" + std::to_string(n) + ")";
    }
    int m = lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
    if (m < 0) {
        lame_close(gf);
        return "lame_encode_flush failed (" + std::to_string(m) + ")";
    }
    out.resize(size_t(n) + size_t(m));
    // The first frame is a placeholder for the tag; fill it in now that the stream is known.
    unsigned char tag[4096];
    // The tag is complete only after the flush and is read from gf, so this belongs between the
    // flush and lame_close.
    size_t t = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (t > 0 && t <= out.size()) std::copy(tag, tag + t, out.begin());
    lame_close(gf);
    return "";
}

// Returns an empty string on success. If encoding fails, the target is not touched.
std::string makeSound(const Recipe& r, const std::filesystem::path& target) {
    std::vector<unsigned char> mp3;
    std::string err = encodeMp3(synthesise(r), mp3);
    if (!err.empty()) return err;
    return writeFileAtomic(target, mp3);
}

}  // namespace assetgen
