/*
 * Builds and draws a reduced waveform of an audio file, each channel keeping one min/max byte pair
 * per samplesPerThumbSample frames. A LevelDataSource opens the file through the format manager
 * and, on the cache's time-slice thread, reduces it block by block, passing each block to
 * setLevels, which stores it under the thumbnail's lock and sends a change message; a complete
 * thumbnail is stored in the cache, and setDataSource tries the cache first. Drawing reads a
 * CachedWindow of one pair per pixel column, refilled from the stored pairs or, when zoomed in
 * past one thumbnail sample per pixel, from exact levels read from the file. loadFrom and saveTo
 * move the pairs to and from a cache record.
 */
#include "padkit/slot_detail/AudioThumbnail.h"

#include "common/ThreadRules.h"
#include "padkit/slot_detail/PcmLevelScanner.h"

#include <cmath>
#include <limits>
#include <vector>

namespace padkit::slot_detail
{
namespace
{
    // loadFrom rejects a record whose first four bytes differ from these.
    constexpr char cacheRecordMagic[4] = { 'j', 'a', 't', 'm' };
    // Written as zeros after the header by saveTo and skipped by loadFrom.
    constexpr int cacheRecordReservedBytes = 16;

    // Thumbnail samples per reduction step; with 512 frames per thumbnail sample one block covers
    // 131072 frames.
    constexpr int thumbSamplesPerBlock = 256;
    constexpr double sliceDurationMs = 100.0;
    // Tied to the scanner's block limit, so the reader path and the scanner path share one buffer
    // size.
    constexpr int framesPerRead = PcmLevelScanner::maxFramesPerBlock;
    // A reopened reader is closed after 3 s without a close-up read, checked every 200 ms.
    constexpr juce::uint32 idleReaderTimeoutMs = 3000;
    constexpr int recallDelayMs = 200;

    // Limits for headers and cache records we did not write ourselves: beyond
    // them a source is treated as unreadable rather than allocated for.
    constexpr int maxChannels = 64;
    // 16,777,216 thumbnail samples per channel at most.
    constexpr juce::int64 maxThumbSamples = 1 << 24;
    // 33,554,432 pairs in all, two bytes each.
    constexpr juce::int64 maxThumbValues = 1 << 25; // over all channels: 64 MB

    // Accepts 0 to 64 channels, fewer than maxThumbSamples thumbnail samples, and a product within
    // maxThumbValues: 2 channels of 16,000,000 pass, 4 of them do not.
    bool fitsLimits (juce::int64 numThumbSamples, juce::int64 numChannels) noexcept
    {
        return juce::isPositiveAndNotGreaterThan (numChannels, (juce::int64) maxChannels)
               && juce::isPositiveAndBelow (numThumbSamples, maxThumbSamples)
               && numThumbSamples * numChannels <= maxThumbValues;
    }

    // Maps full-scale integer samples to about plus or minus 1.
    float intLevel (int value) noexcept
    {
        return (float) value / (float) std::numeric_limits<int>::max();
    }

    /** Running extremes of one channel over one reduced point. */
    struct Extremes
    {
        // Start inverted, so the first value sets both ends and a point that receives nothing
        // stays empty.
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();

        void addInts (const int* data, int num) noexcept
        {
            auto lo = std::numeric_limits<int>::max();
            auto hi = std::numeric_limits<int>::min();

            for (int i = 0; i < num; ++i)
            {
                lo = std::min (lo, data[i]);
                hi = std::max (hi, data[i]);
            }

            addIntRange (lo, hi);
        }

        // An inverted range, as from a run of no frames, leaves existing extremes within plus or
        // minus 1 unchanged and an empty point empty.
        void addIntRange (int lo, int hi) noexcept
        {
            low = std::min (low, intLevel (lo));
            high = std::max (high, intLevel (hi));
        }

        void addFloats (const float* data, int num) noexcept
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (data, num);
            low = std::min (low, range.getStart());
            high = std::max (high, range.getEnd());
        }

        AudioThumbnail::MinMaxValue toValue() const noexcept
        {
            // Empty when nothing was added.
            return low <= high ? AudioThumbnail::MinMaxValue::fromLevels (low, high) : AudioThumbnail::MinMaxValue();
        }
    };
} // namespace

//==============================================================================
AudioThumbnail::MinMaxValue AudioThumbnail::MinMaxValue::fromLevels (float minLevel, float maxLevel) noexcept
{
    // Scales a level to a signed byte and clamps it, e.g. -1.0 and 0.3 give -127 and 38.
    const auto toByte = [] (float level)
    { return (juce::int8) juce::jlimit (-128, 127, juce::roundToInt (level * 127.0f)); };

    MinMaxValue value{ toByte (minLevel), toByte (maxLevel) };

    // An equal non-zero pair is widened by one step so a flat stretch still draws a line: 40,40
    // becomes 40,41 and 127,127 becomes 126,127.
    if (value.minValue == value.maxValue && value.maxValue != 0)
    {
        if (value.maxValue < 127)
            ++value.maxValue;
        else
            --value.minValue;
    }

    return value;
}

