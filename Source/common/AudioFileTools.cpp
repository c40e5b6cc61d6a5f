#include "common/AudioFileTools.h"

#include "common/CheckedFileWriter.h"
#include "common/InputFileCheck.h"

#include "common/PositionableAudioSourceImpl.h"
#include "common/ReadAheadResamplingAudioSource.h"
#include "common/SndxAudioReaderFactorySingleton.h"
#include "common/SndxReaderAudioSource.h"
#include "common/ThreadedBlockWriter.h"
#include "common/riff/ChunkReader.h"
#include "common/riff/ChunkWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <typeinfo>

namespace common
{
namespace
{
    constexpr int blockFrames = 8192;
    constexpr int preparedBlockFrames = 8208;
    // Threads hand audio over in runs of several blocks: every hand-over may
    // wake a thread, and on a busy machine wake-ups cost more than the copying.
    constexpr int handOverFrames = 8 * blockFrames;
    constexpr int queuedHandOvers = 3;
    // Trimming copies bytes: blocks large enough to go to the file unbuffered.
    constexpr int trimBlockBytes = 1 << 20;

    std::unique_ptr<sndxfrm::AbstractReader> openReader (const juce::File& file)
    {
        auto* factory = AudioFileToolsImpl::SndxAudioReaderFactorySingleton::getInstance();
        return std::unique_ptr<sndxfrm::AbstractReader> (factory->createReaderFor (file.getFullPathName(), true));
    }

    juce::String readableTypeName (const sndxfrm::AbstractReader& reader)
    {
        const juce::String raw (typeid (reader).name());
        // Turn the mangled "N7sndxfrm11FileReadWavE" form into "sndxfrm::FileReadWav".
        juce::StringArray parts;
        auto text = raw.getCharPointer();

        if (*text == 'N')
            ++text;

        while (! text.isEmpty() && juce::CharacterFunctions::isDigit (*text))
        {
            const auto len = (int) juce::CharacterFunctions::getIntValue<int> (text);

            while (juce::CharacterFunctions::isDigit (*text))
                ++text;

            juce::String part;

            for (int i = 0; i < len && ! text.isEmpty(); ++i)
                part += *text++;

            parts.add (part);
        }

        return parts.isEmpty() ? raw : parts.joinIntoString ("::");
    }

    /** Raised inside createTrimmedWav and turned into the result's message. */
    struct TrimError
    {
        const char* message;
    };

