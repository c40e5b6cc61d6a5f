// Synthesises the factory samples: drums, percussion and bass and chord loops,
// written as 48 kHz, 24-bit stereo WAV files under the folder given as the
// only argument. Every sound is made from oscillators, noise, envelopes and
// filters here, deterministically, so a build always gives the same files.
//
// Usage: make-factory-samples <output folder> [--report]
// --report prints each sound's peak, RMS envelope and spectral centroid.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Every length in samples, every filter coefficient and the rate written into the WAV header
// derive from this value; one second is 48000 frames.
constexpr double sampleRate = 48000.0;
constexpr double pi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// The two channels are filled separately, and only writeWav's frame count (the shorter of the two)
// assumes they match; mono and the loop builders give equal lengths.
struct Stereo
{
    Buffer left, right;
};

//==============================================================================
// Building blocks.

/** A fixed-seed noise source, so every build makes the same files. */
class Noise
{
public:
    explicit Noise (std::uint32_t seed)
        : state (seed)
    {
    }

    // Takes the top 24 bits of the 32-bit state (0 to 16777215), divides by 2^23 and subtracts 1,
    // so each value lies in [-1, 1).
    double next()
    {
        // Unsigned arithmetic wraps modulo 2^32, and the same seed always gives the same sequence.
        state = state * 1664525u + 1013904223u;
        return (double) (state >> 8) / (double) (1u << 23) - 1.0;
    }

private:
    std::uint32_t state;
};

/** A biquad of the usual cookbook shapes. */
class Biquad
{
public:
    enum class Type
    {
        lowPass,
        highPass,
        bandPass
    };

    Biquad (Type type, double frequency, double q) { set (type, frequency, q); }

    // Can be called again on a running filter, as bassLoop does to sweep its cut-off; the stored
    // history x1, x2, y1, y2 is kept, so the output stays continuous.
    void set (Type type, double frequency, double q)
    {
        // The frequency is capped at 0.45 × 48000 = 21600 Hz, keeping w below the Nyquist angle π;
        // a tom or band-pass asked for more gets this cap.
        const auto w = 2.0 * pi * std::min (frequency, sampleRate * 0.45) / sampleRate;
        const auto alpha = std::sin (w) / (2.0 * q);
        const auto c = std::cos (w);
        double b0 = 0, b1 = 0, b2 = 0;

        switch (type)
        {
            case Type::lowPass:
                b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
                break;
            case Type::highPass:
                b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
                break;
            case Type::bandPass:
                // This band-pass form has unity gain at the centre frequency, so q widens or
                // narrows the band without raising its peak.
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }

        const auto a0 = 1 + alpha;
        // All coefficients are divided by a0 = 1 + alpha; k[3] and k[4] are the normalised
        // feedback terms that process subtracts.
        k = { b0 / a0, b1 / a0, b2 / a0, -2 * c / a0, (1 - alpha) / a0 };
    }

    double process (double x)
    {
        // Direct form I: the two previous inputs and outputs are kept separately, not shared.
        const auto y = k[0] * x + k[1] * x1 + k[2] * x2 - k[3] * y1 - k[4] * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }

private:
    std::array<double, 5> k{};
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Truncates to whole frames: 0.0005 s gives 24 samples, and 0.3 s gives 14400.
Buffer silence (double seconds) { return Buffer ((size_t) (seconds * sampleRate), 0.0); }

// Exponential fall: 1 at t = 0, about 0.368 after one time constant and about 0.05 after three.
double decay (double t, double timeConstant) { return std::exp (-t / timeConstant); }

/** A sine whose pitch falls from `start` to `end` Hz. */
Buffer pitchedSine (double seconds, double start, double end, double pitchTime, double ampTime)
{
    auto out = silence (seconds);
    double phase = 0;

    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto t = (double) i / sampleRate;
        // The frequency glides exponentially from start toward end; for Kick_Deep (150 to 45 Hz,
        // pitchTime 0.035) it is 45 + 105 × 0.368 ≈ 83.6 Hz at 35 ms.
        const auto f = end + (start - end) * decay (t, pitchTime);
        // The phase is accumulated rather than computed as f × t, so the glide never jumps in
        // phase; with start equal to end, as for the clave, the pitch is constant.
        phase += 2 * pi * f / sampleRate;
        out[i] = std::sin (phase) * decay (t, ampTime);
    }

