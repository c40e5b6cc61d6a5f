#pragma once

#include "common/reader/FileReader/BigEndianBytes.h"
#include "common/reader/FileReader/FileReader.h"
#include "common/reader/FileReader/Mp4BoxWalker.h"

namespace sndxfrm
{
/** Reads the box structure of an ".M4A"/".MP4" file, whole or fragmented,
    and describes its first audio track: codec (AAC, also encrypted as "enca";
    Apple Lossless; FLAC; Opus), codec configuration bytes, format and the
    packet map. It decodes nothing.
*/
class Mp4AtomParser
{
public:
    using AtomInfo = Mp4AtomInfo;
    using StrStts = sndxfrm::StrStts;
    using StrStsc = sndxfrm::StrStsc;

    enum class Codec
    {
        none,
        aac,
        alac,
        flac,
        opus
    };

    Mp4AtomParser();
    virtual ~Mp4AtomParser();

    /** Parses the stream from its start. The stream is forgotten afterwards
        unless keepStream is set (it is never deleted). Returns whether a
        usable description was found. */
    bool parse (juce::InputStream* stream, bool keepStream);

    /** Lets files without "mdat" pass (for tools that only describe a file). */
    void setAllowMissingMdat (bool allow) noexcept { allowMissingMdat = allow; }

    Codec getCodec() const noexcept { return codec; }
    const std::vector<AtomInfo>& getAtomMap() const noexcept { return atomMap; }
    bool hasAtom (uint32_t type) const noexcept { return Mp4BoxWalker::find (atomMap, type) != nullptr; }
    size_t getNumFragments() const noexcept { return fragmentMaps.size(); }

    const juce::MemoryBlock& getConfig() const noexcept { return config; }
    int getLength() const noexcept { return length; }
    int getSampleRate() const noexcept { return sampleRate; }
    uint16_t getChannels() const noexcept { return channels; }
    uint16_t getBits() const noexcept { return bits; }
    int getBitRate() const noexcept { return bitRate; }
    const std::vector<FileReader::FrameInfo>& getFrameMap() const noexcept { return frameMap; }
    uint32_t getLargestPacketSize() const noexcept { return largestPacketSize; }
    uint32_t getLargestPacketDuration() const noexcept { return largestPacketDuration; }

    /** The protection scheme of an "enca" entry (0 when the track is not encrypted). */
    uint32_t getSchemeType() const noexcept { return schemeType; }

private:
    void reset();
    bool checkFragmentReferences();
    bool findAlacConfig();
    bool readConfig();
    bool readFormat();
    void readFrameMap();
    BigEndianBytes readPayload (uint32_t type) const;

    juce::InputStream* stream = nullptr;
    std::vector<AtomInfo> atomMap;
    Mp4BoxWalker::FragmentMaps fragmentMaps;
    juce::MemoryBlock config;
    Codec codec = Codec::none;
    int length = 0;
    int sampleRate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    int bitRate = 0;
    std::vector<FileReader::FrameInfo> frameMap;
    uint32_t largestPacketSize = 0;
    uint32_t largestPacketDuration = 0;
    uint32_t schemeType = 0;
    uint32_t encryptedEntryOffset = 0;
    bool allowMissingMdat = false;

    JUCE_DECLARE_NON_COPYABLE (Mp4AtomParser)
};
} // namespace sndxfrm
