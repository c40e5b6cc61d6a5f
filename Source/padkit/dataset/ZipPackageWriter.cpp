#include "padkit/dataset/ZipPackageWriter.h"

#include <zlib.h>

namespace padkit::dataset
{
namespace
{
    constexpr juce::int64 zip32Limit = 0xffffffffLL;
    constexpr size_t blockSize = 256 * 1024;

    constexpr juce::uint16 versionNeeded = 20;
    constexpr juce::uint16 versionMadeBy = (3 << 8) | 20; // Unix, so the permissions below are read
    constexpr juce::uint16 utf8NameFlag = 1 << 11;
    constexpr juce::uint32 regularFileAttributes = 0100644u << 16;

    juce::uint32 dosTime (juce::Time t)
    {
        if (t.getYear() < 1980)
            t = juce::Time (1980, 0, 1, 0, 0);

        const auto time = (juce::uint32) ((t.getSeconds() / 2) | (t.getMinutes() << 5) | (t.getHours() << 11));
        const auto date = (juce::uint32) (t.getDayOfMonth() | ((t.getMonth() + 1) << 5) | ((t.getYear() - 1980) << 9));
        return time | (date << 16);
    }

    // Releases the deflater however the entry ends (a cancelled write throws).
    struct Deflater
    {
        explicit Deflater (int level)
        {
            ok = deflateInit2 (&stream, level, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) == Z_OK;
        }

        ~Deflater()
        {
            if (ok)
                deflateEnd (&stream);
        }

        z_stream stream{};
        bool ok = false;
    };

    bool writeHeaderFields (juce::OutputStream& out, juce::uint16 method, juce::uint32 time, juce::uint32 crc, juce::int64 compressed, juce::int64 uncompressed, size_t nameLength)
    {
        return out.writeShort ((short) versionNeeded)
               && out.writeShort ((short) utf8NameFlag)
               && out.writeShort ((short) method)
               && out.writeInt ((int) time)
               && out.writeInt ((int) crc)
               && out.writeInt ((int) (juce::uint32) compressed)
               && out.writeInt ((int) (juce::uint32) uncompressed)
               && out.writeShort ((short) nameLength)
               && out.writeShort (0); // extra field length
    }

    // Streams the bytes of one entry through the checksum and the deflater.
    class EntrySink
    {
    public:
        EntrySink (juce::OutputStream& o, int level)
            : out (o)
            , deflater (level)
            , store (level <= 0)
        {
        }

        bool isReady() const noexcept { return store || deflater.ok; }

        bool add (const void* data, size_t size)
        {
            crc = (juce::uint32) crc32 (crc, static_cast<const Bytef*> (data), (uInt) size);
            uncompressed += (juce::int64) size;

            if (store)
                return writeOut (data, size);

            deflater.stream.next_in = static_cast<Bytef*> (const_cast<void*> (data));
            deflater.stream.avail_in = (uInt) size;
            return pump (Z_NO_FLUSH);
        }

        bool finish() { return store || pump (Z_FINISH); }

        juce::uint32 crc = 0;
        juce::int64 uncompressed = 0, compressed = 0;

    private:
        bool writeOut (const void* data, size_t size)
        {
            compressed += (juce::int64) size;
            return out.write (data, size);
        }

        bool pump (int flush)
        {
            auto& z = deflater.stream;

            for (;;)
            {
                z.next_out = buffer;
                z.avail_out = (uInt) sizeof (buffer);

                const auto status = deflate (&z, flush);

                if (status == Z_STREAM_ERROR)
                    return false;

                const auto produced = sizeof (buffer) - z.avail_out;

                if (produced > 0 && ! writeOut (buffer, produced))
                    return false;

                if (flush == Z_FINISH ? status == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0))
                    return true;
            }
        }