    return out;
}

// The filter is taken by value, so each call starts with silent history and the caller's Biquad is
// left untouched.
Buffer filteredNoise (double seconds, std::uint32_t seed, Biquad filter, double ampTime, double attack = 0.0005)
{
    auto out = silence (seconds);
    Noise noise (seed);

    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto t = (double) i / sampleRate;
        // A linear ramp over `attack` seconds (24 samples by default) multiplied by the
        // exponential decay.
        out[i] = filter.process (noise.next()) * std::min (1.0, t / attack) * decay (t, ampTime);
    }

    return out;
}

/** The six detuned square waves of the classic analogue cymbal. */
Buffer metallic (double seconds, double baseScale)
{
    static constexpr std::array<double, 6> ratios{ 205.3, 304.4, 369.6, 522.7, 540.0, 800.0 };
    auto out = silence (seconds);

    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto t = (double) i / sampleRate;
        double sum = 0;
        for (auto r : ratios)
            sum += std::fmod (t * r * baseScale, 1.0) < 0.5 ? 1.0 : -1.0;
        out[i] = sum / 6.0;
    }

    return out;
}

// Samples that would land past the end of target are dropped, so a longer source or a late offset
// is cut off rather than growing the buffer.
void mixInto (Buffer& target, const Buffer& source, double gain, size_t offset = 0)
{
    for (size_t i = 0; i < source.size() && i + offset < target.size(); ++i)
        target[i + offset] += source[i] * gain;
}

void shape (Buffer& b, const std::function<double (double t)>& envelope)
{
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= envelope ((double) i / sampleRate);
}

void saturate (Buffer& b, double drive)
{
    // Dividing by tanh(drive) maps an input of ±1 to exactly ±1 and softly limits larger values;
    // drive must be non-zero, or this is 0/0.
    for (auto& x : b)
        x = std::tanh (x * drive) / std::tanh (drive);
}

// The Biquad is taken by value: the filter starts fresh for each buffer, and the caller's copy
// keeps its own history.
void filter (Buffer& b, Biquad f)
{
    for (auto& x : b)
        x = f.process (x);
}

/** Short fades at both ends, so no file starts or stops with a click. */
void fadeEdges (Buffer& b, double inSeconds, double outSeconds)
{
    // With a length of zero the loop below does not run, so no division by zero happens; 0.01 s
    // gives a 480-sample fade-out.
    const auto in = (size_t) (inSeconds * sampleRate), out = (size_t) (outSeconds * sampleRate);
    for (size_t i = 0; i < std::min (in, b.size()); ++i)
        b[i] *= (double) i / (double) in;
    for (size_t i = 0; i < std::min (out, b.size()); ++i)
        b[b.size() - 1 - i] *= (double) i / (double) out;
}

Stereo mono (Buffer b) { return { b, b }; }

/** Peak-normalises both channels together to the given level in dBFS. */
void normalise (Stereo& s, double dbfs)
{
    // Starting from a tiny peak instead of 0 keeps the gain finite for an all-silent sound.
    double peak = 1e-9;
    for (const auto* ch : { &s.left, &s.right })
        for (auto x : *ch)
            peak = std::max (peak, std::abs (x));

    // One gain for both channels keeps their balance; for the default level of -1 dBFS the new
    // peak is 10^(-1/20) ≈ 0.891.
    const auto gain = std::pow (10.0, dbfs / 20.0) / peak;
    for (auto* ch : { &s.left, &s.right })
        for (auto& x : *ch)
            x *= gain;
}

// MIDI 69 is 440 Hz and each step is a semitone: note 38 gives 440 × 2^(-31/12) ≈ 73.4 Hz.
double midiToHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

//==============================================================================
// Drums and percussion.

Stereo kick (double start, double end, double pitchTime, double length, double ampTime, double drive, double click)
{
    auto body = pitchedSine (length, start, end, pitchTime, ampTime);
    saturate (body, drive);
    // The 12 ms high-passed click is added after saturation, so it stays sharp instead of being
    // squashed with the body.
    mixInto (body, filteredNoise (0.012, 7, Biquad (Biquad::Type::highPass, 2500, 0.7), 0.003), click);
    fadeEdges (body, 0.0005, 0.01);
    return mono (body);
}