//==============================================================================
class AudioThumbnail::ThumbData
{
public:
    explicit ThumbData (int numThumbSamples) { ensureSize (numThumbSamples); }

    int getSize() const noexcept { return data.size(); }
    const MinMaxValue* getData() const noexcept { return data.begin(); }
    MinMaxValue* getData() noexcept { return data.begin(); }

    // Only grows; the data never shrinks.
    void ensureSize (int numThumbSamples)
    {
        if (numThumbSamples > data.size())
            data.insertMultiple (data.size(), MinMaxValue(), numThumbSamples - data.size());
    }

    void write (const MinMaxValue* values, int startIndex, int numValues)
    {
        ensureSize (startIndex + numValues);
        std::copy (values, values + numValues, data.begin() + startIndex);
        // Any write makes the cached peak stale.
        peak = -1;
    }

    /** The union of the non-empty values in [startIndex, endIndex); empty when there are none. */
    MinMaxValue getMinMax (int startIndex, int endIndex) const noexcept
    {
        // Start inverted, so only non-empty values can move the bounds.
        int low = 127, high = -128;

        for (auto i = juce::jmax (0, startIndex), end = juce::jmin (endIndex, data.size()); i < end; ++i)
        {
            // Without a branch: a whole-file view goes through every value each repaint.
            const auto& value = data.getReference (i);
            const auto nonEmpty = value.isNonEmpty();
            low = std::min (low, nonEmpty ? (int) value.minValue : 127);
            high = std::max (high, nonEmpty ? (int) value.maxValue : -128);
        }

        // A union whose minimum equals its maximum is returned as empty.
        return high > low ? MinMaxValue{ (juce::int8) low, (juce::int8) high } : MinMaxValue();
    }

    // Computed over all values on first use after a write and kept until the next write.
    int getPeak() noexcept
    {
        if (peak < 0)
        {
            peak = 0;

            for (const auto& value : data)
                if (value.isNonEmpty())
                    peak = juce::jmax (peak, value.getPeak());
        }

        return peak;
    }

private:
    juce::Array<MinMaxValue> data;
    int peak = -1;
};

//==============================================================================
class AudioThumbnail::CachedWindow
{
public:
    void invalidate() noexcept
    {
        numColumns = 0;
        numChannelsCached = 0;
        needsRefill = true;
    }

    void markForRefill() noexcept { needsRefill = true; }

    // Start and time per pixel must match exactly, so any scroll or zoom leads to a refill.
    bool isValidFor (int width, int numChannels, double start, double perPixel) const noexcept
    {
        return ! needsRefill && numColumns == width && numChannelsCached == numChannels
               && startTime == start && timePerPixel == perPixel;
    }

    void prepare (int numChannels, int width, double start, double perPixel)
    {
        // Every column of every channel starts as an empty pair.
        columns.resize ((size_t) numChannels);

        for (auto& channel : columns)
        {
            channel.clearQuick();
            channel.insertMultiple (0, MinMaxValue(), width);
        }

        numChannelsCached = numChannels;
        numColumns = width;
        startTime = start;
        timePerPixel = perPixel;
        needsRefill = false;
    }

    int getNumColumns() const noexcept { return numColumns; }
    int getNumChannels() const noexcept { return numChannelsCached; }
    MinMaxValue* getColumns (int channel) noexcept { return columns[(size_t) channel].begin(); }
    const MinMaxValue& get (int channel, int column) const noexcept { return columns[(size_t) channel].getReference (column); }

private:
    std::vector<juce::Array<MinMaxValue>> columns;
    int numColumns = 0, numChannelsCached = 0;
    double startTime = 0.0, timePerPixel = 0.0;
    bool needsRefill = true;
};

//==============================================================================
class AudioThumbnail::LevelDataSource : public juce::TimeSliceClient
{
public:
    // Keeps the input source; the reader is opened later, by initialise or a reduction step.
    LevelDataSource (AudioThumbnail& thumbnail, juce::InputSource* input)
        : hashCode (input != nullptr ? input->hashCode() : 0)
        , owner (thumbnail)
        , source (input)
    {
    }

    // Without a source, createReader does nothing, so once this reader is closed it is never
    // reopened.
    LevelDataSource (AudioThumbnail& thumbnail, juce::AudioFormatReader* newReader, juce::int64 hash)
        : hashCode (hash)
        , owner (thumbnail)
        , reader (newReader)
    {
    }

    ~LevelDataSource() override
    {
        // A running slice stops after its current block; removing waits for that.
        stopRequested = true;
        owner.cache.getTimeSliceThread().removeTimeSliceClient (this);
    }

    /** Takes the properties of a thumbnail loaded from the cache; no reader is opened. */
    void adoptLoadedProperties (juce::int64 length, int channels, double rate, juce::int64 finished) noexcept
    {
        lengthInSamples = length;
        numChannels = (unsigned int) channels;
        sampleRate = rate;
        numSamplesFinished = finished;
    }

