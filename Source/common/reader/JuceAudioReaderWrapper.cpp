#include "common/reader/JuceAudioReaderWrapper.h"

#include <juce_events/juce_events.h>

namespace sndxfrm
{
namespace
{
    class DefaultFormatManager : public juce::AudioFormatManager,
                                 public juce::DeletedAtShutdown
    {
    public:
        ~DefaultFormatManager() override { clearSingletonInstance(); }

        JUCE_DECLARE_SINGLETON (DefaultFormatManager, false)
    };

    JUCE_IMPLEMENT_SINGLETON (DefaultFormatManager)

    constexpr int maxFramesPerPass = 8192;
} // namespace

JuceAudioReaderWrapper::JuceAudioReaderWrapper (const juce::AudioFormatManager* managerToUse)
    : manager (managerToUse)
{
    if (manager == nullptr)
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        auto* shared = DefaultFormatManager::getInstance();

        if (shared->getNumKnownFormats() == 0)
            shared->registerBasicFormats();

        manager = shared;
    }
}

JuceAudioReaderWrapper::~JuceAudioReaderWrapper() = default;

juce::AudioFormat* JuceAudioReaderWrapper::findFormatFor (const juce::String& path) const
{
    if (manager == nullptr || ! path.containsChar ('.'))
        return nullptr;

    const auto extension = path.fromLastOccurrenceOf (".", false, false);

    if (extension.isEmpty() || extension.containsChar ('/'))
        return nullptr;

    return manager->findFormatForFileExtension (extension);
}

bool JuceAudioReaderWrapper::supports (const juce::String& path) const
{
    return findFormatFor (path) != nullptr;
}

bool JuceAudioReaderWrapper::fileOpen (const juce::String& path)
{
    auto* format = findFormatFor (path);

    if (format == nullptr)
        return false;

    auto stream = std::make_unique<juce::FileInputStream> (juce::File (path));

    if (! stream->openedOk())
        return false;

    reader.reset (format->createReaderFor (stream.release(), true));

    // A header without channels or rate describes no audio we could deliver.
    if (reader != nullptr && (reader->numChannels == 0 || reader->sampleRate <= 0.0))
        reader.reset();

    return reader != nullptr;
}

void JuceAudioReaderWrapper::fileClose()
{
    reader.reset();
}

void JuceAudioReaderWrapper::fileRead (int position, Float2* out, int count)
{
    if (out == nullptr || count <= 0)
        return;

    if (reader == nullptr)
    {
        std::fill (out, out + count, Float2{});
        return;
    }

    // Bounded passes keep the scratch buffer small for any request size.
    while (count > 0)
    {
        const auto n = juce::jmin (count, maxFramesPerPass);
        readBuffer.setSize (2, n, false, false, true);
        if (! reader->read (&readBuffer, 0, n, position, true, true))
            readBuffer.clear();

        const auto* left = readBuffer.getReadPointer (0);
        const auto* right = readBuffer.getReadPointer (1);

        for (int i = 0; i < n; ++i)
            out[i] = { left[i], right[i] };

        out += n;
        count -= n;
        position += n;
    }
}

int JuceAudioReaderWrapper::getLength() const
{
    if (reader == nullptr || reader->lengthInSamples >= ((juce::int64) 1 << 31) || reader->lengthInSamples < 0)
        return 0;

    return (int) reader->lengthInSamples;
}

int JuceAudioReaderWrapper::getSampleRate() const
{
    return reader != nullptr ? (int) reader->sampleRate : 0;
}

int JuceAudioReaderWrapper::getFileSampleRate() const
{
    return getSampleRate();
}

int JuceAudioReaderWrapper::getBitSize() const
{
    return reader != nullptr ? (int) reader->bitsPerSample : 0;
}

int JuceAudioReaderWrapper::getBitRate() const
{
    if (reader == nullptr)
        return 0;

    return (int) (reader->sampleRate * reader->bitsPerSample * reader->numChannels);
}

int JuceAudioReaderWrapper::getChannelNum() const
{
    return reader != nullptr ? (int) reader->numChannels : 0;
}
} // namespace sndxfrm