Stereo snare (double tone, double noiseTime, double length, double noiseGain)
{
    auto out = pitchedSine (length, tone * 1.6, tone, 0.01, 0.06);
    // A second, quieter partial falls from 2.4 to 1.5 times the tone, above the body.
    mixInto (out, pitchedSine (length, tone * 2.4, tone * 1.5, 0.01, 0.04), 0.4);
    mixInto (out, filteredNoise (length, 11, Biquad (Biquad::Type::bandPass, 4000, 0.6), noiseTime), noiseGain * 2.0);
    saturate (out, 1.5);
    fadeEdges (out, 0.0005, 0.01);
    return mono (out);
}

Stereo rimshot()
{
    auto out = pitchedSine (0.12, 1700, 1600, 0.01, 0.012);
    mixInto (out, pitchedSine (0.12, 480, 460, 0.01, 0.02), 0.6);
    mixInto (out, filteredNoise (0.12, 5, Biquad (Biquad::Type::bandPass, 3000, 2), 0.01), 0.8);
    fadeEdges (out, 0.0003, 0.01);
    return mono (out);
}

Stereo hat (double length, double ampTime, std::uint32_t seed, double attack = 0.0005)
{
    // The hat mixes band-passed square partials with high-passed noise under one envelope; the
    // final 6 kHz high-pass removes what low end remains.
    auto metal = metallic (length, 1.0);
    filter (metal, Biquad (Biquad::Type::bandPass, 10000, 1.2));
    auto out = filteredNoise (length, seed, Biquad (Biquad::Type::highPass, 7000, 0.7), ampTime, attack);
    mixInto (out, metal, 0.8);
    shape (out, [=] (double t)
           { return std::min (1.0, t / attack) * decay (t, ampTime); });
    filter (out, Biquad (Biquad::Type::highPass, 6000, 0.7));
    fadeEdges (out, 0.0003, 0.01);

    // A touch of width: the right channel hears slightly different noise.
    auto right = out;
    mixInto (right, filteredNoise (length, seed + 1, Biquad (Biquad::Type::highPass, 8000, 0.7), ampTime, attack), 0.25);
    return { out, right };
}

Stereo crash()
{
    // Builds on a long, slow hat (2.5 s, 0.7 s decay, 2 ms attack) and adds a lower metallic layer
    // with its own 0.5 s decay.
    auto out = hat (2.5, 0.7, 31, 0.002);
    auto metal = metallic (2.5, 0.71);
    filter (metal, Biquad (Biquad::Type::highPass, 3000, 0.7));
    shape (metal, [] (double t)
           { return decay (t, 0.5); });
    mixInto (out.left, metal, 0.5);
    // Slightly less of the metal layer on the right than on the left, for a little width.
    mixInto (out.right, metal, 0.45);
    // A 0.2 s fade-out, longer than the drums' 10 ms, because the cymbal is still ringing when the
    // buffer ends.
    fadeEdges (out.left, 0.001, 0.2);
    fadeEdges (out.right, 0.001, 0.2);
    return out;
}

Stereo clap (double tail, std::uint32_t seed)
{
    // The buffer is 50 ms longer than the tail, so the tail starting at 33 ms still fits whole.
    auto out = silence (tail + 0.05);
    for (int burst = 0; burst < 3; ++burst)
        mixInto (out, filteredNoise (0.012, seed + (std::uint32_t) burst, Biquad (Biquad::Type::bandPass, 1200, 1.5), 0.004), 1.0, (size_t) (burst * 0.011 * sampleRate));

    // The room tail starts at 33 ms, just after the bursts, and its decay constant is a quarter of
    // its length.
    mixInto (out, filteredNoise (tail, seed + 9, Biquad (Biquad::Type::bandPass, 1100, 1.0), tail / 4), 0.9, (size_t) (0.033 * sampleRate));
    saturate (out, 1.2);
    fadeEdges (out, 0.0003, 0.02);
    return mono (out);
}

Stereo tom (double start, double end, double length)
{
    auto out = pitchedSine (length, start, end, 0.08, length / 4);
    // The noise tap is band-passed at three times the starting pitch, so it follows the tom's
    // tuning.
    mixInto (out, filteredNoise (0.03, 19, Biquad (Biquad::Type::bandPass, start * 3, 1.0), 0.008), 0.3);
    saturate (out, 1.3);
    fadeEdges (out, 0.0005, 0.02);
    return mono (out);
}

