#pragma once

#include <juce_cryptography/juce_cryptography.h>
#include <juce_events/juce_events.h>

namespace common
{
/** Reads and writes the usage log's enciphered files: Blowfish in ECB mode
    over 8-byte blocks with PKCS #5 padding, under a key of the build
    configuration. The key only keeps the files from being read at a glance;
    it protects nothing.

    Whole files are written through CheckedFileWriter; appended records are
    taken back when any part of them fails, so the file never ends in half
    a record. Message thread, or one thread at a time. */
class CryptoFile : private juce::DeletedAtShutdown
{
public:
    CryptoFile();
    explicit CryptoFile (const juce::String& key);
    ~CryptoFile() override;

    JUCE_DECLARE_SINGLETON (CryptoFile, false)

    juce::MemoryBlock encipher (const juce::MemoryBlock& plain) const;
    /** False when the data is not a whole number of blocks or its padding is wrong. */
    bool decipher (juce::MemoryBlock& data) const;

    /** Deciphers with the given cipher; the one rule for every block we read. */
    static bool decipher (const juce::BlowFish& cipher, juce::MemoryBlock& data);

    /** The whole file as one enciphered block. */
    juce::Result writeText (const juce::File& file, const juce::String& text) const;
    /** The deciphered text; false when the file is missing or does not decipher. */
    bool readText (const juce::File& file, juce::String& text) const;

    /** Appends one record: its 32-bit little-endian length, then its enciphered bytes. */
    juce::Result appendRecord (const juce::File& file, const juce::String& text) const;

    /** The deciphered records from the start of the file up to the first that
        is missing, empty or short; consumedBytes tells how far that was. */
    juce::StringArray readRecords (const juce::File& file, juce::int64& consumedBytes) const;

    /** Keeps the newest whole records that fit in maxBytes and drops the
        older ones (and any damaged tail). */
    juce::Result dropOldestRecords (const juce::File& file, juce::int64 maxBytes) const;

    /** Records larger than this are taken for damage. */
    static constexpr int maxRecordBytes = 1024 * 1024;

private:
    juce::BlowFish cipher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CryptoFile)
};
} // namespace common
