#pragma once

// Measures a sine in rendered audio: its level, and everything that is not it
// (images, aliases, noise, distortion) by least-squares fitting the tone and
// looking at what is left.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace test::tone
{
struct Measurement
{
    double amplitude = 0.0;   // of the fitted sine
    double residualRms = 0.0; // of everything else
};

/** Fits a sine of the known frequency (and a constant) to samples
    [start, start + count) and measures the rest. */
inline Measurement measure (const float* samples, int start, int count, double frequency, double sampleRate)
{
    // Normal equations for x ~ a cos + b sin + c, solved in double precision.
    double cc = 0, ss = 0, cs = 0, c1 = 0, s1 = 0, xc = 0, xs = 0, x1 = 0;
    const auto w = juce::MathConstants<double>::twoPi * frequency / sampleRate;

    for (int i = start; i < start + count; ++i)
    {
        const auto c = std::cos (w * i), s = std::sin (w * i), x = (double) samples[i];
        cc += c * c;
        ss += s * s;
        cs += c * s;
        c1 += c;
        s1 += s;
        xc += x * c;
        xs += x * s;
        x1 += x;
    }

    const double n = count;
    juce::Array<double> m{ cc, cs, c1, cs, ss, s1, c1, s1, n };
    const double r[3] = { xc, xs, x1 };
    // Cramer's rule on the 3x3 system.
    auto det = [] (const double* a)
    { return a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) + a[2] * (a[3] * a[7] - a[4] * a[6]); };
    const auto d = det (m.data());
    double coef[3];

    for (int k = 0; k < 3; ++k)
    {
        auto mk = m;

        for (int row = 0; row < 3; ++row)
            mk.set (row * 3 + k, r[row]);

        coef[k] = det (mk.data()) / d;
    }

    double residual = 0;

    for (int i = start; i < start + count; ++i)
    {
        const auto e = (double) samples[i] - coef[0] * std::cos (w * i) - coef[1] * std::sin (w * i) - coef[2];
        residual += e * e;
    }

    return { std::hypot (coef[0], coef[1]), std::sqrt (residual / n) };
}

/** Level of the rest relative to the tone, in dB (sine RMS = amplitude / sqrt 2). */
inline double residualDb (const Measurement& m)
{
    return 20.0 * std::log10 (m.residualRms / (m.amplitude / std::sqrt (2.0)) + 1e-300);
}

inline double rms (const float* samples, int start, int count)
{
    double sum = 0;

    for (int i = start; i < start + count; ++i)
        sum += (double) samples[i] * samples[i];

    return std::sqrt (sum / count);
}
} // namespace test::tone
