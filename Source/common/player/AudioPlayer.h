#pragma once

#include "common/PositionableAudioSource.h"
#include "common/player/LoopingSource.h"
#include "common/player/OutputRateConverter.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

namespace common::player
{
/** The one preview player of the application: plays a browsed file, or a
    slot's sample with its range, gain and loop, on the default output.

    The transport plays at the file's own rate and loops in the file's frames;
    OutputRateConverter brings the result to the device's rate with libsoxr.
    The player follows the default output (DefaultOutputDeviceWatcher). On a
    machine without a sound card it plays on a SilentOutputDevice: everything
    works, nothing is heard, and the no-output handler is told once.

    Listeners get a change message after every successful load and whenever
    playback starts or stops. After loadAudioResource the caller sets the
    range, gain and loop flag it needs and then calls startOrStop.

    Thread contract: every operation on the message thread; the audio runs on
    the device's thread and reads ahead on the "audio file preview" thread.
*/
class AudioPlayer : public juce::ChangeBroadcaster,
                    public juce::ChangeListener,
                    private juce::DeletedAtShutdown
{
public:
    class DefaultOutputDeviceWatcher;

    /** With useSystemOutput false the player opens only the silent device,
        as on a machine without sound card. */
    explicit AudioPlayer (bool useSystemOutput = true);
    ~AudioPlayer() override;

    JUCE_DECLARE_SINGLETON (AudioPlayer, false)

    /** Stops, loads the file and tells the listeners. A file that cannot be
        loaded leaves no file current and calls the error handler (an empty
        URL fails silently); so does a file holding less audio than its
        header declares, which still plays what it holds. */
    void loadAudioResource (const juce::URL& url, bool useReaderLibrary);

    /** The part of the file to play (and to loop), in seconds. */
    void setPlaybackRange (const juce::Range<double>& seconds);

    /** Stops when playing and restart is false; otherwise plays from the
        range start. */
    void startOrStop (bool restart);

    bool isPlaying() const;
    void setGain (float linearGain);
    void setLooping (bool shouldLoop);
    bool isLooping() const noexcept { return looping; }

    /** Called when a load fails. */
    void setErrorHandler (std::function<void()> handler);

    /** Called once, at the first start without an output device. */
    void setNoOutputHandler (std::function<void()> handler);

    /** Called with the device setup at once and whenever the output was
        (re)opened; the crash report's attributes take it from here. */
    void setDeviceSetupHandler (std::function<void (const juce::AudioDeviceManager::AudioDeviceSetup&)> handler);

    /** A copy of the current file's URL, empty when nothing is loaded. */
    juce::URL getCurrentAudioFile() const;

    /** The transport, for views that show the play position. */
    std::shared_ptr<LoopingSource> getTransportSource() const { return transport; }

    /** True while playback goes to a real device rather than the silent one. */
    bool hasOutputDevice() const;

    /** What the output device plays; for rendering offline. */
    juce::AudioSource& getOutputSource() noexcept { return *converter; }

    juce::AudioDeviceManager& getDeviceManager() noexcept { return deviceManager; }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Frames read ahead of the play position. */
    static constexpr int readAheadFrames = 32768;

    /** How long a press may wait for the start of the range to be read, so
        it is heard at once. */
    static constexpr int headWaitMs = 250;

private:
    enum class LoadResult
    {
        failed,
        loaded,
        loadedDamaged
    };

    LoadResult loadURLIntoTransport (const juce::URL& url, bool useReaderLibrary);
    std::unique_ptr<juce::AudioFormatReader> openFrameworkReader (const juce::URL& url, bool& damaged);
    void attachToTransport (juce::PositionableAudioSource* source, double sampleRate);
    void openOutput();
    void openSilentOutput();
    juce::AudioIODeviceType* findSystemDeviceType();
    juce::String findDefaultOutputName();
    void handleDeviceChange (bool defaultMayHaveChanged);
    void reportDeviceSetup();

    juce::AudioDeviceManager deviceManager;
    juce::AudioSourcePlayer audioSourcePlayer;
    juce::AudioFormatManager formatManager;
    juce::TimeSliceThread thread{ "audio file preview" };
    juce::URL currentAudioFile;
    std::shared_ptr<LoopingSource> transport;
    std::unique_ptr<OutputRateConverter> converter;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;
    std::unique_ptr<common::PositionableAudioSource> positionableSource;
    bool looping = false;
    juce::Range<double> playbackRange;
    std::function<void()> errorHandler, noOutputHandler;
    std::function<void (const juce::AudioDeviceManager::AudioDeviceSetup&)> deviceSetupHandler;
    std::unique_ptr<DefaultOutputDeviceWatcher> watcher;
    const bool useSystemOutput;
    bool noOutputReported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPlayer)
};
} // namespace common::player
