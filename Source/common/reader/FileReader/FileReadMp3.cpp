#include "common/reader/FileReader/FileReadMp3.h"

namespace sndxfrm
{
namespace
{
    Mpg123DynamicLibraryHandle::Functions functionsIfLoaded (bool loaded)
    {
        return loaded ? Mpg123DynamicLibraryHandle::getInstance().getFunctions() : Mpg123DynamicLibraryHandle::Functions{};
    }
} // namespace

FileReadMp3::FileReadMp3()
    : hasLibrary (Mpg123DynamicLibraryHandle::getInstance().loadMpg123DynamicLibrary())
    , mpg (functionsIfLoaded (hasLibrary))
    , inputBuffer ((size_t) inputBufferSize, true)
    , silence ((size_t) silenceSamples, true)
{
}

FileReadMp3::~FileReadMp3()
{
    FileReadMp3::decoderClose();
    FileReader::fileClose();

    if (hasLibrary)
        Mpg123DynamicLibraryHandle::getInstance().freeLibrary();
}

void FileReadMp3::fileClose()
{
    decoderClose();
    AbstractFileReadDec::fileClose();
}

int FileReadMp3::getBitRate() const
{
    return info.isVbr ? 0 : bitRate;
}

bool FileReadMp3::analyze()
{
    decoderClose();
    resetReadState();

    if (inputStream == nullptr)
        return false;

    inputStream->setPosition (0);
    long long skipped = 0;

    if (! info.analyze (frameMap, inputStream, skipped))
        return false;

    sampleRate = info.sampleRate;
    channelNum = (uint16_t) info.channels;
    bitSize = (uint16_t) info.bits;
    bitRate = info.bitRate;

    // The decoder delivers floats at nominal full scale.
    scale[0] = scale[1] = 1.0f;
    bytesPerSample = (uint16_t) sizeof (float);
    pcmFrameBytes = info.channels * info.samplesPerFrame * (int) sizeof (float);

    if (! decoderOpen (true))
        return false;

    trimToAudio();
    return length > 0;
}

void FileReadMp3::trimToAudio()
{
    length = info.length;

    // Decoded frames hold the header frame, the encoder's delay and the
    // decoder's own delay before the first sample of the audio. The encoder's
    // tag names its delay and padding; without it only the decoder's delay is
    // known.
    auto leading = (juce::int64) info.audioStart + decoderDelay;
    juce::int64 total = -1;

    auto encoded = (juce::int64) info.length - info.audioStart;

    if (info.announcedTotalSamples > 0)
        encoded = juce::jmin (encoded, (juce::int64) info.announcedTotalSamples);

    // A tag whose delays leave no audio is damage: it is not believed.
    if (info.hasEncoderDelays && info.encoderDelay + info.encoderPadding < encoded)
    {
        leading += info.encoderDelay;
        total = encoded - info.encoderDelay - info.encoderPadding;
    }

    leadingFrames = juce::jmin (leading, (juce::int64) length);
    trimDecodedFrames (leading, total);
}

void FileReadMp3::fileRead (int position, Float2* out, int count)
{
    readDecodedFrames (position, out, count, pcm, getApproachFrameNum());
}

bool FileReadMp3::isHeaderFrame (size_t index) const noexcept
{
    return index == 0 && info.audioStart > 0;
}

bool FileReadMp3::decoderOpen (bool)
{
    decoderClose();

    if (! hasLibrary || ! mpg.isComplete() || frameMap.empty())
        return false;

    int error = MPG123_OK;
    handle = mpg.newHandle (nullptr, &error);

    if (handle == nullptr)
        return false;

    // Seek buffer and fuzzy seeking, no gapless trimming of its own (the
    // frame map counts every decoded sample, and the delays are dropped from
    // it), no messages on standard error, and floats: no 16-bit step, no
    // clipping on the way to the slot.
    const bool configured = mpg.param (handle, MPG123_VERBOSE, 0, 0.0) == MPG123_OK
                            && mpg.param (handle, MPG123_FLAGS, MPG123_SEEKBUFFER | MPG123_FUZZY | MPG123_QUIET, 0.0) == MPG123_OK
                            && mpg.param (handle, MPG123_INDEX_SIZE, -1, 0.0) == MPG123_OK
                            && mpg.formatNone (handle) == MPG123_OK
                            && mpg.format (handle, sampleRate, channelNum == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK
                            && mpg.openFeed (handle) == MPG123_OK;

    if (! configured)
    {
        decoderClose();
        return false;
    }

    // Prime with the first audio frames to learn whether the output format is accepted.
    for (size_t i = 0; i < frameMap.size(); ++i)
    {
        if (isHeaderFrame (i))
            continue;

        const float* output = nullptr;
        size_t bytes = 0;
        const auto result = feedAndDecode (i, output, bytes);

        if (result == MPG123_NEED_MORE)
            continue;

        if (result != MPG123_OK && mpg.errcode (handle) == MPG123_BAD_OUTFORMAT)
        {
            decoderClose();
            return false;
        }

        break;
    }

    return true;
}

void FileReadMp3::decoderClose()
{
    if (handle != nullptr && mpg.deleteHandle != nullptr)
        mpg.deleteHandle (handle);

    handle = nullptr;
    resetReadState();
}

int FileReadMp3::feedAndDecode (size_t index, const float*& output, size_t& bytes)
{
    output = nullptr;
    bytes = 0;

    const auto& frame = frameMap[index];
    const auto size = (int) juce::jmin (frame.getByteSize(), (uint32_t) inputBufferSize);

    if (! inputStream->setPosition (frame.offset))
        return MPG123_ERR;

    const auto got = inputStream->read (inputBuffer.get(), size);

    if (got <= 0 || mpg.feed (handle, inputBuffer.get(), (size_t) got) != MPG123_OK)
        return MPG123_ERR;

    unsigned char* audio = nullptr;
    off_t frameNumber = 0;
    auto result = mpg.decodeFrame (handle, &frameNumber, &audio, &bytes);

    // A format announcement comes without audio; the frame's audio follows at once.
    if (result == MPG123_NEW_FORMAT && bytes == 0)
        result = mpg.decodeFrame (handle, &frameNumber, &audio, &bytes);

    output = reinterpret_cast<const float*> (audio);
    return result;
}

bool FileReadMp3::decode (int position, int frameIndex, bool restart)
{
    pcmReadIndex = 0;
    pcmValidCount = 0;

    if (! hasLibrary || handle == nullptr || inputStream == nullptr || frameIndex < 0)
        return false;

    if (restart)
    {
        if (mpg.openFeed (handle) != MPG123_OK)
            return false;

        decoderLag = 0;
    }

    const int channels = channelNum;

    // While the decoder trails the frames fed, the last frame comes out of a
    // final call with nothing more to feed: it is decoded as a frame after the map.
    for (auto index = (size_t) frameIndex; index < frameMap.size() + (decoderLag > 0 ? 1 : 0); ++index)
    {
        const bool drain = index >= frameMap.size();
        FrameInfo frame;

        if (drain)
            frame.firstSample = frameMap.back().firstSample + info.samplesPerFrame;
        else
            frame = frameMap[index];

        const float* output = nullptr;
        size_t bytes = 0;

        if (drain)
        {
            unsigned char* audio = nullptr;
            off_t frameNumber = 0;

            if (mpg.decodeFrame (handle, &frameNumber, &audio, &bytes) != MPG123_OK)
                return false;

            output = reinterpret_cast<const float*> (audio);

            if ((int) bytes < pcmFrameBytes)
                bytes = 0;
        }
        else if (isHeaderFrame (index))
        {
            // The header frame carries no audio: it decodes as silence.
            const auto samples = juce::jlimit (0, silenceSamples / channels, info.audioStart);
            output = silence.get();
            bytes = (size_t) samples * (size_t) channels * sizeof (float);
        }
        else
        {
            const auto result = feedAndDecode (index, output, bytes);

            if (result == MPG123_NEED_MORE)
            {
                // The decoder holds this frame back until it has seen more:
                // its output now trails the frames fed by this frame's length.
                decoderLag += info.samplesPerFrame;

                if ((int) index >= currentFrame)
                    currentFrame = (int) index + 1;

                continue;
            }

            if (result != MPG123_OK && result != MPG123_NEW_FORMAT && mpg.errcode (handle) == MPG123_BAD_OUTFORMAT)
                return false;

            if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                bytes = 0;

            // A short frame (a damaged one) counts as no samples.
            if ((int) bytes < pcmFrameBytes)
                bytes = 0;
        }

        if ((int) index < currentFrame)
            continue;

        currentFrame = (int) index + 1;
        pcmReadIndex = channels * (position + decoderLag - frame.firstSample);
        pcmValidCount = (int32_t) (bytes / sizeof (float));
        pcm = output;
        return pcmValidCount > 0 && pcm != nullptr;
    }

    return false;
}

void FileReadMp3::updateLength (long long fileSize)
{
    if (frameMap.empty() || info.samplesPerFrame <= 0)
        return;

    const auto firstOffset = (long long) frameMap.front().offset;
    bool allEqual = true;

    for (auto& frame : frameMap)
        allEqual = allEqual && frame.getByteSize() == frameMap.front().getByteSize();

    double frameBytes = frameMap.front().getByteSize();

    if (info.sampleRate % 11025 == 0 && ! allEqual)
        frameBytes = (double) info.bitRate * info.samplesPerFrame / 8.0 / info.sampleRate;

    auto audioBytes = fileSize - firstOffset;

    if (inputStream != nullptr && fileSize >= 128)
    {
        char tag[3] = {};
        inputStream->setPosition (fileSize - 128);

        if (inputStream->read (tag, 3) == 3 && memcmp (tag, "TAG", 3) == 0)
            audioBytes -= 128;
    }

    // Estimated in decoded frames, then counted from the first sample of the audio.
    if (frameBytes > 0.0 && audioBytes > 0)
        length = (int) juce::jmax ((juce::int64) 0, (juce::int64) juce::jmin ((double) std::numeric_limits<int>::max(), info.samplesPerFrame * (double) audioBytes / frameBytes) - leadingFrames);
}

bool FileReadMp3::updateMap()
{
    if (inputStream == nullptr)
        return false;

    long long skipped = 0;
    inputStream->setPosition (0);

    if (! info.analyze (frameMap, inputStream, skipped))
        return false;

    trimToAudio();
    resetReadState();
    return true;
}
} // namespace sndxfrm
