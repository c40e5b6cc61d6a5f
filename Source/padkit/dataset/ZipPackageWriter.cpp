#include "padkit/dataset/ZipPackageWriter.h"

#include <libdeflate.h>
#include <zlib.h>

#include <deque>

namespace padkit::dataset
{
namespace
{
    constexpr juce::int64 zip32Limit = 0xffffffffLL;
    constexpr int zip16Limit = 0xffff;

    // An entry this large gets room for 64-bit sizes in its local header: its
    // compressed size may come out a little larger than the file itself.
    constexpr juce::int64 zip64EntryThreshold = 0xff000000LL;

    constexpr size_t dictionarySize = 32768;

    constexpr juce::uint16 versionNeeded = 20;
    constexpr juce::uint16 versionNeededZip64 = 45;
    constexpr juce::uint16 madeByUnix = 3 << 8; // so the permissions below are read
    constexpr juce::uint16 utf8NameFlag = 1 << 11;
    constexpr juce::uint32 regularFileAttributes = 0100644u << 16;
    constexpr juce::uint16 zip64ExtraId = 1;

    juce::uint32 dosTime (juce::Time t)
    {
        if (t.getYear() < 1980)
            t = juce::Time (1980, 0, 1, 0, 0);

        const auto time = (juce::uint32) ((t.getSeconds() / 2) | (t.getMinutes() << 5) | (t.getHours() << 11));
        const auto date = (juce::uint32) (t.getDayOfMonth() | ((t.getMonth() + 1) << 5) | ((t.getYear() - 1980) << 9));
        return time | (date << 16);
    }

    juce::uint32 clamp32 (juce::int64 value) { return value >= zip32Limit ? 0xffffffffu : (juce::uint32) value; }

    //==============================================================================
    /** One piece of one entry, deflated on a worker thread. A piece that is a
        whole entry goes through libdeflate in one call; the pieces of a larger
        entry are deflated by zlib primed with the previous piece's last 32 KB
        and end on a byte boundary (sync flush), so that in order they form
        one deflate stream, the way pigz does it. */
    class DeflatePiece : public juce::ThreadPoolJob
    {
    public:
        /** Room for the rest of the stream as far as its length is known, and
            one byte more to notice a file that grows; at most a piece. */
        DeflatePiece (size_t entryIndex, int compressionLevel, juce::InputStream& in)
            : juce::ThreadPoolJob ("deflate piece")
            , entry (entryIndex)
            , level (compressionLevel)
            , capacity (capacityFor (in))
            , input (capacity)
        {
        }

        /** Fills the piece from the stream; false when the stream failed. */
        bool read (juce::InputStream& in)
        {
            while (inputSize < capacity)
            {
                const auto n = in.read (input.get() + inputSize, (int) (capacity - inputSize));

                if (n < 0)
                    return false;

                if (n == 0)
                    break;

                inputSize += (size_t) n;
            }

            return true;
        }

        /** Primes this piece with the end of the entry's previous one. */
        void continueFrom (const DeflatePiece& previous)
        {
            first = false;
            const auto n = juce::jmin (dictionarySize, previous.inputSize);
            dictionary.replaceAll (previous.input.get() + previous.inputSize - n, n);
        }

        JobStatus runJob() override
        {
            crc = (juce::uint32) libdeflate_crc32 (0, input.get(), inputSize);
            ok = level <= 0 ? store() : (first && last ? deflateWhole() : deflatePiece());
            done.signal();
            return jobHasFinished;
        }

        bool isFull() const noexcept { return inputSize == capacity; }

        const size_t entry;
        bool first = true, last = false;
        size_t inputSize = 0;

        // Set by the worker, read by the writer after done.
        juce::WaitableEvent done;
        bool ok = false;
        juce::uint32 crc = 0;
        juce::MemoryBlock output;
        size_t outputSize = 0;

    private:
        bool store()
        {
            output.replaceAll (input.get(), inputSize);
            outputSize = inputSize;
            return true;
        }

        static size_t capacityFor (juce::InputStream& in)
        {
            const auto remaining = in.getTotalLength() - in.getPosition();
            return remaining < 0 ? ZipPackageWriter::pieceSize : (size_t) juce::jmin ((juce::int64) ZipPackageWriter::pieceSize, remaining + 1);
        }

