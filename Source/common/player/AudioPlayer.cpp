#include "common/player/AudioPlayer.h"

#include "common/AudioFileTools.h"
#include "common/InputFileCheck.h"
#include "common/ThreadRules.h"
#include "common/player/DefaultOutputDeviceWatcher.h"
#include "common/player/SilentOutputDeviceType.h"
#include "common/reader/FrameworkReaderGuard.h"

namespace common::player
{
JUCE_IMPLEMENT_SINGLETON (AudioPlayer)

AudioPlayer::AudioPlayer (bool systemOutput)
    : useSystemOutput (systemOutput)
{
    formatManager.registerBasicFormats();
    thread.startThread (juce::Thread::Priority::normal);

    transport = std::make_shared<LoopingSource>();
    transport->addChangeListener (this);
    converter = std::make_unique<OutputRateConverter> (*transport);

    // The system's own device types first, so that the silent one is only
    // the last resort.
    if (useSystemOutput)
        deviceManager.getAvailableDeviceTypes();

    deviceManager.addAudioDeviceType (std::make_unique<SilentOutputDeviceType>());
    openOutput();

    deviceManager.addAudioCallback (&audioSourcePlayer);
    deviceManager.addChangeListener (this);
    audioSourcePlayer.setSource (converter.get());

    if (useSystemOutput)
    {
        watcher = std::make_unique<DefaultOutputDeviceWatcher> ([this]
                                                                { return findDefaultOutputName(); });
        watcher->addChangeListener (this);
    }

    if (! hasOutputDevice())
        juce::Logger::writeToLog ("Preview player: no audio output device; previews play silently");

    reportDeviceSetup();
}

AudioPlayer::~AudioPlayer()
{
    transport->removeChangeListener (this);
    transport->stop();
    audioSourcePlayer.setSource (nullptr);
    deviceManager.removeChangeListener (this);
    deviceManager.removeAudioCallback (&audioSourcePlayer);

    if (watcher != nullptr)
        watcher->removeChangeListener (this);

    watcher.reset();
    transport->detach();
    readerSource.reset();
    positionableSource.reset();
    thread.stopThread (2000);
    deviceManager.closeAudioDevice();

    clearSingletonInstance();
}

//==============================================================================
void AudioPlayer::loadAudioResource (const juce::URL& url, bool useReaderLibrary)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    const auto result = loadURLIntoTransport (url, useReaderLibrary);

    if (result != LoadResult::failed)
        sendChangeMessage();

    // Nothing to report for an empty URL: there was no file to miss.
    const auto failedOnAFile = result == LoadResult::failed && ! url.isEmpty();

    if ((failedOnAFile || result == LoadResult::loadedDamaged) && errorHandler != nullptr)
        errorHandler();
}

AudioPlayer::LoadResult AudioPlayer::loadURLIntoTransport (const juce::URL& url, bool useReaderLibrary)
{
    transport->stop();

    // Off the device while the sources change, so that the new source is
    // prepared at its own rate when it goes back on.
    audioSourcePlayer.setSource (nullptr);
    transport->detach();
    readerSource.reset();
    currentAudioFile = juce::URL();
    positionableSource.reset();

    auto result = LoadResult::failed;

    if (url.isEmpty())
    {
        // Nothing to load.
    }
    else if (useReaderLibrary)
    {
        if (url.isLocalFile())
            positionableSource.reset (AudioFileTools::createPositionableAudioSource (url.getLocalFile()));

        if (positionableSource != nullptr && positionableSource->getSampleRate() > 0.0)
        {
            // Copy-constructed, then moved: copy-assigning a URL without post
            // data copies from a null pointer.
            currentAudioFile = juce::URL (url);
            attachToTransport (positionableSource.get(), positionableSource->getSampleRate());
            result = LoadResult::loaded;
        }
        else
        {
            positionableSource.reset();
        }
    }
    else
    {
        bool damaged = false;

        if (auto reader = openFrameworkReader (url, damaged))
        {
            const auto rate = reader->sampleRate;
            readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader.release(), true);
            currentAudioFile = juce::URL (url);
            readerSource->setLooping (looping);
            attachToTransport (readerSource.get(), rate);
            result = damaged ? LoadResult::loadedDamaged : LoadResult::loaded;
        }
    }

    audioSourcePlayer.setSource (converter.get());
    return result;
}