    /** Opens the reader and takes length, channels and rate from it. Call
        startReducing() once the owner is ready for levels. */
    void initialise()
    {
        // readerLock guards the reader against close-up reads from the drawing side.
        const juce::ScopedLock sl (readerLock);
        numSamplesFinished = 0;

        if (reader == nullptr)
            createReader();

        if (reader != nullptr)
        {
            lengthInSamples = reader->lengthInSamples;
            numChannels = reader->numChannels;
            sampleRate = reader->sampleRate;
        }

        // A zero-length file or one already reduced has nothing to read, so its reader is released
        // at once.
        if (lengthInSamples <= 0 || isFullyLoaded())
            closeReader();
    }

    void startReducing()
    {
        // Registers with the time-slice thread only when frames remain.
        if (! isFullyLoaded())
            owner.cache.getTimeSliceThread().addTimeSliceClient (this);
    }

    // Also true for a zero-length file, unlike the thumbnail's own isFullyLoaded.
    bool isFullyLoaded() const noexcept { return numSamplesFinished >= lengthInSamples; }

    /** Exact levels straight from the file, one point per [bounds[i], bounds[i + 1]),
        for drawing close up. False when the file cannot be read now. */
    bool readExactLevels (const std::vector<juce::int64>& columnBounds, MinMaxValue* const* out)
    {
        const juce::ScopedLock sl (readerLock);

        // Only a source-backed reader can be reopened.
        if (reader == nullptr && source != nullptr)
        {
            createReader();

            // The file may have been replaced since it was reduced.
            if (reader != nullptr && (reader->lengthInSamples != lengthInSamples || reader->numChannels != numChannels))
                closeReader();

            // The reduction's slice closes it again once it is idle.
            if (reader != nullptr)
                owner.cache.getTimeSliceThread().addTimeSliceClient (this);
        }

        if (reader == nullptr)
            return false;

        // Drives the idle timeout in useTimeSlice.
        lastReaderUseTime = juce::Time::getMillisecondCounter();
        return readLevels (columnBounds, out);
    }

    int useTimeSlice() override
    {
        // After the reduction ends, the slice only watches the reopened reader: it asks to be
        // called again while the reader was used within 3 s, then closes it and returns -1 so the
        // thread drops the client.
        if (isFullyLoaded() || readFailed)
        {
            const juce::ScopedLock sl (readerLock);

            if (reader != nullptr && source != nullptr)
            {
                if (juce::Time::getMillisecondCounter() - lastReaderUseTime < idleReaderTimeoutMs)
                    return recallDelayMs;

                closeReader();
            }

            return -1;
        }

        // The time-slice thread pauses a millisecond or more between calls,
        // longer than a block takes: reduce blocks for a while before giving
        // way, unless the source is being taken away.
        const auto sliceEnd = juce::Time::getMillisecondCounterHiRes() + sliceDurationMs;

        do
        {
            // A failed block sets readFailed, so the next call takes the finished branch above.
            if (! reduceNextBlock())
                return recallDelayMs; // an unreadable stretch ends the reduction

            if (isFullyLoaded())
            {
                // Only a complete thumbnail goes to the cache.
                owner.cache.storeThumb (owner, hashCode);
                return recallDelayMs;
            }
        } while (! stopRequested && juce::Time::getMillisecondCounterHiRes() < sliceEnd);

        // Zero asks the thread to call again as soon as it can.
        return 0;
    }

    const juce::int64 hashCode;
    juce::int64 lengthInSamples = 0;
    std::atomic<juce::int64> numSamplesFinished{ 0 };
    double sampleRate = 0.0;
    unsigned int numChannels = 0;

private:
    AudioThumbnail& owner;
    std::unique_ptr<juce::InputSource> source;
    std::unique_ptr<juce::AudioFormatReader> reader;
    std::unique_ptr<PcmLevelScanner> scanner; // the fast path beside the reader, when the file allows it
    juce::CriticalSection readerLock;
    juce::uint32 lastReaderUseTime = 0;
    std::atomic<bool> readFailed{ false }, stopRequested{ false };

    // Scratch space of the reduction and of close-up reads, used under readerLock.
    std::vector<juce::int64> bounds;
    std::vector<juce::Array<MinMaxValue>> levels;
    std::vector<MinMaxValue*> levelPointers;
    juce::HeapBlock<int> frameBuffer;
    std::vector<int*> frameChannels;

    /** Reduces and hands over the next block of at most thumbSamplesPerBlock
        thumbnail samples; false when the file could not be read. What was read
        stays shown, and an incomplete picture is never stored in the cache. */
    bool reduceNextBlock()
    {
        // E.g. 512 frames per point, 1,000,000 frames, 917,504 done: 82,496 frames remain, giving
        // 162 points, the last bound clamped to 1,000,000.
        const auto spts = (juce::int64) owner.samplesPerThumbSample;
        const juce::int64 first = numSamplesFinished;
        const auto numFrames = juce::jmin (lengthInSamples - first, thumbSamplesPerBlock * spts);
        const auto numValues = (int) ((numFrames + spts - 1) / spts);

        bounds.resize ((size_t) numValues + 1);

        for (int i = 0; i <= numValues; ++i)
            bounds[(size_t) i] = juce::jmin (first + i * spts, first + numFrames);

        levels.resize (numChannels);
        levelPointers.resize (numChannels);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            levels[ch].resize (numValues);
            levelPointers[ch] = levels[ch].begin();
        }

