#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace padkit::dataset
{
/** The CRC-32 of every entry of a zip file, read from its central directory
    in the order the framework's ZipFile lists the entries. The framework does
    not check them when it extracts, so restores verify each file with these. */
class ZipEntryChecksums
{
public:
    /** Reads the central directory; isValid() is false when it cannot be read. */
    explicit ZipEntryChecksums (const juce::File& zipFile);

    bool isValid() const noexcept { return valid; }
    int size() const noexcept { return (int) entries.size(); }

    /** The checksum of entry i, when its name matches the one given (which
        keeps the two readings of the directory in step). */
    std::optional<juce::uint32> getChecksum (int index, const juce::String& name) const;

private:
    struct Entry
    {
        juce::String name;
        juce::uint32 crc = 0;
    };

    std::vector<Entry> entries;
    bool valid = false;
};
} // namespace padkit::dataset
