#include "common/player/LoopingSource.h"

namespace common::player
{
/** Reads the loop head on the read-ahead thread, where the buffered reader
    also reads, so the two never touch the source at the same time. */
class LoopingSource::HeadReader : public juce::TimeSliceClient
{
public:
    explicit HeadReader (LoopingSource& o)
        : owner (o)
    {
        buffer.setSize (numHeadChannels, headFrames);
    }

    int useTimeSlice() override
    {
        juce::PositionableAudioSource* source = nullptr;
        juce::int64 start = 0;
        int length = 0;
        juce::uint32 generation = 0;

        {
            const juce::ScopedLock sl (owner.loopLock);

            if (owner.reader == nullptr || owner.isHeadReady())
                return idleMs;

            source = owner.reader;
            start = owner.loopStart;
            length = (int) juce::jmin ((juce::int64) headFrames, owner.loopEnd - owner.loopStart);
            generation = owner.rangeGeneration;
        }

        // The source stays attached while this runs: detach() removes this
        // client first, which waits for a call in progress.
        owner.readHead (buffer, *source, start, length);
        owner.installHead (buffer, generation, length);

        // The range may have moved during the read: look again at once.
        return 0;
    }

private:
    static constexpr int idleMs = 20;

    LoopingSource& owner;
    juce::AudioBuffer<float> buffer;
};

//==============================================================================
LoopingSource::LoopingSource()
    : headReader (std::make_unique<HeadReader> (*this))
{
    head.setSize (numHeadChannels, headFrames);
    spareHead.setSize (numHeadChannels, headFrames);
}

LoopingSource::~LoopingSource()
{
    // The base class would let go of the source only after the read-ahead
    // buffer, a member of this class, is gone.
    detach();
}

void LoopingSource::attach (juce::PositionableAudioSource* newSource, double newSourceRate, int readAheadFrames, juce::TimeSliceThread* thread, int maxNumChannels)
{
    detach();

    if (newSource == nullptr)
        return;

    const auto useReadAhead = readAheadFrames > 0 && thread != nullptr;

    if (useReadAhead)
        buffering = std::make_unique<juce::BufferingAudioSource> (newSource, *thread, false, readAheadFrames, maxNumChannels);

    {
        const juce::ScopedLock sl (loopLock);
        reader = newSource;
        readAheadThread = useReadAhead ? thread : nullptr;
        sourceRate = newSourceRate;

        // No rate to correct for: the rate change belongs to a later stage.
        AudioTransportSource::setSource (useReadAhead ? static_cast<juce::PositionableAudioSource*> (buffering.get()) : newSource, 0, nullptr, 0.0, maxNumChannels);
    }

    if (readAheadThread != nullptr)
        readAheadThread->addTimeSliceClient (headReader.get());

    setLoopRange ({ 0, newSource->getTotalLength() });
}

void LoopingSource::detach()
{
    if (readAheadThread != nullptr)
        readAheadThread->removeTimeSliceClient (headReader.get());

    const juce::ScopedLock sl (loopLock);

    // Under the loop lock, so that the audio thread is not between two steps
    // of a loop return when the read-ahead buffer goes.
    AudioTransportSource::setSource (nullptr);
    buffering.reset();

    reader = nullptr;
    readAheadThread = nullptr;
    sourceRate = 0.0;
    loopStart = loopEnd = 0;
    ++rangeGeneration;
    headLength = 0;
    headCursor = -1;
}

//==============================================================================
void LoopingSource::setLoopRange (juce::Range<juce::int64> range)
{
    {
        const juce::ScopedLock sl (loopLock);

        const auto total = reader != nullptr ? juce::jmax ((juce::int64) 0, reader->getTotalLength()) : (juce::int64) 0;
        const auto start = juce::jlimit ((juce::int64) 0, total, range.getStart());
        const auto end = juce::jlimit (start, total, range.getEnd());

        // A pad sets its range on every press; an unchanged range keeps its head.
        if (start == loopStart && end == loopEnd)
            return;

        if (headCursor >= 0)
        {
            AudioTransportSource::setNextReadPosition (loopStart + headCursor);
            headCursor = -1;
        }

        loopStart = start;
        loopEnd = end;
        ++rangeGeneration;
        headReady.reset();

        // Without a read-ahead thread the audio thread reads the source
        // itself, under this lock; so does the head.
        if (readAheadThread == nullptr && reader != nullptr)
        {
            const auto length = (int) juce::jmin ((juce::int64) headFrames, loopEnd - loopStart);
            readHead (spareHead, *reader, loopStart, length);
            installHead (spareHead, rangeGeneration, length);
        }
    }

    requestHead();
}

juce::Range<juce::int64> LoopingSource::getLoopRange() const
{
    const juce::ScopedLock sl (loopLock);
    return { loopStart, loopEnd };
}

bool LoopingSource::waitForLoopHead (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    for (;;)
    {
        {
            const juce::ScopedLock sl (loopLock);

            if (reader == nullptr)
                return false;

            if (isHeadReady())
                return true;
        }

        const auto now = juce::Time::getMillisecondCounter();

        if (now >= deadline)
            return false;

        requestHead();
        headReady.wait ((int) (deadline - now));
    }
}

bool LoopingSource::waitForReadAhead (int numSamples, int timeoutMs)
{
    {
        const juce::ScopedLock sl (loopLock);

        if (buffering == nullptr)
            return true;
    }

    // While the head plays, the read-ahead already stands after it, which is
    // where the next frames from the file will come from.
    juce::AudioBuffer<float> none;
    return buffering->waitForNextAudioBlockReady (juce::AudioSourceChannelInfo (&none, 0, numSamples), (juce::uint32) timeoutMs);
}

bool LoopingSource::isHeadReady() const noexcept
{
    return reader != nullptr && headGeneration == rangeGeneration;
}

void LoopingSource::requestHead()
{
    if (auto* thread = readAheadThread)
        thread->moveToFrontOfQueue (headReader.get());
}

bool LoopingSource::readHead (juce::AudioBuffer<float>& destination, juce::PositionableAudioSource& from, juce::int64 start, int length)
{
    // The buffered reader moves the source where it needs it before every
    // read; without one the transport's position is the source's, so it is
    // put back.
    const auto resume = from.getNextReadPosition();

    destination.clear();

    if (length > 0)
    {
        from.setNextReadPosition (start);
        from.getNextAudioBlock (juce::AudioSourceChannelInfo (&destination, 0, juce::jmin (length, destination.getNumSamples())));
    }

    from.setNextReadPosition (resume);
    return length > 0;
}

void LoopingSource::installHead (juce::AudioBuffer<float>& filled, juce::uint32 generation, int length)
{
    {
        const juce::ScopedLock sl (loopLock);

        if (generation != rangeGeneration)
            return;

        // Swapped, not copied: both buffers have the same size, so the audio
        // thread never waits for a copy and nothing is allocated.
        std::swap (head, filled);
        headLength = length;
        headGeneration = generation;
    }

    headReady.signal();
}

//==============================================================================
void LoopingSource::prepareToPlay (int samplesPerBlockExpected, double newRate)
{
    preparedRate = newRate;
    preparedBlockSize = samplesPerBlockExpected;
    withSourceToItself ([&]
                        { AudioTransportSource::prepareToPlay (samplesPerBlockExpected, newRate); });
}

void LoopingSource::releaseResources()
{
    withSourceToItself ([this]
                        { AudioTransportSource::releaseResources(); });
}

void LoopingSource::withSourceToItself (const std::function<void()>& change)
{
    juce::TimeSliceThread* thread = nullptr;

    {
        const juce::ScopedLock sl (loopLock);
        thread = readAheadThread;
    }

    if (thread == nullptr)
    {
        const juce::ScopedLock sl (loopLock);
        change();
        return;
    }

    // The source is prepared and released in place, which must not happen
    // under a head read. Not under the loop lock either: the read-ahead
    // buffer waits here for its first frames, read on the thread where the
    // head reader takes that lock.
    thread->removeTimeSliceClient (headReader.get());
    change();
    thread->addTimeSliceClient (headReader.get());
}

void LoopingSource::setNextReadPosition (juce::int64 newPosition)
{
    const juce::ScopedLock sl (loopLock);
    ++seekCount;
    headCursor = -1;

    // A start inside the head plays from memory while the read-ahead fills
    // from the frame after it, so the first block is never a miss.
    if (isHeadReady() && headLength > 0 && newPosition >= loopStart && newPosition < loopStart + headLength)
    {
        headCursor = (int) (newPosition - loopStart);
        AudioTransportSource::setNextReadPosition (loopStart + headLength);
        return;
    }

    AudioTransportSource::setNextReadPosition (newPosition);
}

juce::int64 LoopingSource::getNextReadPosition() const
{
    const juce::ScopedLock sl (loopLock);

    if (headCursor >= 0)
        return loopStart + headCursor;

    return AudioTransportSource::getNextReadPosition();
}

void LoopingSource::returnToLoopStart()
{
    if (isHeadReady() && headLength > 0)
    {
        headCursor = 0;
        AudioTransportSource::setNextReadPosition (loopStart + headLength);
        return;
    }

    // The head is still being read: the read-ahead may miss the first block.
    AudioTransportSource::setNextReadPosition (loopStart);
}

void LoopingSource::endPlayback()
{
    // Past the end of the source the transport finds the stream finished,
    // stops and tells its listeners.
    AudioTransportSource::setNextReadPosition (AudioTransportSource::getTotalLength());
}

int LoopingSource::copyFromHead (const juce::AudioSourceChannelInfo& info, int offset, int count)
{
    const auto take = juce::jmin (count, headLength - headCursor);
    const auto headGain = getGain();

    for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
    {
        if (ch < numHeadChannels)
            info.buffer->copyFrom (ch, info.startSample + offset, head.getReadPointer (ch, headCursor), take, headGain);
        else
            info.buffer->clear (ch, info.startSample + offset, take);
    }

    headCursor += take;

    if (headCursor >= headLength)
        headCursor = -1;

    // An empty pull brings the transport's last gain to the one just used, so
    // its next block does not ramp from a gain that was never heard.
    AudioTransportSource::getNextAudioBlock (juce::AudioSourceChannelInfo (info.buffer, info.startSample + offset + take, 0));
    return take;
}

void LoopingSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const juce::ScopedLock sl (loopLock);