        {
            const juce::ScopedLock sl (readerLock);

            // Reopens a reader closed earlier, for a source that has one.
            if (reader == nullptr)
                createReader();

            // Set under the lock, together with the read.
            readFailed = reader == nullptr || ! readLevels (bounds, levelPointers.data());
            lastReaderUseTime = juce::Time::getMillisecondCounter();
        }

        if (readFailed)
            return false;

        // Handed over outside readerLock; first is a multiple of spts, so the block lands on whole
        // thumbnail samples.
        owner.setLevels (levels.data(), (int) (first / spts), (int) numChannels, numValues);
        // Advanced only after the levels are stored, so a stop mid-block leaves it to be reduced
        // again.
        numSamplesFinished = first + numFrames;
        return true;
    }

    void createReader()
    {
        if (source == nullptr)
            return;

        reader.reset (owner.formatManager.createReaderFor (std::unique_ptr<juce::InputStream> (source->createInputStream())));

        // Rejects a reader with no positive rate, a negative length, or a thumbnail beyond the
        // limits.
        if (reader != nullptr
            && (reader->sampleRate <= 0.0 || reader->lengthInSamples < 0
                || ! fitsLimits (reader->lengthInSamples / owner.samplesPerThumbSample + 1, reader->numChannels)))
            reader.reset();

        if (reader != nullptr)
            scanner = PcmLevelScanner::create (std::unique_ptr<juce::InputStream> (source->createInputStream()), *reader);
    }

    void closeReader()
    {
        // The scanner, built from the reader, is released first.
        scanner.reset();
        reader.reset();
    }

    /** Reduces the frames of each point [bounds[i], bounds[i + 1]) per channel,
        reading the file in large sequential blocks. A point narrower than one
        frame takes the frame under it. */
    bool readLevels (const std::vector<juce::int64>& pointBounds, MinMaxValue* const* out)
    {
        const auto channels = (int) numChannels;
        const auto numPoints = (int) pointBounds.size() - 1;
        const auto length = lengthInSamples;

        // The frame buffer is reallocated only when the channel count changes.
        if (frameChannels.size() != (size_t) channels)
        {
            frameBuffer.allocate ((size_t) channels * framesPerRead, false);
            frameChannels.resize ((size_t) channels);

            for (int ch = 0; ch < channels; ++ch)
                frameChannels[(size_t) ch] = frameBuffer + (size_t) ch * framesPerRead;
        }

        // How far reads may run in this call, clamped to the file and at least one frame past the
        // first bound.
        const auto lastFrame = juce::jlimit ((juce::int64) 0, length, juce::jmax (pointBounds.back(), pointBounds.front() + 1));
        juce::int64 blockStart = 0, blockEnd = 0;
        std::vector<Extremes> extremes ((size_t) channels);
        std::vector<int> lows ((size_t) channels), highs ((size_t) channels);

        for (int i = 0; i < numPoints; ++i)
        {
            const auto from = pointBounds[(size_t) i];
            const auto pointStart = juce::jlimit ((juce::int64) 0, length, from);
            // At least one frame wide, so a narrow point takes the frame under it; clamped to the
            // file, so a point past its end has no frames and comes out empty.
            const auto pointEnd = juce::jlimit ((juce::int64) 0, length, juce::jmax (pointBounds[(size_t) i + 1], from + 1));

            std::fill (extremes.begin(), extremes.end(), Extremes());

            for (auto pos = pointStart; pos < pointEnd;)
            {
                // Reads only when pos leaves the loaded block; each read runs up to framesPerRead
                // frames towards lastFrame, so neighbouring points share one read.
                if (pos < blockStart || pos >= blockEnd)
                {
                    const auto numToRead = (int) juce::jmin ((juce::int64) framesPerRead, juce::jmax (lastFrame, pointEnd) - pos);

                    const auto loaded = scanner != nullptr ? scanner->loadBlock (pos, numToRead)
                                                           : reader->read (frameChannels.data(), channels, pos, numToRead, false);

                    // Any failed read fails the whole call, leaving out partly written.
                    if (! loaded)
                        return false;

                    blockStart = pos;
                    blockEnd = pos + numToRead;
                }

                const auto offset = (int) (pos - blockStart);
                const auto num = (int) (juce::jmin (pointEnd, blockEnd) - pos);

                if (scanner != nullptr)
                {
                    // Reset for each run; channels the scanner leaves untouched add an inverted
                    // range, which changes nothing.
                    std::fill (lows.begin(), lows.end(), std::numeric_limits<int>::max());
                    std::fill (highs.begin(), highs.end(), std::numeric_limits<int>::min());
                    scanner->accumulate (offset, num, lows.data(), highs.data());

                    for (int ch = 0; ch < channels; ++ch)
                        extremes[(size_t) ch].addIntRange (lows[(size_t) ch], highs[(size_t) ch]);
                }
                else
                {
                    for (int ch = 0; ch < channels; ++ch)
                    {
                        // Float data shares the int buffer and is read back as floats.
                        if (reader->usesFloatingPointData)
                            extremes[(size_t) ch].addFloats (reinterpret_cast<const float*> (frameChannels[(size_t) ch]) + offset, num);
                        else
                            extremes[(size_t) ch].addInts (frameChannels[(size_t) ch] + offset, num);
                    }
                }

                pos += num;
            }

            for (int ch = 0; ch < channels; ++ch)
                out[ch][i] = extremes[(size_t) ch].toValue();
        }

        return true;
    }

    JUCE_DECLARE_NON_COPYABLE (LevelDataSource)
};

