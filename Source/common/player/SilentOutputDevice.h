#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace common::player
{
/** An output device that plays nothing: a thread of its own asks the
    callback for blocks at the pace a real device would and drops them.

    It stands in where the machine has no sound card, so the preview player
    behaves as usual (playback starts, ends and loops, views follow it) while
    staying silent, and the transport's stop, which waits for the audio
    callback, returns at once.
*/
class SilentOutputDevice : public juce::AudioIODevice,
                           private juce::Thread
{
public:
    SilentOutputDevice (const juce::String& deviceName, const juce::String& deviceTypeName);
    ~SilentOutputDevice() override;

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0, 96000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 256, 512, 1024 }; }
    int getDefaultBufferSize() override { return defaultBlockSize; }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override { return {}; }

    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    static constexpr int defaultBlockSize = 512;

private:
    void run() override;

    juce::CriticalSection callbackLock;
    juce::AudioIODeviceCallback* callback = nullptr;
    bool opened = false;
    double rate = 44100.0;
    int blockSize = defaultBlockSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SilentOutputDevice)
};
} // namespace common::player
