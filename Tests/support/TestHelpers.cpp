#include "support/TestHelpers.h"

#include "common/AppConstants.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace test
{
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        mm->runDispatchLoopUntil (5);
    }

    return true;
}

void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

ScopedTempDir::ScopedTempDir()
    : dir (juce::File::createTempFile ("zento8-test"))
{
    dir.createDirectory();
}

ScopedTempDir::~ScopedTempDir()
{
    dir.deleteRecursively();
}

ScopedProjectDir::ScopedProjectDir()
    : dir (juce::File::createTempFile ("zento8-project"))
    , previous (common::AppConstants::getProjectDir())
{
    dir.createDirectory();
    common::AppConstants::overrideProjectDir (dir);
}

ScopedProjectDir::~ScopedProjectDir()
{
    common::AppConstants::overrideProjectDir (previous);
    dir.deleteRecursively();
}

juce::File fixturesDir()
{
    return juce::File (ZENTO_TEST_FIXTURES_DIR);
}
juce::File writeStereoWav (const juce::File& file, double seconds, double sampleRate, const std::function<float (int frame)>& signal)
{
    const auto frames = juce::jmax (1, (int) std::llround (seconds * sampleRate));
    juce::AudioBuffer<float> buffer (2, frames);

    for (int n = 0; n < frames; ++n)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, n, signal (n));

    juce::WavAudioFormat wav;
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 16, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);

    return file;
}
} // namespace test