Stereo cowbell()
{
    auto out = silence (0.35);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto t = (double) i / sampleRate;
        const auto square = [t] (double f)
        { return std::fmod (t * f, 1.0) < 0.5 ? 1.0 : -1.0; };
        // Two square waves at 540 and 800 Hz under a two-stage envelope: a 15 ms strike over a 120
        // ms ring.
        out[i] = (square (540) + square (800)) * 0.5 * (0.6 * decay (t, 0.015) + 0.4 * decay (t, 0.12));
    }
    filter (out, Biquad (Biquad::Type::bandPass, 900, 1.5));
    fadeEdges (out, 0.0003, 0.02);
    return mono (out);
}

Stereo shaker()
{
    // A 25 ms attack (instead of the default 0.5 ms) gives the soft onset of a shaken sound.
    auto out = filteredNoise (0.2, 23, Biquad (Biquad::Type::highPass, 5000, 0.7), 0.05, 0.025);
    fadeEdges (out, 0.0005, 0.02);
    return mono (out);
}

Stereo clave()
{
    auto out = pitchedSine (0.15, 2500, 2500, 1.0, 0.02);
    fadeEdges (out, 0.0003, 0.01);
    return mono (out);
}

Stereo conga()
{
    auto out = pitchedSine (0.4, 420, 330, 0.02, 0.09);
    mixInto (out, filteredNoise (0.02, 29, Biquad (Biquad::Type::bandPass, 1500, 1.0), 0.004), 0.2);
    fadeEdges (out, 0.0005, 0.02);
    return mono (out);
}

//==============================================================================
// Loops: two bars of 4/4, cut to the exact length so they loop seamlessly.

double barSeconds (double bpm) { return 4.0 * 60.0 / bpm; }

/** A saw bass through a resonant low-pass whose cut-off opens on each note. */
Stereo bassLoop (double bpm, const std::vector<int>& sixteenthNotes, double cutoff)
{
    // At 120 BPM a bar is 2 s and a sixteenth 0.125 s, or 6000 samples; each note starts at s ×
    // stepSamples.
    const auto step = barSeconds (bpm) / 16.0;
    auto out = silence (2 * barSeconds (bpm));
    // Rounded once and reused, so notes fall on a fixed sample grid; at 95 BPM a sixteenth is
    // 7578.9 samples, rounded to 7579, and the last notes are cut at the buffer's end by mixInto.
    const auto stepSamples = (size_t) std::llround (step * sampleRate);

    // Only the first 32 steps (two bars) are played; longer patterns are ignored.
    for (size_t s = 0; s < sixteenthNotes.size() && s < 32; ++s)
    {
        const auto note = sixteenthNotes[s];
        // Zero holds and negative values are both skipped here; a zero only adds length to the
        // note before it.
        if (note <= 0)
            continue;

        auto length = 1;
        // Counts up to three following zeros, so a note lasts at most four sixteenths; in bassDm
        // the first 38 and its one zero give a length of 2.
        while (s + (size_t) length < sixteenthNotes.size() && sixteenthNotes[s + (size_t) length] == 0 && length < 4)
            ++length;

        // 92 % of the held length leaves a short gap before the next note.
        const auto seconds = step * length * 0.92;
        Buffer voice = silence (seconds);
        const auto f = midiToHz (note);
        Biquad lowPass (Biquad::Type::lowPass, cutoff, 4.0);
        double phase = 0, sub = 0;

        for (size_t i = 0; i < voice.size(); ++i)
        {
            const auto t = (double) i / sampleRate;
            phase = std::fmod (phase + f / sampleRate, 1.0);
            // A square one octave below the saw, at ±0.5, adds a sub under the saw.
            sub = std::fmod (sub + f / 2.0 / sampleRate, 1.0);
            if (i % 64 == 0)
                lowPass.set (Biquad::Type::lowPass, cutoff * (1.0 + 5.0 * decay (t, 0.06)), 4.0);
            const auto saw = 2.0 * phase - 1.0;
            const auto square = sub < 0.5 ? 0.5 : -0.5;
            // A 3 ms linear attack, then the level decays from 1 toward a 0.7 sustain.
            voice[i] = lowPass.process (saw + square) * std::min (1.0, t / 0.003) * (0.7 + 0.3 * decay (t, 0.15));
        }

        fadeEdges (voice, 0.0, 0.01);
        mixInto (out, voice, 1.0, s * stepSamples);
    }

    // Saturated once over the whole loop, so overlapping notes are limited together.
    saturate (out, 1.6);
    return mono (out);
}

