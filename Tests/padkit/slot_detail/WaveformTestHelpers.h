#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace test::waveform
{
/** The colour the tests draw waveforms in, on black. */
const juce::Colour ink{ 0xffdf8a20 };

/** Writes a WAV whose samples come from signal (channel, frame). */
inline juce::File writeWav (const juce::File& file, double sampleRate, int numFrames, int numChannels, const std::function<float (int, int)>& signal, int bitsPerSample = 24)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), sampleRate, (unsigned int) numChannels, bitsPerSample, {}, 0));
    juce::AudioBuffer<float> buffer (numChannels, numFrames);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numFrames; ++i)
            buffer.setSample (ch, i, signal (ch, i));

    writer->writeFromAudioSampleBuffer (buffer, 0, numFrames);
    return file;
}

/** A sine of the given peak, 100 cycles a second. */
inline float sine (double sampleRate, int frame, float peak)
{
    return peak * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * frame / sampleRate);
}

/** The rows of one column drawn in a colour close to colour, as [first, last + 1); empty when none. */
inline juce::Range<int> paintedRows (const juce::Image& image, int x, juce::Colour colour = ink)
{
    int first = -1, last = -1;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto pixel = image.getPixelAt (x, y);

        if (std::abs (pixel.getRed() - colour.getRed()) < 24 && std::abs (pixel.getGreen() - colour.getGreen()) < 24
            && std::abs (pixel.getBlue() - colour.getBlue()) < 24 && pixel.getAlpha() > 128)
        {
            if (first < 0)
                first = y;

            last = y;
        }
    }

    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

/** The columns that hold any pixel of the colour. */
inline juce::Array<int> paintedColumns (const juce::Image& image, juce::Colour colour = ink)
{
    juce::Array<int> columns;

    for (int x = 0; x < image.getWidth(); ++x)
        if (! paintedRows (image, x, colour).isEmpty())
            columns.add (x);

    return columns;
}
} // namespace test::waveform