        bool deflateWhole()
        {
            // One compressor per worker thread, made once: small entries are many.
            using Compressor = std::unique_ptr<libdeflate_compressor, decltype (&libdeflate_free_compressor)>;
            thread_local Compressor compressor (nullptr, &libdeflate_free_compressor);
            thread_local int compressorLevel = -1;

            if (compressor == nullptr || compressorLevel != level)
            {
                compressor.reset (libdeflate_alloc_compressor (level));
                compressorLevel = level;
            }

            if (compressor == nullptr)
                return false;

            output.setSize (libdeflate_deflate_compress_bound (compressor.get(), inputSize));
            outputSize = libdeflate_deflate_compress (compressor.get(), input.get(), inputSize, output.getData(), output.getSize());
            return outputSize > 0;
        }

        bool deflatePiece()
        {
            z_stream z{};

            if (deflateInit2 (&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                return false;

            auto result = dictionary.isEmpty()
                          || deflateSetDictionary (&z, static_cast<const Bytef*> (dictionary.getData()), (uInt) dictionary.getSize()) == Z_OK;

            // Room for the worst case plus the flush marker; grown if ever short.
            output.setSize (deflateBound (&z, (uLong) inputSize) + 64);
            z.next_in = reinterpret_cast<Bytef*> (input.get());
            z.avail_in = (uInt) inputSize;
            const auto flush = last ? Z_FINISH : Z_SYNC_FLUSH;

            while (result)
            {
                z.next_out = static_cast<Bytef*> (output.getData()) + z.total_out;
                z.avail_out = (uInt) (output.getSize() - z.total_out);

                const auto status = deflate (&z, flush);

                if (status == Z_STREAM_ERROR)
                    result = false;
                else if (last ? status == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0))
                    break;
                else
                    output.setSize (output.getSize() * 2);
            }

            outputSize = (size_t) z.total_out;
            deflateEnd (&z);
            return result;
        }

        const int level;
        const size_t capacity;
        juce::HeapBlock<char> input;
        juce::MemoryBlock dictionary;
    };

    //==============================================================================
    struct WrittenEntry
    {
        juce::String storedPath;
        juce::uint32 time = 0;
        juce::uint32 crc = 0;
        juce::int64 compressedSize = 0, uncompressedSize = 0, headerOffset = 0;
        juce::uint16 method = 0;
        bool zip64Local = false;

        bool needsZip64() const noexcept
        {
            return compressedSize >= zip32Limit || uncompressedSize >= zip32Limit || headerOffset >= zip32Limit;
        }
    };

    /** Puts the deflated pieces out in order, entry headers around them. */
    class PackageOutput
    {
    public:
        PackageOutput (juce::OutputStream& o, std::vector<WrittenEntry>& e)
            : out (o)
            , entries (e)
            , start (o.getPosition())
        {
        }

        bool write (const DeflatePiece& piece)
        {
            auto& entry = entries[piece.entry];

            if (piece.first && ! writeLocalHeader (entry))
                return false;

            // A stored empty entry has no bytes (and no buffer) at all.
            if (piece.outputSize > 0 && ! out.write (piece.output.getData(), piece.outputSize))
                return false;

            entry.crc = (juce::uint32) crc32_combine (entry.crc, piece.crc, (z_off_t) piece.inputSize);
            entry.compressedSize += (juce::int64) piece.outputSize;
            entry.uncompressedSize += (juce::int64) piece.inputSize;

            return ! piece.last || patchLocalHeader (entry);
        }

