/*
 * Adapts the framework's audio format manager to AbstractReader. A shared default manager is
 * filled once with the framework's basic formats and then the system format. fileOpen tries, in
 * registration order, every format that claims the path's extension, and keeps the first reader
 * that yields channels and a rate; it takes a stereo downmix only from the system reader. fileRead
 * then turns any channel count into stereo Float2 frames, reading at most 8192 frames per pass.
 * The getters report zero while no reader is held.
 */
#include "common/reader/JuceAudioReaderWrapper.h"

#include "common/reader/FrameworkReaderGuard.h"
#include "common/reader/SystemAudioFormat.h"
#include "common/reader/SystemAudioFormatReader.h"

#include <juce_events/juce_events.h>

namespace sndxfrm
{
namespace
{
    // One manager for the whole process, deleted at shutdown. Its destructor clears the singleton
    // pointer, and the false flag lets getInstance build a new one after that.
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
    // A null manager means the shared one. Each wrapper still keeps the manager only as a pointer
    // and never deletes it.
    if (manager == nullptr)
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        auto* shared = DefaultFormatManager::getInstance();

        // Only a wrapper that finds the shared manager empty registers the formats, and it checks
        // and registers under the lock. Registration order is search order, so the system format
        // comes after every basic format.
        if (shared->getNumKnownFormats() == 0)
        {
            shared->registerBasicFormats();
            // This platform's stand-in for the operating system's reader: last,
            // so that the framework's formats keep the files they know.
            shared->registerFormat (new SystemAudioFormat(), false);
        }

        manager = shared;
    }
}

JuceAudioReaderWrapper::~JuceAudioReaderWrapper() = default;

juce::Array<juce::AudioFormat*> JuceAudioReaderWrapper::findFormatsFor (const juce::String& path) const
{
    juce::Array<juce::AudioFormat*> found;

    // A path without a dot claims no format.
    if (manager == nullptr || ! path.containsChar ('.'))
        return found;

    const auto extension = path.fromLastOccurrenceOf (".", false, false);

    // An empty extension ("song.") or a dot inside a directory name gives nothing. For example,
    // "/a.b/track" yields "b/track", which contains '/'.
    if (extension.isEmpty() || extension.containsChar ('/'))
        return found;

    // The manager's extensions carry their dot, so "mp3" is matched as ".mp3", ignoring case. The
    // order of the result follows the manager.
    for (auto* format : *manager)
        if (format->getFileExtensions().contains ("." + extension, true))
            found.add (format);

    return found;
}

bool JuceAudioReaderWrapper::supports (const juce::String& path) const
{
    return ! findFormatsFor (path).isEmpty();
}

bool JuceAudioReaderWrapper::fileOpen (const juce::String& path)
{
    // Any earlier file is dropped first, so a failed open leaves the wrapper closed and getters at
    // zero.
    reader.reset();
    downmix = {};
    const juce::File file (path);

    // Every format that claims the extension, in the manager's order: the
    // system reader takes what the framework's readers refuse or must not see.
    for (auto* format : findFormatsFor (path))
    {
        // Each candidate gets a fresh stream, because createReaderFor takes ownership of the one
        // it is given and deletes it when opening fails.
        auto stream = std::make_unique<juce::FileInputStream> (file);

        // A file that cannot be opened for reading cannot be opened by any later format, so the
        // search stops here.
        if (! stream->openedOk())
            return false;

        const bool isSystem = dynamic_cast<SystemAudioFormat*> (format) != nullptr;

        if (! isSystem && ! FrameworkReaderGuard::mayOpen (*format, *stream))
            continue;

        // Ownership of the stream passes to the format; from here on, the reader (or the failed
        // open) disposes of it.
        std::unique_ptr<juce::AudioFormatReader> candidate (format->createReaderFor (stream.release(), true));

        // A header without channels or rate describes no audio we could deliver.
        if (candidate == nullptr || candidate->numChannels == 0 || candidate->sampleRate <= 0.0)
            continue;

        if (isSystem)
        {
            // The cast holds because only SystemAudioFormat is tested for here, and its
            // createReaderFor makes a SystemAudioFormatReader.
            downmix = static_cast<SystemAudioFormatReader&> (*candidate).getDownmix();
        }
        else
        {
            // More channels than stereo need their declared layout, which the
            // system reader knows; and no length beyond what the file holds.
            if (candidate->numChannels > 2)
                continue;

            // The framework reader's declared length is never raised, only cut to what
            // FrameworkReaderGuard finds plausible for this file size.
            candidate->lengthInSamples = juce::jmin (candidate->lengthInSamples, FrameworkReaderGuard::maxPlausibleLength (*format, *candidate, file.getSize()));
        }

        reader = std::move (candidate);
        return true;
    }

    return false;
}

