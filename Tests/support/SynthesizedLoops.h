#pragma once

// Drum loops and click tracks at known tempi, synthesised, for the tempo
// estimate's tests and benchmark. Header only: the benchmark program includes
// it too.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <vector>

namespace test::loops
{
enum class Pattern
{
    clickTrack,     // one click per beat
    fourOnTheFloor, // kick on every beat, snare on 2 and 4, open hi-hats between
    breakbeat,      // syncopated kicks, snare on 2 and 4, closed hi-hats in eighths
    swungHats,      // kick on 1 and 3, snare on 2 and 4, hi-hats in swung eighths
    sparseLeadIn    // a second of silence, then a kick, a soft hat, a snare and a pickup per bar
};

inline const char* nameOf (Pattern pattern)
{
    switch (pattern)
    {
        case Pattern::clickTrack:
            return "click track";
        case Pattern::fourOnTheFloor:
            return "four on the floor";
        case Pattern::breakbeat:
            return "breakbeat";
        case Pattern::swungHats:
            return "swung hi-hats";
        case Pattern::sparseLeadIn:
            return "sparse, lead-in";
    }

    return "";
}

enum class Drum
{
    click,
    kick,
    snare,
    closedHat,
    openHat
};

struct Hit
{
    double beat; // from the start of the bar
    Drum drum;
    float velocity;
};

inline std::vector<Hit> barOf (Pattern pattern)
{
    // Swung eighths fall two thirds of the way through the beat.
    constexpr double swing = 2.0 / 3.0;

    switch (pattern)
    {
        case Pattern::clickTrack:
            return { { 0, Drum::click, 1.0f }, { 1, Drum::click, 0.6f }, { 2, Drum::click, 0.6f }, { 3, Drum::click, 0.6f } };
        case Pattern::fourOnTheFloor:
            return { { 0, Drum::kick, 1.0f }, { 0.5, Drum::openHat, 0.5f }, { 1, Drum::kick, 1.0f }, { 1, Drum::snare, 0.7f }, { 1.5, Drum::openHat, 0.5f }, { 2, Drum::kick, 1.0f }, { 2.5, Drum::openHat, 0.5f }, { 3, Drum::kick, 1.0f }, { 3, Drum::snare, 0.7f }, { 3.5, Drum::openHat, 0.5f } };
        case Pattern::breakbeat:
            return { { 0, Drum::kick, 1.0f }, { 0, Drum::closedHat, 0.5f }, { 0.5, Drum::closedHat, 0.4f }, { 1, Drum::snare, 0.9f }, { 1, Drum::closedHat, 0.5f }, { 1.5, Drum::closedHat, 0.4f }, { 1.75, Drum::kick, 0.8f }, { 2, Drum::closedHat, 0.5f }, { 2.25, Drum::kick, 0.9f }, { 2.5, Drum::closedHat, 0.4f }, { 3, Drum::snare, 0.9f }, { 3, Drum::closedHat, 0.5f }, { 3.5, Drum::closedHat, 0.4f }, { 3.75, Drum::snare, 0.4f } };
        case Pattern::swungHats:
            return { { 0, Drum::kick, 1.0f }, { 0, Drum::closedHat, 0.5f }, { swing, Drum::closedHat, 0.35f }, { 1, Drum::snare, 0.8f }, { 1, Drum::closedHat, 0.5f }, { 1 + swing, Drum::closedHat, 0.35f }, { 2, Drum::kick, 1.0f }, { 2, Drum::closedHat, 0.5f }, { 2 + swing, Drum::closedHat, 0.35f }, { 2 + swing, Drum::kick, 0.6f }, { 3, Drum::snare, 0.8f }, { 3, Drum::closedHat, 0.5f }, { 3 + swing, Drum::closedHat, 0.35f } };
        case Pattern::sparseLeadIn:
            return { { 0, Drum::kick, 1.0f }, { 1, Drum::closedHat, 0.3f }, { 2, Drum::snare, 0.8f }, { 3.5, Drum::closedHat, 0.3f } };
    }

    return {};
}

/** One drum sound, added into out from frame start on (deterministic noise). */
inline void addDrum (std::vector<float>& out, int start, Drum drum, float velocity, double rate, juce::Random& random)
{
    const auto seconds = drum == Drum::kick ? 0.5 : (drum == Drum::openHat ? 0.3 : 0.25);
    const auto frames = juce::jmin ((int) (seconds * rate), (int) out.size() - start);
    auto previousNoise = 0.0f;

    for (int i = 0; i < frames; ++i)
    {
        const auto t = i / rate;
        const auto noise = random.nextFloat() * 2.0f - 1.0f;
        auto value = 0.0;

        switch (drum)
        {
            case Drum::click:
                value = std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t) * std::exp (-t / 0.01);
                break;
            case Drum::kick:
                value = 0.9 * std::sin (juce::MathConstants<double>::twoPi * (50.0 * t + 100.0 * 0.03 * (1.0 - std::exp (-t / 0.03)))) * std::exp (-t / 0.15);
                break;
            case Drum::snare:
                value = 0.5 * noise * std::exp (-t / 0.06) + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 180.0 * t) * std::exp (-t / 0.05);
                break;
            case Drum::closedHat:
            case Drum::openHat:
                value = 0.3 * (noise - previousNoise) * std::exp (-t / (drum == Drum::openHat ? 0.08 : 0.02));
                break;
        }

        previousNoise = noise;
        out[(size_t) (start + i)] += velocity * (float) value;
    }
}

/** Mono samples of bars of the pattern at bpm; sparseLeadIn starts with a second of silence. */
inline std::vector<float> makeLoop (Pattern pattern, double bpm, int bars, double rate)
{
    const auto leadIn = pattern == Pattern::sparseLeadIn ? 1.0 : 0.0;
    const auto beatSeconds = 60.0 / bpm;
    std::vector<float> out ((size_t) ((leadIn + bars * 4 * beatSeconds) * rate), 0.0f);
    juce::Random random (juce::roundToInt (bpm * 100.0) + (int) pattern);

    for (int bar = 0; bar < bars; ++bar)
        for (const auto& hit : barOf (pattern))
            addDrum (out, (int) std::llround ((leadIn + (bar * 4 + hit.beat) * beatSeconds) * rate), hit.drum, hit.velocity, rate, random);

    return out;
}

/** How an estimate compares with the true tempo, within +-0.5 BPM. */
enum class Match
{
    exact,
    doubled,
    halved,
    wrong
};

inline Match matchOf (double estimate, double trueBpm)
{
    if (std::abs (estimate - trueBpm) <= 0.5)
        return Match::exact;
    if (std::abs (estimate - 2.0 * trueBpm) <= 0.5)
        return Match::doubled;
    if (std::abs (estimate - 0.5 * trueBpm) <= 0.5)
        return Match::halved;
    return Match::wrong;
}
} // namespace test::loops