/** Soft detuned saw pads, one chord per half bar, slightly wide. */
Stereo chordLoop (double bpm, const std::vector<std::vector<int>>& chords)
{
    const auto half = barSeconds (bpm) / 2.0;
    // Both channels are exactly two bars long, so the loop's end meets its start.
    Stereo out{ silence (2 * barSeconds (bpm)), silence (2 * barSeconds (bpm)) };
    const auto halfSamples = (size_t) std::llround (half * sampleRate);

    // At most four chords, one per half bar, filling the two bars.
    for (size_t c = 0; c < chords.size() && c < 4; ++c)
    {
        for (int side = 0; side < 2; ++side)
        {
            Buffer voice = silence (half);
            Biquad lowPass (Biquad::Type::lowPass, 2200, 0.8);

            for (auto note : chords[c])
            {
                // The left channel is tuned 0.2 % down and the right 0.2 % up, which gives the
                // slight width.
                const auto f = midiToHz (note) * (side == 0 ? 0.998 : 1.002);
                // A start phase that depends on the note keeps the saws of one chord from all
                // jumping at the same sample.
                double phase = (double) note * 0.13;
                for (size_t i = 0; i < voice.size(); ++i)
                {
                    phase = std::fmod (phase + f / sampleRate, 1.0);
                    // Each note adds at a quarter of full scale, so a four-note chord stays within
                    // ±1 before filtering.
                    voice[i] += (2.0 * phase - 1.0) * 0.25;
                }
            }

            filter (voice, lowPass);
            shape (voice, [half] (double t)
                   { return std::min (1.0, t / 0.02) * (0.55 + 0.45 * decay (t, half / 2)) * std::min (1.0, (half - t) / 0.03); });
            mixInto (side == 0 ? out.left : out.right, voice, 1.0, c * halfSamples);
        }
    }

    return out;
}

//==============================================================================
// Writing and reporting.

bool writeWav (const std::filesystem::path& path, const Stereo& s)
{
    // Frames beyond the shorter channel are not written.
    const auto frames = (std::uint32_t) std::min (s.left.size(), s.right.size());
    // Six bytes per frame: two channels of three bytes each.
    const std::uint32_t dataBytes = frames * 6;
    std::vector<unsigned char> bytes;

    const auto put = [&bytes] (std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back ((unsigned char) ((v >> (8 * i)) & 0xff));
    };
    const auto tag = [&bytes] (const char* t)
    { bytes.insert (bytes.end(), t, t + 4); };

    tag ("RIFF");
    // The RIFF size counts everything after this field: the rest of the 44-byte header (36 bytes)
    // plus the sample data.
    put (36 + dataBytes, 4);
    tag ("WAVE");
    tag ("fmt ");
    put (16, 4);
    put (1, 2);
    put (2, 2);
    put ((std::uint32_t) sampleRate, 4);
    // The byte rate is 48000 × 6 = 288000, and the block alignment below is 6.
    put ((std::uint32_t) sampleRate * 6, 4);
    put (6, 2);
    put (24, 2);
    tag ("data");
    put (dataBytes, 4);

    for (std::uint32_t i = 0; i < frames; ++i)
        for (auto x : { s.left[i], s.right[i] })
            put ((std::uint32_t) (std::int32_t) std::lround (std::clamp (x, -1.0, 1.0) * 8388607.0), 3);

    // Written beside the target and renamed, so an interrupted build never
    // leaves a truncated sample behind.
    const auto temporary = path.string() + ".tmp";
    auto* file = std::fopen (temporary.c_str(), "wb");
    if (file == nullptr)
        return false;

    const auto written = std::fwrite (bytes.data(), 1, bytes.size(), file) == bytes.size();
    const auto flushed = std::fflush (file) == 0;
    const auto closed = std::fclose (file) == 0;

    std::error_code error;
    // Any failed write, flush or close removes the temporary file, so no partial file is left
    // beside the target.
    if (! (written && flushed && closed))
    {
        std::filesystem::remove (temporary, error);
        return false;
    }

    // Rename replaces a file already at the target path, so an existing sample is swapped for the
    // new one in one step.
    std::filesystem::rename (temporary, path, error);
    return ! error;
}

