#pragma once

#include <juce_core/juce_core.h>

namespace sndxfrm
{
/** Stands for a stream from a non-local source. No such source exists on this
    platform, so it never opens and reads nothing. */
class RemoteInputStream : public juce::InputStream
{
public:
    explicit RemoteInputStream (const juce::String& path);

    bool open();

    juce::int64 getTotalLength() override { return totalLength; }
    bool isExhausted() override { return position >= totalLength; }
    int read (void*, int) override { return 0; }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

private:
    juce::String path;
    juce::int64 totalLength = 0;
    juce::int64 position = 0;
    bool positionChanged = true;

    JUCE_DECLARE_NON_COPYABLE (RemoteInputStream)
};
} // namespace sndxfrm