//==============================================================================
AudioThumbnail::AudioThumbnail (int samplesPerThumbSampleToUse, juce::AudioFormatManager& formatManagerToUse, juce::AudioThumbnailCache& cacheToUse)
    : formatManager (formatManagerToUse)
    , cache (cacheToUse)
    , window (std::make_unique<CachedWindow>())
    , samplesPerThumbSample (juce::jmax (1, samplesPerThumbSampleToUse))
{
}

AudioThumbnail::~AudioThumbnail()
{
    // Stops the source before the members it writes to are destroyed.
    clear();
}

void AudioThumbnail::clear()
{
    // Outside the lock: removing the source waits for its running slice, which may be handing over levels.
    source.reset();

    {
        const juce::ScopedLock sl (lock);
        channels.clear();
        window->invalidate();
        totalSamples = 0;
        numSamplesFinished = 0;
        numChannels = 0;
        sampleRate = 0.0;
    }

    // Sent after the lock is released.
    sendChangeMessage();
}

bool AudioThumbnail::setSource (juce::InputSource* newSource)
{
    clear();
    // Clears first, so a null source leaves an empty thumbnail and returns false.
    return newSource != nullptr && setDataSource (std::make_unique<LevelDataSource> (*this, newSource));
}

void AudioThumbnail::setReader (juce::AudioFormatReader* newReader, juce::int64 hashCode)
{
    clear();

    if (newReader != nullptr)
        setDataSource (std::make_unique<LevelDataSource> (*this, newReader, hashCode));
}

bool AudioThumbnail::setDataSource (std::unique_ptr<LevelDataSource> newSource)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // With a complete cached record, the source only takes its properties and no reader is opened
    // or reduction started.
    if (cache.loadThumb (*this, newSource->hashCode) && isFullyLoaded())
    {
        const juce::ScopedLock sl (lock);
        newSource->adoptLoadedProperties (totalSamples, numChannels, sampleRate, numSamplesFinished);
        source = std::move (newSource);
    }
    else
    {
        newSource->initialise();

        {
            const juce::ScopedLock sl (lock);
            totalSamples = newSource->lengthInSamples;
            numSamplesFinished = 0;
            numChannels = (int) newSource->numChannels;
            sampleRate = newSource->sampleRate;
            // Channels are created before the source starts, so the first setLevels finds room for
            // its values.
            createChannels (numChannels, totalSamples);
        }

        source = std::move (newSource);
        // Started only after the source is stored in the member.
        source->startReducing();
    }

    sendChangeMessage();
    // True when the file has audio, even while its reduction is still running.
    return sampleRate > 0.0 && totalSamples > 0;
}

void AudioThumbnail::createChannels (int numChannelsToCreate, juce::int64 totalSamplesToHold)
{
    channels.clear();
    window->invalidate();

    // One thumbnail sample more than whole blocks, clamped to the limit: 100,000 frames at 512
    // give 196.
    const auto numThumbSamples = (int) juce::jlimit ((juce::int64) 0, maxThumbSamples, totalSamplesToHold / samplesPerThumbSample + 1);

    for (int ch = 0; ch < numChannelsToCreate; ++ch)
        channels.add (new ThumbData (numThumbSamples));
}

