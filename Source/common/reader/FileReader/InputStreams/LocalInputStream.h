#pragma once

#include <juce_core/juce_core.h>

namespace sndxfrm
{
/** A local file opened by its real path, symbolic links resolved first. */
class LocalInputStream : public juce::InputStream
{
public:
    explicit LocalInputStream (const juce::String& path);
    ~LocalInputStream() override;

    /** Opens the file; true when it exists and could be opened. */
    bool open();

    juce::int64 getTotalLength() override { return totalLength; }
    bool isExhausted() override;
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    std::unique_ptr<juce::FileInputStream> stream;
    juce::int64 totalLength = 0;

    JUCE_DECLARE_NON_COPYABLE (LocalInputStream)
};
} // namespace sndxfrm
