/*
 * Enciphers text with a BlowFish cipher keyed by a string, either as one whole file or as a log of
 * length-prefixed records. Each record on disk is a 4-byte little-endian length followed by that
 * many enciphered bytes. appendRecord adds records, readRecords reads them back up to the first
 * damaged one, and dropOldestRecords trims from the front. Whole files and trimmed logs are
 * written through CheckedFileWriter, so a failed write leaves the previous file in place.
 */
#include "common/CryptoFile.h"

#include "common/AppInfo.h"
#include "common/CheckedFileWriter.h"

#include <vector>

namespace common
{
JUCE_IMPLEMENT_SINGLETON (CryptoFile)

CryptoFile::CryptoFile()
    : CryptoFile (AppInfo::usageLogFileKey)
{
}

CryptoFile::CryptoFile (const juce::String& key)
    : cipher (key.toRawUTF8(), (int) key.getNumBytesAsUTF8())
{
}

CryptoFile::~CryptoFile()
{
    // Clears the singleton's pointer, so that deleting the instance directly leaves no dangling
    // instance behind.
    clearSingletonInstance();
}

juce::MemoryBlock CryptoFile::encipher (const juce::MemoryBlock& plain) const
{
    auto data = plain;
    cipher.encrypt (data);
    return data;
}

bool CryptoFile::decipher (juce::MemoryBlock& data) const
{
    return decipher (cipher, data);
}

bool CryptoFile::decipher (const juce::BlowFish& cipher, juce::MemoryBlock& data)
{
    // The cipher works in 8-byte blocks and encrypt pads its input, so a valid ciphertext is never
    // empty and is always a multiple of 8. decrypt returns a negative size when the padding does
    // not check out, for example when the key is wrong.
    if (data.isEmpty() || data.getSize() % 8 != 0)
        return false;

    const auto size = cipher.decrypt (data.getData(), data.getSize());
    if (size < 0)
        return false;

    data.setSize ((size_t) size);
    return true;
}

juce::Result CryptoFile::writeText (const juce::File& file, const juce::String& text) const
{
    const auto data = encipher (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    return CheckedFileWriter::writeFile (file, data.getData(), data.getSize());
}

bool CryptoFile::readText (const juce::File& file, juce::String& text) const
{
    // Files larger than one record's limit are refused before anything is loaded into memory.
    if (! file.existsAsFile() || file.getSize() > maxRecordBytes)
        return false;

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || ! decipher (data))
        return false;

    text = data.toString();
    return true;
}

juce::Result CryptoFile::appendRecord (const juce::File& file, const juce::String& text) const
{
    const auto data = encipher (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    juce::FileOutputStream out (file);

    if (out.failedToOpen())
        return out.getStatus();

    const auto start = out.getPosition();
    // writeInt stores the length little-endian, which is the byte order dropOldestRecords parses
    // with littleEndianInt.
    const bool written = out.writeInt ((int) data.getSize()) && out.write (data.getData(), data.getSize());
    out.flush();

    if (written && out.getStatus().wasOk())
        return juce::Result::ok();

    // Half a record would hide every record appended after it.
    out.setPosition (start);
    out.truncate();
    return juce::Result::fail ("could not append to " + file.getFullPathName());
}

juce::StringArray CryptoFile::readRecords (const juce::File& file, juce::int64& consumedBytes) const
{
    juce::StringArray records;
    consumedBytes = 0;
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return records;

    while (in.getNumBytesRemaining() >= 4)
    {
        const auto count = in.readInt();
        // Reading stops at the first bad length or undecipherable record. consumedBytes then ends
        // at the last good record.
        if (count <= 0 || count > maxRecordBytes || in.getNumBytesRemaining() < count)
            break;

        juce::MemoryBlock data;
        if (in.readIntoMemoryBlock (data, count) != (size_t) count || ! decipher (data))
            break;

        records.add (data.toString());
        consumedBytes = in.getPosition();
    }

    return records;
}

juce::Result CryptoFile::dropOldestRecords (const juce::File& file, juce::int64 maxBytes) const
{
    juce::MemoryBlock whole;
    if (! file.loadFileAsData (whole))
        return juce::Result::fail ("could not read " + file.getFullPathName());

    // Where each whole record starts; a damaged tail hides everything after
    // it from every reader, so it goes with the oldest records.
    std::vector<size_t> starts;
    const auto size = whole.getSize();
    size_t end = 0;

    while (end + 4 <= size)
    {
        const auto count = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (whole.getData()) + end);
        if (count <= 0 || count > maxRecordBytes || (size_t) count > size - end - 4)
            break;

        starts.push_back (end);
        end += 4 + (size_t) count;
    }

    // Keeps the oldest start whose suffix fits. For records of 100, 200 and 300 bytes with
    // maxBytes 550, starts are 0, 100 and 300 and end is 600. The suffix from 0 is 600 bytes, too
    // big, so keepFrom is 100 and 500 bytes are kept. If no suffix fits, keepFrom stays at end and
    // the file becomes empty.
    size_t keepFrom = end;
    for (const auto start : starts)
        if ((juce::int64) (end - start) <= maxBytes)
        {
            keepFrom = start;
            break;
        }

    // Every record fits and there is no damaged tail, so the file is left untouched.
    if (keepFrom == 0 && end == size)
        return juce::Result::ok();

    return CheckedFileWriter::writeFile (file, static_cast<const char*> (whole.getData()) + keepFrom, end - keepFrom);
}
} // namespace common
