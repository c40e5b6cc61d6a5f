/*
 * Opens a file's stream for the format readers. fileOpen tries a local stream first and a remote
 * one second, wraps whichever opens by the chosen buffer type, and then runs the subclass's
 * analyze. Whether the reader deletes the stream is kept in streamIsOwned, which fileClose honours
 * and then resets to true. findFrameIndex searches the frame map, which must be sorted by first
 * sample.
 */
#include "common/reader/FileReader/FileReader.h"

#include "common/reader/FileReader/InputStreams/LocalInputStream.h"
#include "common/reader/FileReader/InputStreams/PageBufferedInputStream.h"
#include "common/reader/FileReader/InputStreams/RemoteInputStream.h"
#include "common/reader/FileReader/ReaderDiagnostics.h"

#include <algorithm>

namespace sndxfrm
{
namespace
{
    // Local files are read in smaller pages and keep fewer pages around than remote ones.
    constexpr int localPageSize = 12288;
    constexpr int localPagesAhead = 50;
    constexpr int localPagesBehind = 50;
    constexpr int remotePageSize = 32768;
    constexpr int remotePagesAhead = 1000;
    constexpr int remotePagesBehind = 1000;

    // The buffered wrappers are passed true so that they own the stream they wrap; unbuffered
    // hands back the same pointer.
    juce::InputStream* wrapStream (juce::InputStream* stream, FileReader::EnBufferType type, int pageSize, int ahead, int behind)
    {
        switch (type)
        {
            case FileReader::juceBuffered:
                return new juce::BufferedInputStream (stream, pageSize, true);
            case FileReader::pageBuffered:
                return new PageBufferedInputStream (stream, pageSize, ahead, behind, true);
            case FileReader::unbuffered:
            default:
                return stream;
        }
    }

    const char* sourceFileName() noexcept
    {
        return "FileReader.cpp";
    }
} // namespace

FileReader::FileReader (EnBufferType type)
    : bufferType (type)
{
}

FileReader::~FileReader()
{
    // Called by class name, since in a destructor only this version can run; it releases an owned
    // stream.
    FileReader::fileClose();
}

bool FileReader::fileOpen (const juce::String& filePath)
{
    fileClose();

    juce::InputStream* stream = nullptr;
    auto local = std::make_unique<LocalInputStream> (filePath);

    // A path that fails to open as local is tried as remote, and the open is refused only when
    // both fail.
    if (local->open())
    {
        stream = wrapStream (local.release(), bufferType, localPageSize, localPagesAhead, localPagesBehind);
    }
    else
    {
        local.reset();
        auto remote = std::make_unique<RemoteInputStream> (filePath);

        if (! remote->open())
        {
            ReaderDiagnostics::printf ("ERROR : file open %s:%d %s", sourceFileName(), __LINE__, filePath.toRawUTF8());
            return false;
        }

        stream = wrapStream (remote.release(), bufferType, remotePageSize, remotePagesAhead, remotePagesBehind);
    }

    inputStream = stream;
    streamIsOwned = true;
    path = filePath;

    return analyzeOpenedStream (__LINE__);
}

bool FileReader::fileOpen (juce::InputStream* stream, const juce::String& filePath, bool ownsStream)
{
    if (stream == nullptr)
        return false;

    // These checks come before fileClose, so a refused call leaves any file already open
    // untouched; an owned stream is still deleted.
    if (filePath.isEmpty())
    {
        if (ownsStream)
            delete stream;

        return false;
    }

    fileClose();
    inputStream = stream;
    streamIsOwned = ownsStream;
    path = filePath;

    return analyzeOpenedStream (__LINE__);
}

bool FileReader::analyzeOpenedStream (int line)
{
    if (analyze())
        return true;

    ReaderDiagnostics::printf ("ERROR : file analyze %s:%d %s", sourceFileName(), line, path.toRawUTF8());

    // An unowned stream is dropped from the pointer first, so that fileClose does not delete it.
    if (! streamIsOwned)
        inputStream = nullptr;

    fileClose();
    return false;
}

void FileReader::fileClose()
{
    if (streamIsOwned)
        delete inputStream;

    inputStream = nullptr;
    streamIsOwned = true;
    path.clear();
}

int FileReader::getBufferedRate()
{
    // Only a page-buffered stream reports a rate; any other wrapper, or no stream at all, gives
    // -1.
    if (auto* paged = dynamic_cast<PageBufferedInputStream*> (inputStream))
        return paged->getBufferedRate();

    return -1;
}

int FileReader::findFrameIndex (int position) const noexcept
{
    // With first samples of 0, 1024 and 2048, position 1500 finds index 2 and returns 1, while
    // position -5 finds index 0 and returns -1.
    const auto found = std::upper_bound (frameMap.begin(), frameMap.end(), position, [] (int pos, const FrameInfo& frame)
                                         { return pos < frame.firstSample; });
    return (int) std::distance (frameMap.begin(), found) - 1;
}

void FileReader::fillZeros (Float2* out, int count) noexcept
{
    if (out != nullptr && count > 0)
        std::fill (out, out + count, Float2{});
}
} // namespace sndxfrm