void JuceAudioReaderWrapper::fileClose()
{
    reader.reset();
    downmix = {};
}

void JuceAudioReaderWrapper::fileRead (int position, Float2* out, int count)
{
    // Nothing is written for a null buffer or a non-positive count.
    if (out == nullptr || count <= 0)
        return;

    if (reader == nullptr)
    {
        // With no file open, the request is answered with silence rather than left untouched.
        std::fill (out, out + count, Float2{});
        return;
    }

    // Bounded passes keep the scratch buffer small for any request size.
    // Beyond stereo every channel is read: a declared layout is folded, any
    // other source gives its first and last channel.
    const auto numChannels = (int) reader->numChannels;
    // The downmix is used only when its gains cover exactly the reader's channels; otherwise the
    // first-and-last rule applies.
    const auto mixing = downmix.isActive() && downmix.getNumInputChannels() == numChannels;
    // At least two channels are read, so a mono source still has a right channel to copy from. A
    // 6-channel file reads all 6.
    const auto channelsRead = juce::jmax (2, numChannels);

    while (count > 0)
    {
        const auto n = juce::jmin (count, maxFramesPerPass);
        // Resizing with avoidReallocating keeps one allocation across passes. For example, a
        // request of 20000 frames runs passes of 8192, 8192 and 3616.
        readBuffer.setSize (channelsRead, n, false, false, true);

        if (numChannels <= 2)
        {
            // For one or two channels, the framework fills both buffer channels, so a mono file
            // comes out on left and right.
            if (! reader->read (&readBuffer, 0, n, position, true, true))
                readBuffer.clear();
        }
        else if (! reader->read (readBuffer.getArrayOfWritePointers(), channelsRead, position, n))
        {
            // A failed read gives silence for this pass; the loop still advances, so later passes
            // keep their positions.
            readBuffer.clear();
        }
        else if (mixing)
        {
            // Left and right are overwritten in place after all input channels have been read into
            // the buffer.
            downmix.process (readBuffer.getArrayOfReadPointers(), readBuffer.getWritePointer (0), readBuffer.getWritePointer (1), n);
        }
        else
        {
            // Channel 0 stays the first channel; the last channel replaces channel 1. For example,
            // with 4 channels, channel 3 becomes the right.
            readBuffer.copyFrom (1, 0, readBuffer, numChannels - 1, 0, n);
        }

        const auto* left = readBuffer.getReadPointer (0);
        const auto* right = readBuffer.getReadPointer (1);

        for (int i = 0; i < n; ++i)
            out[i] = { left[i], right[i] };

        // Output, count and file position advance together, so the next pass continues where this
        // one ended.
        out += n;
        count -= n;
        position += n;
    }
}

int JuceAudioReaderWrapper::getLength() const
{
    // Lengths that do not fit an int, from 2^31 frames up, and negative ones are reported as 0.
    if (reader == nullptr || reader->lengthInSamples >= ((juce::int64) 1 << 31) || reader->lengthInSamples < 0)
        return 0;

    return (int) reader->lengthInSamples;
}

int JuceAudioReaderWrapper::getSampleRate() const
{
    // The rate is truncated to an int, so 44100.5 reports 44100.
    return reader != nullptr ? (int) reader->sampleRate : 0;
}

int JuceAudioReaderWrapper::getFileSampleRate() const
{
    // No resampling happens here, so the file's rate is the delivered rate.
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

    // This is the uncompressed PCM rate from the reader's fields, not the file's coded rate. For
    // example, 44100 Hz × 16 bits × 2 channels gives 1411200.
    return (int) (reader->sampleRate * reader->bitsPerSample * reader->numChannels);
}

int JuceAudioReaderWrapper::getChannelNum() const
{
    return reader != nullptr ? (int) reader->numChannels : 0;
}
} // namespace sndxfrm