std::unique_ptr<juce::AudioFormatReader> AudioPlayer::openFrameworkReader (const juce::URL& url, bool& damaged)
{
    damaged = false;
    std::function<std::unique_ptr<juce::InputStream>()> openStream;
    juce::int64 bytes = -1;

    if (url.isLocalFile())
    {
        const auto file = url.getLocalFile();

        // A FIFO or a device would block or never end.
        if (InputFileCheck::check (file) != InputFileCheck::Problem::none)
            return {};

        bytes = file.getSize();
        openStream = [file]() -> std::unique_ptr<juce::InputStream>
        {
            auto stream = std::make_unique<juce::FileInputStream> (file);
            return stream->openedOk() ? std::move (stream) : nullptr;
        };
    }
    else
    {
        openStream = [url]
        { return std::unique_ptr<juce::InputStream> (juce::URLInputSource (url).createInputStream()); };
    }

    // The framework's readers trust their headers, so each is given only a
    // stream whose header passed the guard.
    for (auto* format : formatManager)
    {
        auto stream = openStream();

        if (stream == nullptr)
            return {};

        if (! sndxfrm::FrameworkReaderGuard::mayOpen (*format, *stream))
            continue;

        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (stream.release(), true));

        if (reader == nullptr || reader->numChannels == 0 || reader->numChannels > 2 || reader->sampleRate <= 0.0)
            continue;

        if (bytes >= 0)
        {
            const auto plausible = sndxfrm::FrameworkReaderGuard::maxPlausibleLength (*format, *reader, bytes);
            damaged = reader->lengthInSamples > plausible;
            reader->lengthInSamples = juce::jmin (reader->lengthInSamples, plausible);
        }

        return reader;
    }

    return {};
}

void AudioPlayer::attachToTransport (juce::PositionableAudioSource* source, double sampleRate)
{
    transport->attach (source, sampleRate, readAheadFrames, &thread, LoopingSource::numHeadChannels);
    converter->setSourceSampleRate (sampleRate);
}

//==============================================================================
void AudioPlayer::setPlaybackRange (const juce::Range<double>& seconds)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    playbackRange = seconds;

    // In the file's own frames, whatever the device's rate: the loop is cut
    // before the rate changes.
    const auto rate = transport->getSourceSampleRate();

    if (rate <= 0.0)
        return;

    const auto start = (juce::int64) (seconds.getStart() * rate);
    const auto end = juce::jmax ((juce::int64) (seconds.getEnd() * rate), start);
    // The head is read on the preview thread; selecting a slot (which sets
    // the range) must not wait for it, only a press does.
    transport->setLoopRange ({ start, end });
}

void AudioPlayer::startOrStop (bool restart)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (transport->isPlaying() && ! restart)
    {
        transport->stop();
        return;
    }

    if (! hasOutputDevice() && ! noOutputReported)
    {
        noOutputReported = true;

        if (noOutputHandler != nullptr)
            noOutputHandler();
    }

    // The press is heard at once, from the head kept in memory.
    transport->waitForLoopHead (headWaitMs);
    transport->setNextReadPosition (transport->getLoopRange().getStart());
    transport->start();
}

bool AudioPlayer::isPlaying() const
{
    return transport->isPlaying();
}

void AudioPlayer::setGain (float linearGain)
{
    transport->setGain (linearGain);
}

void AudioPlayer::setLooping (bool shouldLoop)
{
    looping = shouldLoop;

    if (readerSource != nullptr && readerSource->isLooping() != shouldLoop)
        readerSource->setLooping (shouldLoop);
}