    auto pullFromTransport = [this, &info] (int offset, int count)
    {
        AudioTransportSource::getNextAudioBlock (juce::AudioSourceChannelInfo (info.buffer, info.startSample + offset, count));
    };

    if (! isPlaying() || reader == nullptr)
    {
        // A stop inside the head: the transport's fade-out continues from
        // where playback really was.
        if (headCursor >= 0)
        {
            AudioTransportSource::setNextReadPosition (loopStart + headCursor);
            headCursor = -1;
        }

        AudioTransportSource::getNextAudioBlock (info);
        return;
    }

    int done = 0;

    while (done < info.numSamples)
    {
        if (headCursor >= 0)
        {
            done += copyFromHead (info, done, info.numSamples - done);
            continue;
        }

        const auto looping = isLooping();
        const auto position = AudioTransportSource::getNextReadPosition();

        if (position >= loopEnd)
        {
            if (looping && loopEnd > loopStart)
            {
                returnToLoopStart();
                continue;
            }

            if (looping)
            {
                // An empty loop plays silence until it is stopped.
                info.buffer->clear (info.startSample + done, info.numSamples - done);
                return;
            }

            endPlayback();
            pullFromTransport (done, info.numSamples - done);
            return;
        }

        // The seam is found by counting, not by reading the position back: a
        // looping reader reports its position modulo its length.
        auto count = info.numSamples - done;
        const auto reachesEnd = loopEnd - position <= (juce::int64) count;

        if (reachesEnd)
            count = (int) (loopEnd - position);

        pullFromTransport (done, count);
        done += count;

        if (! isPlaying())
        {
            if (done < info.numSamples)
                pullFromTransport (done, info.numSamples - done);

            return;
        }

        if (reachesEnd)
        {
            if (looping)
                returnToLoopStart();
            else
                endPlayback();
        }
    }
}
} // namespace common::player