        juce::OutputStream& out;
        Deflater deflater;
        const bool store;
        Bytef buffer[blockSize];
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

juce::Result ZipPackageWriter::writeEntry (juce::OutputStream& out, juce::int64 start, const Item& item, int level, WrittenEntry& written)
{
    std::unique_ptr<juce::InputStream> in;

    if (item.fromMemory)
        in = std::make_unique<juce::MemoryInputStream> (item.data, false);
    else if (auto fileStream = std::make_unique<juce::FileInputStream> (item.file); fileStream->openedOk())
        in = std::move (fileStream);
    else
        return juce::Result::fail ("cannot read " + item.file.getFullPathName());

    const auto nameLength = strlen (item.storedPath.toRawUTF8());
    const auto method = (juce::uint16) (level > 0 ? 8 : 0);
    const auto time = dosTime (item.time);

    written.storedPath = item.storedPath;
    written.time = item.time;
    written.method = method;
    written.headerOffset = out.getPosition() - start;

    if (written.headerOffset >= zip32Limit)
        return juce::Result::fail ("the package would be larger than 4 GB");

    if (! (out.writeInt (0x04034b50)
           && writeHeaderFields (out, method, time, 0, 0, 0, nameLength)
           && out.write (item.storedPath.toRawUTF8(), nameLength)))
        return juce::Result::fail ("write error");

    auto sink = std::make_unique<EntrySink> (out, level);

    if (! sink->isReady())
        return juce::Result::fail ("cannot start compressing");

    juce::HeapBlock<char> block (blockSize);

    for (;;)
    {
        const auto numRead = in->read (block, (int) blockSize);

        if (numRead < 0)
            return juce::Result::fail ("cannot read " + item.file.getFullPathName());

        if (numRead == 0)
            break;

        if (! sink->add (block, (size_t) numRead))
            return juce::Result::fail ("write error");
    }

    if (! sink->finish())
        return juce::Result::fail ("write error");

    written.crc = sink->crc;
    written.compressedSize = sink->compressed;
    written.uncompressedSize = sink->uncompressed;

    if (written.compressedSize >= zip32Limit || written.uncompressedSize >= zip32Limit)
        return juce::Result::fail ("an entry would be larger than 4 GB");

    // Patch the checksum and sizes into the local header.
    const auto end = out.getPosition();

    if (! (out.setPosition (start + written.headerOffset + 14)
           && out.writeInt ((int) written.crc)
           && out.writeInt ((int) (juce::uint32) written.compressedSize)
           && out.writeInt ((int) (juce::uint32) written.uncompressedSize)
           && out.setPosition (end)))
        return juce::Result::fail ("write error");

    return juce::Result::ok();
}

juce::Result ZipPackageWriter::writeToStream (juce::OutputStream& out, int compressionLevel) const
{
    if (items.size() >= 0xffff)
        return juce::Result::fail ("too many entries");

    const auto start = out.getPosition();
    std::vector<WrittenEntry> written (items.size());

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto result = writeEntry (out, start, items[i], compressionLevel, written[i]);

        if (result.failed())
            return result;
    }

    const auto directoryStart = out.getPosition() - start;

    for (const auto& entry : written)
    {
        const auto nameLength = strlen (entry.storedPath.toRawUTF8());

        if (! (out.writeInt (0x02014b50)
               && out.writeShort ((short) versionMadeBy)
               && writeHeaderFields (out, (juce::uint16) entry.method, dosTime (entry.time), entry.crc, entry.compressedSize, entry.uncompressedSize, nameLength)
               && out.writeShort (0) // comment length
               && out.writeShort (0) // disk number
               && out.writeShort (0) // internal attributes
               && out.writeInt ((int) regularFileAttributes)
               && out.writeInt ((int) (juce::uint32) entry.headerOffset)
               && out.write (entry.storedPath.toRawUTF8(), nameLength)))
            return juce::Result::fail ("write error");
    }

    const auto directoryEnd = out.getPosition() - start;

    if (directoryEnd >= zip32Limit)
        return juce::Result::fail ("the package would be larger than 4 GB");

    if (! (out.writeInt (0x06054b50)
           && out.writeShort (0)
           && out.writeShort (0)
           && out.writeShort ((short) written.size())
           && out.writeShort ((short) written.size())
           && out.writeInt ((int) (juce::uint32) (directoryEnd - directoryStart))
           && out.writeInt ((int) (juce::uint32) directoryStart)
           && out.writeShort (0)))
        return juce::Result::fail ("write error");

    return juce::Result::ok();
}
} // namespace padkit::dataset