void AudioPlayer::setErrorHandler (std::function<void()> handler)
{
    errorHandler = std::move (handler);
}

void AudioPlayer::setNoOutputHandler (std::function<void()> handler)
{
    noOutputHandler = std::move (handler);
}

void AudioPlayer::setDeviceSetupHandler (std::function<void (const juce::AudioDeviceManager::AudioDeviceSetup&)> handler)
{
    deviceSetupHandler = std::move (handler);
    reportDeviceSetup();
}

juce::URL AudioPlayer::getCurrentAudioFile() const
{
    return currentAudioFile;
}

//==============================================================================
bool AudioPlayer::hasOutputDevice() const
{
    return deviceManager.getCurrentAudioDevice() != nullptr
           && deviceManager.getCurrentAudioDeviceType() != SilentOutputDeviceType::typeName;
}

juce::AudioIODeviceType* AudioPlayer::findSystemDeviceType()
{
    if (! useSystemOutput)
        return nullptr;

    for (auto* type : deviceManager.getAvailableDeviceTypes())
        if (type->getTypeName() != SilentOutputDeviceType::typeName)
            return type;

    return nullptr;
}

juce::String AudioPlayer::findDefaultOutputName()
{
    auto* type = findSystemDeviceType();

    if (type == nullptr)
        return {};

    type->scanForDevices();
    const auto names = type->getDeviceNames (false);
    return names[type->getDefaultDeviceIndex (false)];
}

void AudioPlayer::openOutput()
{
    // Closed first: changing the device type with a device open pauses the
    // message thread for a second and a half.
    deviceManager.closeAudioDevice();

    if (auto* type = findSystemDeviceType())
    {
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), false);
        const auto error = deviceManager.initialise (0, 2, nullptr, true, {}, nullptr);

        if (error.isNotEmpty())
            juce::Logger::writeToLog ("Preview player: the default output did not open: " + error);
    }

    if (! hasOutputDevice())
        openSilentOutput();
}

void AudioPlayer::openSilentOutput()
{
    deviceManager.closeAudioDevice();
    deviceManager.setCurrentAudioDeviceType (SilentOutputDeviceType::typeName, false);

    auto setup = deviceManager.getAudioDeviceSetup();
    setup.outputDeviceName = SilentOutputDeviceType::deviceName;
    setup.inputDeviceName = {};
    setup.useDefaultOutputChannels = true;
    setup.useDefaultInputChannels = false;
    setup.inputChannels.clear();
    deviceManager.setAudioDeviceSetup (setup, false);
}

void AudioPlayer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == transport.get())
    {
        sendChangeMessage();
        return;
    }

    if (source == watcher.get())
        handleDeviceChange (true);
    else if (source == &deviceManager)
        handleDeviceChange (false);
}

void AudioPlayer::handleDeviceChange (bool defaultMayHaveChanged)
{
    auto* device = deviceManager.getCurrentAudioDevice();

    // A lost device is replaced at once; a new default only when the watcher
    // saw it, so that a default that will not open is not retried for ever.
    bool reopen = device == nullptr;

    if (defaultMayHaveChanged && watcher != nullptr)
    {
        const auto& defaultName = watcher->getLastDefaultName();
        reopen = reopen || ! hasOutputDevice() || device->getName() != defaultName;
    }

    if (! reopen)
        return;

    const auto wasPlaying = transport->isPlaying();
    deviceManager.removeChangeListener (this);
    openOutput();
    deviceManager.addChangeListener (this);

    // The loop range counts the file's frames, so it stays as it was; the
    // play position too.
    if (wasPlaying && ! transport->isPlaying())
        transport->start();

    reportDeviceSetup();
}

void AudioPlayer::reportDeviceSetup()
{
    if (deviceSetupHandler != nullptr)
        deviceSetupHandler (deviceManager.getAudioDeviceSetup());
}
} // namespace common::player
