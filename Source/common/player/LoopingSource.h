#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>

namespace common::player
{
/** The preview transport: plays its source at the source's own rate and loops
    a range of it without a gap.

    The read-ahead buffer holds only what follows the play position, so a jump
    back to the loop start would miss it and play silence. The first frames of
    the loop (the head, up to headFrames) are therefore kept in memory, read on
    the read-ahead thread whenever the range or the source changes. At the loop
    end the block goes on with the head while the read-ahead refills from the
    frame after it; a start from the loop start plays the head first too.

    Positions and the loop range count frames of the source. Anything that
    resamples for the output device comes after this source, so the loop seam
    is exact in the source and the resampler sees one unbroken stream.

    Thread contract: attach, detach, setLoopRange, start, stop and positioning
    on the message thread; prepareToPlay and getNextAudioBlock on the audio
    thread (or on one thread rendering offline); the head is read on the
    read-ahead thread. A lock of its own keeps the loop state consistent; it is
    held only for copies, never while reading the file.
*/
class LoopingSource : public juce::AudioTransportSource
{
public:
    LoopingSource();
    ~LoopingSource() override;

    /** Plays the source (not owned; it must outlive the attachment) through a
        read-ahead buffer of readAheadFrames filled on the thread. Without a
        thread or with 0 frames the source is read on the audio thread. The
        loop range becomes the whole source. */
    void attach (juce::PositionableAudioSource* newSource, double newSourceRate, int readAheadFrames, juce::TimeSliceThread* thread, int maxNumChannels = 2);

    /** Stops and lets go of the source; waits for a head read in progress. */
    void detach();

    /** The rate of the attached source's frames (0 when none). */
    double getSourceSampleRate() const noexcept { return sourceRate.load(); }

    /** The frames to loop, end exclusive, clamped to the source's length. */
    void setLoopRange (juce::Range<juce::int64> range);
    juce::Range<juce::int64> getLoopRange() const;

    /** Waits until the head of the current range is in memory; true when it is. */
    bool waitForLoopHead (int timeoutMs);

    /** For offline renders: waits until the read-ahead holds the next block. */
    bool waitForReadAhead (int numSamples, int timeoutMs);

    /** Counts repositionings from outside (not the loop's own returns to its
        start), so that a stage after the transport can drop what it buffered. */
    juce::uint32 getSeekCount() const noexcept { return seekCount.load(); }

    double getPreparedSampleRate() const noexcept { return preparedRate.load(); }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize.load(); }

    void prepareToPlay (int samplesPerBlockExpected, double newRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override;

    static constexpr int headFrames = 32768;
    static constexpr int numHeadChannels = 2;

private:
    class HeadReader;

    bool isHeadReady() const noexcept;
    void requestHead();
    bool readHead (juce::AudioBuffer<float>& destination, juce::PositionableAudioSource& from, juce::int64 start, int length);
    void installHead (juce::AudioBuffer<float>& filled, juce::uint32 generation, int length);
    void withSourceToItself (const std::function<void()>& change);
    void returnToLoopStart();
    void endPlayback();
    int copyFromHead (const juce::AudioSourceChannelInfo& info, int offset, int count);

    juce::CriticalSection loopLock;
    juce::PositionableAudioSource* reader = nullptr;
    std::unique_ptr<juce::BufferingAudioSource> buffering;
    juce::TimeSliceThread* readAheadThread = nullptr;
    std::unique_ptr<HeadReader> headReader;

    juce::int64 loopStart = 0, loopEnd = 0;
    juce::uint32 rangeGeneration = 0, headGeneration = ~0u;
    juce::AudioBuffer<float> head, spareHead;
    int headLength = 0;
    int headCursor = -1; // where playback is inside the head, -1 when not in it
    juce::WaitableEvent headReady;

    std::atomic<double> sourceRate{ 0.0 }, preparedRate{ 44100.0 };
    std::atomic<int> preparedBlockSize{ 128 };
    std::atomic<juce::uint32> seekCount{ 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopingSource)
};
} // namespace common::player