bool AudioThumbnail::loadFrom (juce::InputStream& input)
{
    char magic[4] = {};

    // Record layout: marker, header fields, reserved bytes, then each point's pairs interleaved
    // across channels.
    if (input.read (magic, 4) != 4 || std::memcmp (magic, cacheRecordMagic, 4) != 0)
        return false;

    const auto recordSamplesPerThumbSample = input.readInt();
    const auto recordTotalSamples = input.readInt64();
    const auto recordSamplesFinished = input.readInt64();
    const auto recordThumbSamples = input.readInt();
    const auto recordChannels = input.readInt();
    const auto recordSampleRate = input.readInt();

    // Levels reduced over another block size would be drawn at the wrong times.
    if (recordSamplesPerThumbSample != samplesPerThumbSample || recordTotalSamples < 0
        || ! juce::isPositiveAndNotGreaterThan (recordSamplesFinished, recordTotalSamples)
        || recordThumbSamples < 0 || recordChannels < 0 || ! fitsLimits (recordThumbSamples + 1, recordChannels)
        || recordSampleRate < 0)
        return false;

    if (! input.setPosition (input.getPosition() + cacheRecordReservedBytes))
        return false;

    const auto numBytes = (size_t) recordThumbSamples * (size_t) recordChannels * 2;
    const auto remaining = input.getNumBytesRemaining();

    // A negative remainder means the stream does not know its length, and the check is skipped.
    if (remaining >= 0 && (juce::uint64) remaining < numBytes)
        return false;

    juce::HeapBlock<juce::int8> interleaved (numBytes);

    if (numBytes > 0 && input.read (interleaved, (int) numBytes) != (int) numBytes)
        return false;

    {
        const juce::ScopedLock sl (lock);
        // Passing N*spts - 1 frames makes createChannels allocate exactly N thumbnail samples: 196
        // at 512 gives 100,351, hence 196.
        createChannels (recordChannels, (juce::int64) recordThumbSamples * samplesPerThumbSample - 1);

        for (int ch = 0; ch < recordChannels; ++ch)
        {
            auto* values = channels.getUnchecked (ch)->getData();

            for (int i = 0; i < recordThumbSamples; ++i)
            {
                // Point i of channel ch sits at (i * channels + ch) * 2.
                const auto* pair = interleaved + ((size_t) i * (size_t) recordChannels + (size_t) ch) * 2;
                values[i] = { pair[0], pair[1] };
            }
        }

        totalSamples = recordTotalSamples;
        numSamplesFinished = recordSamplesFinished;
        numChannels = recordChannels;
        // The record holds the rate as an int, so a fractional rate loses its fraction.
        sampleRate = recordSampleRate;
    }

    sendChangeMessage();
    return true;
}

void AudioThumbnail::saveTo (juce::OutputStream& output) const
{
    const juce::ScopedLock sl (lock);
    // Every channel is created with the same size, so the first gives the count.
    const auto numThumbSamples = channels.isEmpty() ? 0 : channels.getUnchecked (0)->getSize();

    output.write (cacheRecordMagic, 4);
    output.writeInt (samplesPerThumbSample);
    output.writeInt64 (totalSamples);
    output.writeInt64 (numSamplesFinished);
    output.writeInt (numThumbSamples);
    output.writeInt (channels.size());
    output.writeInt ((int) sampleRate);
    output.writeRepeatedByte (0, cacheRecordReservedBytes);

    juce::HeapBlock<juce::int8> interleaved ((size_t) numThumbSamples * (size_t) channels.size() * 2);

    for (int ch = 0; ch < channels.size(); ++ch)
    {
        const auto* values = channels.getUnchecked (ch)->getData();

        for (int i = 0; i < numThumbSamples; ++i)
        {
            auto* pair = interleaved + ((size_t) i * (size_t) channels.size() + (size_t) ch) * 2;
            pair[0] = values[i].minValue;
            pair[1] = values[i].maxValue;
        }
    }

    output.write (interleaved, (size_t) numThumbSamples * (size_t) channels.size() * 2);
}

int AudioThumbnail::getNumChannels() const noexcept
{
    const juce::ScopedLock sl (lock);
    return numChannels;
}

double AudioThumbnail::getTotalLength() const noexcept
{
    const juce::ScopedLock sl (lock);
    return sampleRate > 0.0 ? (double) totalSamples / sampleRate : 0.0;
}

bool AudioThumbnail::isFullyLoaded() const noexcept
{
    // An empty thumbnail never counts as loaded.
    return totalSamples > 0 && numSamplesFinished >= totalSamples;
}

juce::int64 AudioThumbnail::getNumSamplesFinished() const noexcept
{
    return numSamplesFinished;
}

float AudioThumbnail::getApproximatePeak() const
{
    const juce::ScopedLock sl (lock);
    int peak = 0;

    for (auto* channel : channels)
        peak = juce::jmax (peak, channel->getPeak());

    // A peak of 127 gives 1.0.
    return (float) juce::jmin (127, peak) / 127.0f;
}

void AudioThumbnail::getApproximateMinMax (double startTime, double endTime, int channel, float& minValue, float& maxValue) const noexcept
{
    const juce::ScopedLock sl (lock);
    minValue = maxValue = 0.0f;

    if (! juce::isPositiveAndBelow (channel, channels.size()) || sampleRate <= 0.0)
        return;

    // E.g. 44100 Hz at 512 frames per point gives 86.13 points a second, so 1.0 to 2.0 s reads
    // points 86 to 173.
    const auto thumbSamplesPerSecond = sampleRate / samplesPerThumbSample;
    const auto value = channels.getUnchecked (channel)->getMinMax ((int) std::floor (startTime * thumbSamplesPerSecond),
                                                                   (int) std::ceil (endTime * thumbSamplesPerSecond));

    if (value.isNonEmpty())
    {
        minValue = (float) value.minValue / 127.0f;
        maxValue = (float) value.maxValue / 127.0f;
    }
}