    void check (bool condition, const char* message)
    {
        if (! condition)
            throw TrimError{ message };
    }
} // namespace

//==============================================================================
AudioFileTools::OpaqueReader::OpaqueReader (std::unique_ptr<sndxfrm::AbstractReader> r)
    : reader (std::move (r))
{
}

AudioFileTools::OpaqueReader::~OpaqueReader() = default;

//==============================================================================
bool AudioFileTools::hasKnownAudioExtension (const juce::File& file)
{
    auto* factory = AudioFileToolsImpl::SndxAudioReaderFactorySingleton::getInstance();
    return std::unique_ptr<sndxfrm::AbstractReader> (factory->createReaderFor (file.getFullPathName(), false)) != nullptr;
}

std::unique_ptr<AudioFileTools::OpaqueReader> AudioFileTools::tryToOpenFile (const juce::File& file, SourceProfile* profile)
{
    // Only regular files: opening a FIFO would block for ever.
    if (InputFileCheck::check (file) != InputFileCheck::Problem::none)
        return {};

    auto reader = openReader (file);

    if (reader == nullptr)
        return {};

    if (profile != nullptr)
    {
        profile->sampleRate = (double) reader->getSampleRate();
        profile->channels = reader->getChannelNum();
        profile->bitsPerSample = reader->getBitSize();
        profile->bitRate = reader->getBitRate();
        profile->length = reader->getLength();
        profile->readerType = readableTypeName (*reader);
    }

    return std::make_unique<OpaqueReader> (std::move (reader));
}

//==============================================================================
juce::Result AudioFileTools::convertTo2chWav (OpaqueReader* opaque, const juce::File& destination, double targetRate, int bits, OutputProfile* profile)
{
    auto* reader = opaque != nullptr ? opaque->get() : nullptr;

    if (reader == nullptr || ! (targetRate > 0.0) || bits < 1)
        return juce::Result::fail ("invalid parameters");

    if (reader->getSampleRate() < 1)
        return juce::Result::fail ("invalid samplerate");

    if (reader->getLength() < 1)
        return juce::Result::fail ("length is zero");

    // Written beside the destination and renamed over it once complete and
    // on the disk: a full disk or a killed program never leaves a cut-off WAV
    // under a name the data set may use.
    CheckedFileWriter file (destination);

    if (! file.openedOk())
        return juce::Result::fail ("creating writer");

    auto stream = file.createForwardingStream();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), targetRate, 2, bits, juce::StringPairArray (false), 0));

    if (writer == nullptr)
        return juce::Result::fail ("creating writer");

    stream.release(); // the writer owns it now

    AudioFileToolsImpl::SndxReaderAudioSource readerSource (reader);
    const auto ratio = (double) reader->getSampleRate() / targetRate;

    // Decoding, resampling and writing run at the same time, handing blocks
    // over through small bounded queues: the audio and the bytes are exactly
    // those of doing it all in turn on one thread.
    std::unique_ptr<juce::AudioSource> resampler;
    juce::AudioSource* source = &readerSource;

    if (std::abs ((float) ratio - 1.0f) > std::numeric_limits<float>::epsilon())
    {
        resampler = std::make_unique<AudioFileToolsImpl::ReadAheadResamplingAudioSource> (readerSource, 2, (double) reader->getSampleRate(), handOverFrames, queuedHandOvers);
        source = resampler.get();
    }

    const auto outputLength = (juce::int64) ((double) reader->getLength() / ratio + 0.5);

    source->prepareToPlay (preparedBlockFrames, targetRate);
    AudioFileToolsImpl::ThreadedBlockWriter blockWriter (std::move (writer), handOverFrames, queuedHandOvers);
    bool ok = true;

    for (juce::int64 written = 0; written < outputLength;)
    {
        auto* block = blockWriter.getBlockToFill();

        if (block == nullptr)
        {
            ok = false;
            break;
        }

        block->numFrames = (int) juce::jmin ((juce::int64) handOverFrames, outputLength - written);

        // Both sources work through a hand-over in pieces of their prepared size.
        source->getNextAudioBlock (juce::AudioSourceChannelInfo (&block->buffer, 0, block->numFrames));

        blockWriter.write (block);
        written += block->numFrames;
    }

    source->releaseResources();
    ok = blockWriter.finish() && ok;

    // The writer completes the header as it goes; then every byte must be on
    // the disk before the file takes its name.
    const auto sampleBytes = outputLength * 2 * ((bits + 7) / 8);

    if (! ok || file.getStatus().failed() || file.getWrittenLength() < sampleBytes || file.commit().failed())
        return juce::Result::fail ("write error");

    if (profile != nullptr)
    {
        profile->sampleRate = targetRate;
        profile->channels = 2;
        profile->bitsPerSample = bits;
        profile->length = outputLength;
    }

    return juce::Result::ok();
}

