/*
 * Delegates to CheckedFileWriter::copyFile and reduces its Result to a bool, dropping the message.
 */
#include "common/FileCopy.h"

#include "common/CheckedFileWriter.h"

namespace common
{
bool FileCopy::copy (const juce::File& source, const juce::File& target)
{
    return CheckedFileWriter::copyFile (source, target).wasOk();
}
} // namespace common
