/*
 * Passes each write, flush and seek to the CheckedFileWriter's stream, counts the bytes of
 * successful writes to call the progress callback with the stream position, and calls the failure
 * callback on each failed write.
 */
#include "padkit/dataset/FileOutputStreamWithCallback.h"

namespace padkit::dataset
{
FileOutputStreamWithCallback::FileOutputStreamWithCallback (const juce::File& file, size_t)
    : writer (file)
    , stream (writer.getStream())
{
}

void FileOutputStreamWithCallback::setProgressCallback (juce::int64 step, std::function<void (juce::int64)> callback)
{
    progressStep = step;
    progressCallback = std::move (callback);
    // Restarts the count, so the first report comes one full step after this call.
    bytesSinceReport = 0;
}

void FileOutputStreamWithCallback::setWriteFailureCallback (std::function<void()> callback)
{
    writeFailureCallback = std::move (callback);
}

bool FileOutputStreamWithCallback::write (const void* data, size_t numBytes)
{
    const auto ok = stream.write (data, numBytes);

    if (ok)
    {
        if (progressCallback)
        {
            bytesSinceReport += (juce::int64) numBytes;

            // With step 65536 and 40000-byte writes, the second write reaches 80000 and reports;
            // the count then restarts at zero, so the 14464 extra bytes are not carried over.
            if (bytesSinceReport >= progressStep)
            {
                bytesSinceReport = 0;
                progressCallback (stream.getPosition());
            }
        }
    }
    else if (writeFailureCallback)
    {
        writeFailureCallback();
    }

    return ok;
}

void FileOutputStreamWithCallback::flush()
{
    stream.flush();
}

bool FileOutputStreamWithCallback::setPosition (juce::int64 position)
{
    return stream.setPosition (position);
}

juce::int64 FileOutputStreamWithCallback::getPosition()
{
    return stream.getPosition();
}
} // namespace padkit::dataset
