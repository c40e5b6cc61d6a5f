/*
 * Wraps a juce::FileInputStream on the file found by FileHelper::getRealPath; nothing is opened
 * until open(), and until then reads, seeks and exhaustion checks return neutral values.
 */
#include "common/reader/FileReader/InputStreams/LocalInputStream.h"

#include "common/reader/snd/FileHelper.h"

namespace sndxfrm
{
LocalInputStream::LocalInputStream (const juce::String& path)
    : file (snd::FileHelper::getRealPath (juce::File (path)))
{
    // The size is read once here, so getTotalLength answers before open() and does not follow
    // later growth of the file.
    totalLength = file.getSize();
}

LocalInputStream::~LocalInputStream() = default;

bool LocalInputStream::open()
{
    stream = std::make_unique<juce::FileInputStream> (file);

    // A directory is refused even when the stream opened; dropping the stream sends every later
    // call back to its neutral result.
    if (! stream->openedOk() || file.isDirectory())
    {
        stream.reset();
        return false;
    }

    return true;
}

bool LocalInputStream::isExhausted()
{
    // With no stream (never opened or refused), the stream counts as exhausted.
    return stream == nullptr || stream->isExhausted();
}

int LocalInputStream::read (void* destBuffer, int maxBytesToRead)
{
    return stream != nullptr ? stream->read (destBuffer, maxBytesToRead) : 0;
}

juce::int64 LocalInputStream::getPosition()
{
    return stream != nullptr ? stream->getPosition() : 0;
}

bool LocalInputStream::setPosition (juce::int64 newPosition)
{
    return stream != nullptr && stream->setPosition (newPosition);
}
} // namespace sndxfrm
