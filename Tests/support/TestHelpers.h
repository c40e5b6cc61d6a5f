#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace test
{
/** Runs the message loop until the condition holds or the time-out passes;
    returns whether the condition held. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop for the given time. */
void pumpFor (int milliseconds);

/** A fresh project folder for one test, removed again afterwards. While it
    lives, the application's project folder points at it. */
class ScopedProjectDir
{
public:
    ScopedProjectDir();
    ~ScopedProjectDir();

    const juce::File& get() const noexcept { return dir; }

private:
    juce::File dir;
    juce::File previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedProjectDir)
};

/** A temporary folder that is deleted with the object. */
class ScopedTempDir
{
public:
    ScopedTempDir();
    ~ScopedTempDir();

    const juce::File& get() const noexcept { return dir; }
    juce::File operator/ (const juce::String& child) const { return dir.getChildFile (child); }

private:
    juce::File dir;

    JUCE_DECLARE_NON_COPYABLE (ScopedTempDir)
};

/** A 16-bit stereo WAV of the given length, both channels the signal the
    function gives frame by frame; returns the file. */
juce::File writeStereoWav (const juce::File& file, double seconds, double sampleRate, const std::function<float (int frame)>& signal);

/** The folder of committed test fixtures. */
juce::File fixturesDir();
} // namespace test
