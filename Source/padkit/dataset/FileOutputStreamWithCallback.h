#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace padkit::dataset
{
/** A file output stream that reports its progress every so many bytes and
    calls back when a write fails. */
class FileOutputStreamWithCallback : public juce::OutputStream
{
public:
    explicit FileOutputStreamWithCallback (const juce::File& file, size_t bufferSize = 65536);

    bool openedOk() const noexcept { return stream.openedOk(); }
    juce::Result getStatus() const { return stream.getStatus(); }
    juce::Result truncate() { return stream.truncate(); }

    /** The callback receives the stream position each time at least step
        bytes were written since its last call. */
    void setProgressCallback (juce::int64 step, std::function<void (juce::int64)> callback);
    void setWriteFailureCallback (std::function<void()> callback);

    bool write (const void* data, size_t numBytes) override;
    void flush() override;
    bool setPosition (juce::int64 position) override;
    juce::int64 getPosition() override;

private:
    juce::FileOutputStream stream;
    std::function<void (juce::int64)> progressCallback;
    juce::int64 progressStep = 0;
    juce::int64 bytesSinceReport = 0;
    std::function<void()> writeFailureCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileOutputStreamWithCallback)
};
} // namespace padkit::dataset