juce::int64 AudioThumbnail::getHashCode() const
{
    // Zero when there is no source.
    return source != nullptr ? source->hashCode : 0;
}

void AudioThumbnail::reset (int newNumChannels, double newSampleRate, juce::int64 totalSamplesInSource)
{
    clear();

    const juce::ScopedLock sl (lock);
    // The channel count is clamped to 0..64 before the channels are created.
    numChannels = juce::jlimit (0, maxChannels, newNumChannels);
    sampleRate = newSampleRate;
    totalSamples = juce::jmax ((juce::int64) 0, totalSamplesInSource);
    createChannels (numChannels, totalSamples);
}

void AudioThumbnail::addBlock (juce::int64 sampleNumberInSource, const juce::AudioBuffer<float>& newData, int startOffsetInBuffer, int numSamples)
{
    if (numSamples <= 0 || sampleNumberInSource < 0)
        return;

    // Rounded up, so a partial last run still yields a pair.
    const auto numValues = (numSamples + samplesPerThumbSample - 1) / samplesPerThumbSample;
    const auto numChannelsGiven = newData.getNumChannels();
    std::vector<juce::Array<MinMaxValue>> values ((size_t) numChannelsGiven);

    for (int ch = 0; ch < numChannelsGiven; ++ch)
    {
        for (int i = 0; i < numValues; ++i)
        {
            const auto offset = i * samplesPerThumbSample;
            Extremes extremes;
            extremes.addFloats (newData.getReadPointer (ch, startOffsetInBuffer + offset), juce::jmin (samplesPerThumbSample, numSamples - offset));
            values[(size_t) ch].add (extremes.toValue());
        }
    }

    // The block lands in the thumbnail sample holding its first frame.
    setLevels (values.data(), (int) (sampleNumberInSource / samplesPerThumbSample), numChannelsGiven, numValues);
}

void AudioThumbnail::setLevels (const juce::Array<MinMaxValue>* values, int thumbIndex, int numChannelsGiven, int numValues)
{
    {
        const juce::ScopedLock sl (lock);

        // Channels beyond those created are ignored.
        for (int ch = juce::jmin (numChannelsGiven, channels.size()); --ch >= 0;)
            channels.getUnchecked (ch)->write (values[ch].begin(), thumbIndex, numValues);

        const auto start = (juce::int64) thumbIndex * samplesPerThumbSample;
        const auto end = (juce::int64) (thumbIndex + numValues) * samplesPerThumbSample;

        // numSamplesFinished advances only when the block covers it, so a block written ahead does
        // not count as progress.
        if (start <= numSamplesFinished && end > numSamplesFinished)
            numSamplesFinished = juce::jmin (end, totalSamples);

        window->markForRefill();
    }

    // Sent outside the lock so listeners can call back in.
    sendChangeMessage();
}

//==============================================================================
bool AudioThumbnail::refillWindow (const juce::Rectangle<int>& area, double startTime, double endTime)
{
    const auto width = area.getWidth();
    const auto timePerPixel = width > 0 ? (endTime - startTime) / width : 0.0;

    // No width, no time span or no rate leaves the window invalid and nothing is drawn.
    if (width <= 0 || timePerPixel <= 0.0 || sampleRate <= 0.0)
    {
        window->invalidate();
        return false;
    }

    // Drawing every channel of the same area and times reuses one fill.
    if (window->isValidFor (width, numChannels, startTime, timePerPixel))
        return true;

    window->prepare (numChannels, width, startTime, timePerPixel);

    // Source frame at the left edge of each column, and one past the last.
    std::vector<juce::int64> bounds ((size_t) width + 1);

    // E.g. start 1.0 s, 0.01 s per pixel, 44100 Hz: column 0 starts at frame 44100 and column 1 at
    // 44541.
    for (int x = 0; x <= width; ++x)
        bounds[(size_t) x] = (juce::int64) std::llround ((startTime + x * timePerPixel) * sampleRate);

    std::vector<MinMaxValue*> columns ((size_t) numChannels);

    for (int ch = 0; ch < numChannels; ++ch)
        columns[(size_t) ch] = window->getColumns (ch);

    // Close up the thumbnail is too coarse: read the file itself, unless it
    // cannot be read any more, in which case the coarse picture will do.
    if (timePerPixel * sampleRate <= samplesPerThumbSample && source != nullptr
        && source->readExactLevels (bounds, columns.data()))
        return true;

    for (int x = 0; x < width; ++x)
    {
        // Every thumbnail sample that overlaps the column's frames.
        const auto startFrame = (double) bounds[(size_t) x];
        // At least one frame wide, so each column covers some thumbnail sample.
        const auto endFrame = (double) juce::jmax (bounds[(size_t) x + 1], bounds[(size_t) x] + 1);
        // Clamped into int range; getMinMax clamps again to the stored data.
        const auto first = (int) juce::jlimit (-1.0, (double) maxThumbSamples, std::floor (startFrame / samplesPerThumbSample));
        const auto last = (int) juce::jlimit (-1.0, (double) maxThumbSamples, std::ceil (endFrame / samplesPerThumbSample));

        for (int ch = 0; ch < numChannels; ++ch)
            columns[(size_t) ch][x] = channels.getUnchecked (ch)->getMinMax (first, last);
    }

    return true;
}

