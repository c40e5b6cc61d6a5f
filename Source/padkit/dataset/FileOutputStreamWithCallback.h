#pragma once

#include "common/CheckedFileWriter.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace padkit::dataset
{
/** A file output stream that reports its progress every so many bytes and
    calls back when a write fails. The bytes go through a CheckedFileWriter:
    the file appears under its name, complete and on the disk, only at
    commit(). */
class FileOutputStreamWithCallback : public juce::OutputStream
{
public:
    explicit FileOutputStreamWithCallback (const juce::File& file, size_t bufferSize = 65536);

    bool openedOk() const noexcept { return writer.openedOk(); }
    juce::Result getStatus() const { return writer.getStatus(); }

    /** The file starts empty; kept for callers that truncate before writing. */
    juce::Result truncate() { return writer.getStatus(); }

    /** Makes the written bytes the file's content (every step checked). */
    juce::Result commit() { return writer.commit(); }

    /** The callback receives the stream position each time at least step
        bytes were written since its last call. */
    void setProgressCallback (juce::int64 step, std::function<void (juce::int64)> callback);
    void setWriteFailureCallback (std::function<void()> callback);

    bool write (const void* data, size_t numBytes) override;
    void flush() override;
    bool setPosition (juce::int64 position) override;
    juce::int64 getPosition() override;

private:
    common::CheckedFileWriter writer;
    juce::OutputStream& stream;
    std::function<void (juce::int64)> progressCallback;
    juce::int64 progressStep = 0;
    juce::int64 bytesSinceReport = 0;
    std::function<void()> writeFailureCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileOutputStreamWithCallback)
};
} // namespace padkit::dataset
