/*
 * Non-local stream with no data: open() always fails and read returns 0.
 */
#include "common/reader/FileReader/InputStreams/RemoteInputStream.h"

namespace sndxfrm
{
RemoteInputStream::RemoteInputStream (const juce::String& p)
    : path (p)
{
}

bool RemoteInputStream::open()
{
    return false;
}

bool RemoteInputStream::setPosition (juce::int64 newPosition)
{
    // The clamp to 0..totalLength keeps position at 0 while totalLength is 0.
    position = juce::jlimit ((juce::int64) 0, totalLength, newPosition);
    positionChanged = true;
    return true;
}
} // namespace sndxfrm