namespace
{
    /** One column's bar from the averaged pairs of some channels. An empty
        channel adds a bar of no height on the middle line: it still counts in the
        average, so a stereo file with one silent channel draws at half height. */
    template <typename PairAt>
    juce::Range<float> averagedBar (PairAt pairAt, int numChannels, float top, float bottom, float mid, float scale)
    {
        float sumBottom = 0.0f, sumTop = 0.0f;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const AudioThumbnail::MinMaxValue& pair = pairAt (ch);

            if (pair.isNonEmpty())
            {
                // Screen y grows downwards, so the maximum is subtracted; scale maps 127 to about
                // half the height, and the 0.3 offsets keep a quiet pair visible.
                sumBottom += juce::jlimit (top, bottom, mid - pair.minValue * scale + 0.3f);
                sumTop += juce::jlimit (top, bottom, mid - pair.maxValue * scale - 0.3f);
            }
            else
            {
                sumBottom += mid;
                sumTop += mid;
            }
        }

        // Callers pass at least one channel.
        return { sumTop / (float) numChannels, sumBottom / (float) numChannels };
    }
} // namespace

void AudioThumbnail::drawChannelMono (juce::Graphics& g, const juce::Rectangle<int>& area, double startTime, double endTime, bool alignBottom, float verticalZoom)
{
    const juce::ScopedLock sl (lock);

    // The lock covers the refill and the drawing.
    if (! refillWindow (area, startTime, endTime) || window->getNumChannels() == 0)
        return;

    const auto clip = g.getClipBounds().getIntersection (area);
    // Only columns inside the clip are drawn.
    const auto firstColumn = clip.getX() - area.getX();
    const auto endColumn = juce::jmin (clip.getRight() - area.getX(), window->getNumColumns());

    const auto top = (float) area.getY();
    const auto bottom = (float) area.getBottom();
    const auto mid = (top + bottom) * 0.5f;
    const auto scale = (float) area.getHeight() * verticalZoom / 256.0f;
    const auto numCached = window->getNumChannels();

    juce::RectangleList<float> bars;
    bars.ensureStorageAllocated (juce::jmax (0, endColumn - firstColumn));

    for (int x = firstColumn; x < endColumn; ++x)
    {
        const auto bar = averagedBar ([this, x] (int ch) -> const MinMaxValue&
                                      { return window->get (ch, x); },
                                      numCached,
                                      top,
                                      bottom,
                                      mid,
                                      scale);
        const auto height = bar.getLength();

        // With alignBottom the bar keeps its height but stands on the bottom edge.
        if (height > 0.0f)
            bars.addWithoutMerging ({ (float) (area.getX() + x), alignBottom ? bottom - height : bar.getStart(), 1.0f, height });
    }

    g.fillRectList (bars);
}

void AudioThumbnail::drawChannel (juce::Graphics& g, const juce::Rectangle<int>& area, double startTime, double endTime, int channel, float verticalZoom)
{
    const juce::ScopedLock sl (lock);

    if (! refillWindow (area, startTime, endTime) || ! juce::isPositiveAndBelow (channel, window->getNumChannels()))
        return;

    const auto clip = g.getClipBounds().getIntersection (area);
    const auto endColumn = juce::jmin (clip.getRight() - area.getX(), window->getNumColumns());
    const auto top = (float) area.getY();
    const auto bottom = (float) area.getBottom();
    const auto mid = (top + bottom) * 0.5f;
    const auto scale = (float) area.getHeight() * verticalZoom / 256.0f;

    juce::RectangleList<float> bars;

    for (int x = clip.getX() - area.getX(); x < endColumn; ++x)
    {
        const auto bar = averagedBar ([this, channel, x] (int) -> const MinMaxValue&
                                      { return window->get (channel, x); },
                                      1,
                                      top,
                                      bottom,
                                      mid,
                                      scale);

        if (bar.getLength() > 0.0f)
            bars.addWithoutMerging ({ (float) (area.getX() + x), bar.getStart(), 1.0f, bar.getLength() });
    }

    g.fillRectList (bars);
}

void AudioThumbnail::drawChannels (juce::Graphics& g, const juce::Rectangle<int>& area, double startTime, double endTime, float verticalZoom)
{
    const auto numToDraw = getNumChannels();

    for (int ch = 0; ch < numToDraw; ++ch)
    {
        // Even bands, e.g. height 100 and 3 channels give 0, 33, 67 and 100.
        const auto y1 = juce::roundToInt ((ch * area.getHeight()) / (float) numToDraw);
        const auto y2 = juce::roundToInt (((ch + 1) * area.getHeight()) / (float) numToDraw);
        drawChannel (g, { area.getX(), area.getY() + y1, area.getWidth(), y2 - y1 }, startTime, endTime, ch, verticalZoom);
    }
}
} // namespace padkit::slot_detail