//==============================================================================
juce::Result AudioFileTools::createTrimmedWav (const juce::File& sourceFile, const juce::Range<long long>& range, const juce::File& destination)
{
    using riff::ChunkInfo;

    std::unique_ptr<riff::ChunkReader> reader;
    std::unique_ptr<CheckedFileWriter> file;
    std::unique_ptr<riff::ChunkWriter> writer;
    auto result = juce::Result::ok();

    try
    {
        check (range.getStart() >= 0 && range.getStart() < range.getEnd(), "parameter");

        auto input = std::make_unique<juce::FileInputStream> (sourceFile);
        check (input->openedOk(), "read");
        reader = std::make_unique<riff::ChunkReader> (std::move (input));
        auto* in = reader->getStream();

        ChunkInfo riffChunk;
        check (reader->descend (&riffChunk), "read");
        check (riffChunk.id == ChunkInfo::makeId ("RIFF") && riffChunk.formType == ChunkInfo::makeId ("WAVE"), "format");

        // A header claiming more than the file holds is limited to the file.
        const auto riffEnd = juce::jmin (riffChunk.getEnd(), in->getTotalLength());
        bool haveFormat = false;
        bool haveData = false;
        juce::int64 frameSize = 0;
        juce::HeapBlock<char> copyBuffer;

        while (in->getPosition() + 8 <= riffEnd)
        {
            ChunkInfo chunk;
            check (reader->descend (&chunk), "read");

            if (chunk.id == ChunkInfo::makeId ("fmt "))
            {
                check (! haveFormat && chunk.size >= 16, "format");
                // A real format body is tiny; a huge claim is not a WAV of ours.
                check (chunk.size <= 65536 && chunk.getEnd() <= in->getTotalLength(), "read");

                juce::HeapBlock<juce::uint8> body ((size_t) chunk.size, true);
                check (in->read (body.get(), (int) chunk.size) == (int) chunk.size, "read");

                auto tag = (juce::uint32) juce::ByteOrder::littleEndianShort (body.get());

                if (tag == 0xfffe)
                {
                    // The sub-format GUID starts with the plain format tag as a
                    // little-endian 32-bit value.
                    check (chunk.size > 39, "format");
                    tag = juce::ByteOrder::littleEndianInt (body.get() + 24);
                }

                check (tag == 1 || tag == 3, "unsupported");
                frameSize = juce::ByteOrder::littleEndianShort (body.get() + 12);
                check (frameSize != 0, "format");
                haveFormat = true;

                // Written beside the destination and renamed over it once
                // complete, so the drive never holds a cut-off sample.
                file = std::make_unique<CheckedFileWriter> (destination);
                check (file->openedOk(), "write");
                writer = std::make_unique<riff::ChunkWriter> (file->createForwardingStream());

                check (writer->createChunk (ChunkInfo::makeId ("RIFF"), ChunkInfo::makeId ("WAVE")), "write");
                check (writer->createChunk (ChunkInfo::makeId ("fmt ")), "write");
                check (writer->write (body.get(), chunk.size), "write");
                check (writer->ascend(), "write");
            }
            else if (chunk.id == ChunkInfo::makeId ("data") && ! haveData)
            {
                // Only the first "data" chunk is audio; copying a second one
                // would play the range twice on the device.
                check (haveFormat, "format");
                check ((juce::int64) (chunk.size / (juce::uint32) frameSize) >= range.getEnd(), "parameter");
                check (in->setPosition (chunk.getDataStart() + range.getStart() * frameSize), "read");
                check (writer->createChunk (ChunkInfo::makeId ("data")), "write");

                const auto framesPerBlock = juce::jmax ((juce::int64) 1, trimBlockBytes / frameSize);
                copyBuffer.malloc ((size_t) (framesPerBlock * frameSize));

                for (auto frame = range.getStart(); frame < range.getEnd();)
                {
                    const auto n = juce::jmin (framesPerBlock, range.getEnd() - frame);
                    const auto bytes = (int) (n * frameSize);
                    check (in->read (copyBuffer.get(), bytes) == bytes, "read");
                    check (writer->write (copyBuffer.get(), (size_t) bytes), "write");
                    frame += n;
                }

                check (writer->ascend(), "write");
                haveData = true;
            }

            check (reader->ascend(), "read");
        }

        // Without audio there is no device file, and that is no success.
        check (haveFormat && haveData, "format");
        check (writer->ascend(), "write");

        check (reader->ascend(), "read");
    }
    catch (const TrimError& error)
    {
        result = juce::Result::fail (error.message);
    }

    reader.reset();

    if (writer != nullptr && ! writer->close() && result.wasOk())
        result = juce::Result::fail ("write");

    writer.reset();

    if (result.wasOk() && (file == nullptr || file->commit().failed()))
        result = juce::Result::fail ("write");

    // A failed trim leaves no file of that name at all (the temporary one is
    // gone with its writer).
    if (result.failed())
        destination.deleteFile();

    return result;
}

//==============================================================================
PositionableAudioSource* AudioFileTools::createPositionableAudioSource (const juce::File& file)
{
    auto reader = openReader (file);

    if (reader == nullptr)
        return nullptr;

    return new PositionableAudioSourceImpl (std::move (reader));
}
} // namespace common