        bool writeDirectory()
        {
            const auto directoryStart = position();

            for (const auto& entry : entries)
                if (! writeCentralHeader (entry))
                    return false;

            const auto directoryEnd = position();
            const auto directorySize = directoryEnd - directoryStart;
            const auto count = (juce::int64) entries.size();
            const auto zip64 = count >= zip16Limit || directoryStart >= zip32Limit || directorySize >= zip32Limit;

            if (zip64
                && ! (out.writeInt (0x06064b50) // zip64 end of central directory record
                      && out.writeInt64 (44)
                      && out.writeShort ((short) (madeByUnix | versionNeededZip64))
                      && out.writeShort ((short) versionNeededZip64)
                      && out.writeInt (0)
                      && out.writeInt (0)
                      && out.writeInt64 (count)
                      && out.writeInt64 (count)
                      && out.writeInt64 (directorySize)
                      && out.writeInt64 (directoryStart)
                      && out.writeInt (0x07064b50) // its locator
                      && out.writeInt (0)
                      && out.writeInt64 (directoryEnd)
                      && out.writeInt (1)))
                return false;

            const auto count16 = (short) juce::jmin (count, (juce::int64) zip16Limit);

            return out.writeInt (0x06054b50)
                   && out.writeShort (0)
                   && out.writeShort (0)
                   && out.writeShort (count16)
                   && out.writeShort (count16)
                   && out.writeInt ((int) clamp32 (directorySize))
                   && out.writeInt ((int) clamp32 (directoryStart))
                   && out.writeShort (0);
        }

    private:
        juce::int64 position() { return out.getPosition() - start; }

        static size_t nameLength (const WrittenEntry& entry) { return strlen (entry.storedPath.toRawUTF8()); }

        bool writeLocalHeader (WrittenEntry& entry)
        {
            entry.headerOffset = position();
            const int size = entry.zip64Local ? -1 : 0; // 0xffffffff: see the extra field

            return out.writeInt (0x04034b50)
                   && out.writeShort ((short) (entry.zip64Local ? versionNeededZip64 : versionNeeded))
                   && out.writeShort ((short) utf8NameFlag)
                   && out.writeShort ((short) entry.method)
                   && out.writeInt ((int) entry.time)
                   && out.writeInt (0) // checksum and sizes are patched in at the end
                   && out.writeInt (size)
                   && out.writeInt (size)
                   && out.writeShort ((short) nameLength (entry))
                   && out.writeShort ((short) (entry.zip64Local ? 20 : 0))
                   && out.write (entry.storedPath.toRawUTF8(), nameLength (entry))
                   && (! entry.zip64Local
                       || (out.writeShort ((short) zip64ExtraId) && out.writeShort (16) && out.writeInt64 (0) && out.writeInt64 (0)));
        }

        bool patchLocalHeader (const WrittenEntry& entry)
        {
            // An entry that grew past 4 GB while it was read has no room for its sizes.
            if (! entry.zip64Local && (entry.compressedSize >= zip32Limit || entry.uncompressedSize >= zip32Limit))
                return false;

            const auto end = out.getPosition();
            const auto header = start + entry.headerOffset;

            if (! (out.setPosition (header + 14) && out.writeInt ((int) entry.crc)))
                return false;

            if (entry.zip64Local)
            {
                if (! (out.setPosition (header + 30 + (juce::int64) nameLength (entry) + 4)
                       && out.writeInt64 (entry.uncompressedSize)
                       && out.writeInt64 (entry.compressedSize)))
                    return false;
            }
            else if (! (out.writeInt ((int) entry.compressedSize) && out.writeInt ((int) entry.uncompressedSize)))
            {
                return false;
            }

            return out.setPosition (end);
        }

        bool writeCentralHeader (const WrittenEntry& entry)
        {
            // Only the fields that overflow go into the extra field, in this order.
            juce::MemoryOutputStream extra;

            if (entry.uncompressedSize >= zip32Limit)
                extra.writeInt64 (entry.uncompressedSize);
            if (entry.compressedSize >= zip32Limit)
                extra.writeInt64 (entry.compressedSize);
            if (entry.headerOffset >= zip32Limit)
                extra.writeInt64 (entry.headerOffset);

            const auto extraSize = extra.getDataSize() > 0 ? extra.getDataSize() + 4 : 0;
            const auto needed = entry.needsZip64() ? versionNeededZip64 : versionNeeded;

            return out.writeInt (0x02014b50)
                   && out.writeShort ((short) (madeByUnix | needed))
                   && out.writeShort ((short) needed)
                   && out.writeShort ((short) utf8NameFlag)
                   && out.writeShort ((short) entry.method)
                   && out.writeInt ((int) entry.time)
                   && out.writeInt ((int) entry.crc)
                   && out.writeInt ((int) clamp32 (entry.compressedSize))
                   && out.writeInt ((int) clamp32 (entry.uncompressedSize))
                   && out.writeShort ((short) nameLength (entry))
                   && out.writeShort ((short) extraSize)
                   && out.writeShort (0) // comment length
                   && out.writeShort (0) // disk number
                   && out.writeShort (0) // internal attributes
                   && out.writeInt ((int) regularFileAttributes)
                   && out.writeInt ((int) clamp32 (entry.headerOffset))
                   && out.write (entry.storedPath.toRawUTF8(), nameLength (entry))
                   && (extraSize == 0
                       || (out.writeShort ((short) zip64ExtraId)
                           && out.writeShort ((short) extra.getDataSize())
                           && out.write (extra.getData(), extra.getDataSize())));
        }

