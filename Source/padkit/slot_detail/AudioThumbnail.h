#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <memory>

namespace padkit::slot_detail
{
/** A reduced picture of an audio file: per channel one signed 8-bit minimum
    and maximum for every samplesPerThumbSample source frames, so that any
    stretch of a 30-minute slot can be drawn at any zoom from a few kilobytes.

    Threads: the reduction runs on the time-slice thread of the thumbnail
    cache; setting sources, drawing and clearing run on the message thread.
    `lock` guards the channel data and the per-pixel window; the source's own
    lock guards its reader. The reduction lets go of the reader lock before it
    hands levels over, and drawing takes the reader lock only inside `lock`, so
    the two are never taken in the opposite order. Change messages (data
    cleared, new levels) arrive on the message thread. */
class AudioThumbnail : public juce::AudioThumbnailBase
{
public:
    /** One reduced point: levels scaled by 127. A pair whose minimum is not
        below its maximum is empty: silence, or nothing read yet. */
    struct MinMaxValue
    {
        juce::int8 minValue = 0;
        juce::int8 maxValue = 0;

        bool isNonEmpty() const noexcept { return minValue < maxValue; }
        int getPeak() const noexcept { return juce::jmax (std::abs ((int) minValue), std::abs ((int) maxValue)); }

        /** From levels in -1..1. A flat non-zero level is widened by one step so
            that it stays visible; a flat zero is silence and stays empty. */
        static MinMaxValue fromLevels (float minLevel, float maxLevel) noexcept;
    };

    class ThumbData;
    class CachedWindow;
    class LevelDataSource;

    AudioThumbnail (int samplesPerThumbSample, juce::AudioFormatManager& formatManager, juce::AudioThumbnailCache& cache);
    ~AudioThumbnail() override;

    void clear() override;
    bool setSource (juce::InputSource* newSource) override;
    void setReader (juce::AudioFormatReader* newReader, juce::int64 hashCode) override;
    bool loadFrom (juce::InputStream& input) override;
    void saveTo (juce::OutputStream& output) const override;

    int getNumChannels() const noexcept override;
    double getTotalLength() const noexcept override;

    void drawChannel (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, int channel, float verticalZoom) override;
    void drawChannels (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, float verticalZoom) override;

    /** Draws all channels as one averaged shape, centred on the middle line or,
        with alignBottom, standing on the bottom edge. Uses the current colour. */
    void drawChannelMono (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, bool alignBottom, float verticalZoom);

    bool isFullyLoaded() const noexcept override;
    juce::int64 getNumSamplesFinished() const noexcept override;
    float getApproximatePeak() const override;
    void getApproximateMinMax (double startTime, double endTime, int channel, float& minValue, float& maxValue) const noexcept override;
    juce::int64 getHashCode() const override;

    void reset (int numChannels, double sampleRate, juce::int64 totalSamplesInSource) override;
    void addBlock (juce::int64 sampleNumberInSource, const juce::AudioBuffer<float>& newData, int startOffsetInBuffer, int numSamples) override;

    int getSamplesPerThumbSample() const noexcept { return samplesPerThumbSample; }

private:
    juce::AudioFormatManager& formatManager;
    juce::AudioThumbnailCache& cache;
    std::unique_ptr<LevelDataSource> source;
    juce::OwnedArray<ThumbData> channels;
    std::unique_ptr<CachedWindow> window;
    const int samplesPerThumbSample;
    juce::int64 totalSamples = 0;
    std::atomic<juce::int64> numSamplesFinished{ 0 };
    int numChannels = 0;
    double sampleRate = 0.0;
    juce::CriticalSection lock;

    bool setDataSource (std::unique_ptr<LevelDataSource> newSource);
    void createChannels (int numChannels, juce::int64 totalSamples);
    void setLevels (const juce::Array<MinMaxValue>* values, int thumbIndex, int numChannelsGiven, int numValues);
    bool refillWindow (const juce::Rectangle<int>& area, double startTime, double endTime);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioThumbnail)
};
} // namespace padkit::slot_detail