/** Peak, RMS per 50 ms window and the spectral centroid of the first 8192
    frames (a plain DFT over a Hann window): enough to tell a kick from a hat. */
void report (const std::string& name, const Stereo& s)
{
    // Only the left channel is analysed.
    const auto& x = s.left;
    double peak = 0;
    for (auto v : x)
        peak = std::max (peak, std::abs (v));

    std::string envelope;
    const auto window = (size_t) (0.05 * sampleRate);
    // At most ten 50 ms windows (the first half second) are reported; the last window may be
    // shorter and is averaged over its own length.
    for (size_t start = 0; start < x.size() && start < 10 * window; start += window)
    {
        double sum = 0;
        const auto end = std::min (x.size(), start + window);
        for (auto i = start; i < end; ++i)
            sum += x[i] * x[i];
        const auto rms = std::sqrt (sum / (double) (end - start));
        // RMS values are floored at 1e-6 before the logarithm, so silence shows as -120 dB instead
        // of minus infinity.
        envelope += std::to_string ((int) std::lround (20 * std::log10 (std::max (rms, 1e-6)))) + " ";
    }

    const size_t n = std::min<size_t> (8192, x.size());
    double weighted = 0, total = 0;
    // Only every fourth bin below half the length is computed, to keep the plain DFT quick; with
    // 8192 frames the bins are 4 × 48000 / 8192 ≈ 23.4 Hz apart.
    for (size_t k = 1; k < n / 2; k += 4)
    {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const auto w = 0.5 - 0.5 * std::cos (2 * pi * (double) i / (double) n);
            re += x[i] * w * std::cos (2 * pi * (double) k * (double) i / (double) n);
            im -= x[i] * w * std::sin (2 * pi * (double) k * (double) i / (double) n);
        }
        const auto magnitude = std::sqrt (re * re + im * im);
        // The centroid is the magnitude-weighted mean of the bin frequencies k × sampleRate / n.
        weighted += magnitude * (double) k * sampleRate / (double) n;
        total += magnitude;
    }

    std::printf ("%-40s %6.2fs peak %5.1f dBFS centroid %6.0f Hz RMS/50ms dB: %s\n",
                 name.c_str(),
                 (double) x.size() / sampleRate,
                 20 * std::log10 (peak),
                 total > 0 ? weighted / total : 0.0,
                 envelope.c_str());
}