        juce::OutputStream& out;
        std::vector<WrittenEntry>& entries;
        const juce::int64 start;
    };
} // namespace

void ZipPackageWriter::addFile (const juce::File& file, const juce::String& storedPath)
{
    items.push_back ({ file, {}, false, storedPath, file.getLastModificationTime() });
}

void ZipPackageWriter::addEntry (const juce::MemoryBlock& data, const juce::String& storedPath, juce::Time time)
{
    items.push_back ({ {}, data, true, storedPath, time });
}

juce::Result ZipPackageWriter::writeToStream (juce::OutputStream& out, int compressionLevel, int numThreads) const
{
    const auto threads = numThreads > 0 ? numThreads : juce::jmax (1, juce::SystemStats::getNumCpus());

    // Enough pieces ahead to keep every worker busy while one is written;
    // this bounds the memory whatever the sizes.
    const auto maxInFlight = (size_t) juce::jlimit (2, 16, 2 * threads);

    std::vector<WrittenEntry> written (items.size());
    PackageOutput output (out, written);

    // Declared before the pool, which therefore goes first and waits for
    // the pieces its workers are deflating when an exception leaves.
    std::deque<std::unique_ptr<DeflatePiece>> inFlight;
    juce::ThreadPool pool (threads);

    const auto writeOldest = [&]
    {
        const auto piece = std::move (inFlight.front());
        inFlight.pop_front();
        piece->done.wait();

        // The pool lets go of a job only after it has returned.
        pool.waitForJobToFinish (piece.get(), -1);
        return piece->ok && output.write (*piece);
    };

    const auto submit = [&] (std::unique_ptr<DeflatePiece> piece)
    {
        while (inFlight.size() >= maxInFlight)
            if (! writeOldest())
                return false;

        pool.addJob (piece.get(), false);
        inFlight.push_back (std::move (piece));
        return true;
    };

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        std::unique_ptr<juce::InputStream> in;

        if (item.fromMemory)
            in = std::make_unique<juce::MemoryInputStream> (item.data, false);
        else if (auto fileStream = std::make_unique<juce::FileInputStream> (item.file); fileStream->openedOk())
            in = std::move (fileStream);
        else
            return juce::Result::fail ("cannot read " + item.file.getFullPathName());

        auto& entry = written[i];
        entry.storedPath = item.storedPath;
        entry.time = dosTime (item.time);
        entry.method = (juce::uint16) (compressionLevel > 0 ? 8 : 0);
        entry.zip64Local = in->getTotalLength() >= zip64EntryThreshold;

        // One piece is read ahead: only an empty next one says which is last.
        auto current = std::make_unique<DeflatePiece> (i, compressionLevel, *in);

        if (! current->read (*in))
            return juce::Result::fail ("cannot read " + item.file.getFullPathName());

        for (;;)
        {
            // A piece that is not full ended the stream.
            std::unique_ptr<DeflatePiece> next;

            if (current->isFull())
            {
                next = std::make_unique<DeflatePiece> (i, compressionLevel, *in);

                if (! next->read (*in))
                    return juce::Result::fail ("cannot read " + item.file.getFullPathName());

                if (next->inputSize == 0)
                    next.reset();
            }

            current->last = next == nullptr;

            if (next != nullptr)
                next->continueFrom (*current);

            if (! submit (std::move (current)))
                return juce::Result::fail ("write error");

            if (next == nullptr)
                break;

            current = std::move (next);
        }
    }

    while (! inFlight.empty())
        if (! writeOldest())
            return juce::Result::fail ("write error");

    if (! output.writeDirectory())
        return juce::Result::fail ("write error");

    return juce::Result::ok();
}
} // namespace padkit::dataset