struct Sound
{
    std::string folder, name;
    std::function<Stereo()> make;
    // Target peak in dBFS for normalise; quieter values are given to hats, shakers and loops.
    double level = -1.0;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <output folder> [--report]\n", argv[0]);
        return 2;
    }

    const std::filesystem::path root (argv[1]);
    // Only the second argument is looked at; any other text there just turns the report off.
    const auto wantReport = argc > 2 && std::string (argv[2]) == "--report";

    // Notes of the loops: MIDI numbers per sixteenth, 0 holds the previous note.
    const std::vector<int> bassDm{ 38, 0, 38, 50, 0, 38, 0, 45, 38, 0, 48, 0, 50, 0, 45, 0, 38, 0, 38, 50, 0, 38, 0, 45, 41, 0, 43, 0, 45, 0, 48, 0 };
    // Each pattern has 32 entries, one per sixteenth across the two bars bassLoop plays.
    const std::vector<int> bassAm{ 33, 0, 0, 45, 0, 0, 33, 0, 36, 0, 0, 40, 0, 43, 0, 0, 33, 0, 0, 45, 0, 0, 33, 0, 31, 0, 0, 43, 0, 38, 0, 0 };
    const std::vector<int> bassE{ 28, 0, 40, 28, 0, 40, 28, 0, 28, 0, 40, 28, 0, 38, 40, 0, 28, 0, 40, 28, 0, 40, 28, 0, 31, 0, 43, 31, 0, 33, 35, 0 };

    // The loop lambdas capture the patterns by reference; this is valid because the patterns live
    // until main returns.
    const std::vector<Sound> sounds{
        { "Kicks", "Kick_Deep", []
          { return kick (150, 45, 0.035, 0.9, 0.18, 1.8, 0.25); } },
        { "Kicks", "Kick_Punch", []
          { return kick (220, 55, 0.02, 0.45, 0.08, 2.5, 0.5); } },
        { "Kicks", "Kick_808", []
          { return kick (120, 42, 0.05, 1.6, 0.45, 1.3, 0.15); } },
        { "Kicks", "Kick_Short", []
          { return kick (260, 70, 0.012, 0.25, 0.045, 3.0, 0.6); } },
        { "Snares", "Snare_Tight", []
          { return snare (200, 0.06, 0.3, 0.8); } },
        { "Snares", "Snare_Fat", []
          { return snare (170, 0.13, 0.5, 1.0); } },
        { "Snares", "Snare_Rimshot", []
          { return rimshot(); } },
        { "HiHats", "HiHat_Closed", []
          { return hat (0.15, 0.025, 3); },
          -4.0 },
        { "HiHats", "HiHat_Closed_Tight", []
          { return hat (0.08, 0.012, 5); },
          -4.0 },
        { "HiHats", "HiHat_Open", []
          { return hat (0.8, 0.18, 7); },
          -4.0 },
        { "HiHats", "HiHat_Pedal", []
          { return hat (0.2, 0.03, 9, 0.006); },
          -6.0 },
        { "Cymbals", "Cymbal_Crash", []
          { return crash(); },
          -3.0 },
        { "Claps", "Clap", []
          { return clap (0.25, 13); } },
        { "Claps", "Clap_Room", []
          { return clap (0.6, 17); } },
        { "Percussion", "Tom_Low", []
          { return tom (160, 95, 0.6); } },
        { "Percussion", "Tom_High", []
          { return tom (260, 170, 0.45); } },
        { "Percussion", "Cowbell", []
          { return cowbell(); },
          -3.0 },
        { "Percussion", "Shaker", []
          { return shaker(); },
          -6.0 },
        { "Percussion", "Clave", []
          { return clave(); },
          -3.0 },
        { "Percussion", "Conga", []
          { return conga(); } },
        { "Loops/Bass", "BassLoop_Dm_120BPM", [&]
          { return bassLoop (120, bassDm, 500); },
          -2.0 },
        { "Loops/Bass", "BassLoop_Am_95BPM", [&]
          { return bassLoop (95, bassAm, 380); },
          -2.0 },
        { "Loops/Bass", "BassLoop_E_128BPM", [&]
          { return bassLoop (128, bassE, 700); },
          -2.0 },
        { "Loops/Chords", "ChordLoop_Cmaj_100BPM", []
          { return chordLoop (100, { { 60, 64, 67, 72 }, { 57, 60, 64, 69 }, { 53, 57, 60, 65 }, { 55, 59, 62, 67 } }); },
          -3.0 },
        { "Loops/Chords", "ChordLoop_Am_90BPM", []
          { return chordLoop (90, { { 57, 60, 64 }, { 53, 57, 60 }, { 48, 52, 55, 60 }, { 55, 59, 62 } }); },
          -3.0 },
        { "Loops/Chords", "ChordLoop_Fmaj7_120BPM", []
          { return chordLoop (120, { { 53, 57, 60, 64 }, { 55, 59, 62, 65 }, { 52, 55, 59, 62 }, { 57, 60, 64, 67 } }); },
          -3.0 },
    };

    auto failures = 0;

    for (const auto& sound : sounds)
    {
        // Normalised before writing, so the report shows the peak as written, near the sound's
        // level.
        auto audio = sound.make();
        normalise (audio, sound.level);

        const auto folder = root / sound.folder;
        std::error_code error;
        // The error is checked together with the write below; a folder that cannot be made counts
        // as a failed sound.
        std::filesystem::create_directories (folder, error);

        if (error || ! writeWav (folder / (sound.name + ".wav"), audio))
        {
            std::fprintf (stderr, "cannot write %s\n", (folder / (sound.name + ".wav")).string().c_str());
            ++failures;
            // One failed sound does not stop the rest; the failures are only counted.
            continue;
        }

        if (wantReport)
            report (sound.folder + "/" + sound.name, audio);
    }

    // Exits 1 if even one file could not be written, and 2 for wrong usage.
    return failures == 0 ? 0 : 1;
}
