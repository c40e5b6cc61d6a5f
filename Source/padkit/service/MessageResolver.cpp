/*
 * Maps each error code to its English source text and keeps a table of their translations, which
 * onLanguageChanged() rebuilds. It also maps data-set failure texts to error codes.
 * getErrorMessage() only reads the table, so it returns empty text until onLanguageChanged() has
 * run once.
 */
#include "padkit/service/MessageResolver.h"

#include "padkit/dataset/DataSetErrors.h"

namespace padkit::service
{
juce::String MessageResolver::getSourceText (ErrorCode code)
{
    switch (code)
    {
        case ErrorCode::None:
            return {};
        case ErrorCode::CopyFailed:
            return "Failed to copy file.";
        case ErrorCode::FileMissing:
            return "The required file is missing.";
        case ErrorCode::UnsupportedFormat:
            return "Unsupported file format.";
        case ErrorCode::AudioTooShort:
            return "Audio file is too short. Please select a file that is at least 10 ms long.";
        case ErrorCode::AudioTooLong:
            return "Audio file is too long. Please select a file that is 30 minutes or less.";
        case ErrorCode::BankTooLong:
            return "There is a BANK that exceeds 16 seconds. Please adjust to fit within the time limit and try again.";
        case ErrorCode::BeatsRequired:
            return "Please enter the number of beats.";
        case ErrorCode::StorageFull:
            return "Insufficient storage space. Please free up space and try again.";
        case ErrorCode::CollectionFull:
            return "The maximum number of saves has been reached.";
        case ErrorCode::TextTruncated:
            return "Maximum character count exceeded. Text has been truncated.";
        case ErrorCode::Unspecified:
            return "An error has occurred.";
        case ErrorCode::UnsafeDrive:
            return "A folder or file on this drive is a link to another place. Nothing was written.";
        case ErrorCode::HistoryCleared:
            return "The data set was replaced. Earlier edits can no longer be undone.";
        case ErrorCode::FilesNotAssigned:
            return "Not assigned.";
        case ErrorCode::VerifyFailed:
            return "This file reads back from the drive differently from what was written. The drive may be faulty: export again, or use another drive.";
        case ErrorCode::SilenceOnly:
            return "This sample holds only silence. Nothing was changed.";
    }

    // Reached only for a value outside the listed codes, which therefore has no text.
    return {};
}

void MessageResolver::onLanguageChanged()
{
    // The table is cleared and then refilled in full, so no text of the previous language remains.
    table.clear();
    table.set ((int) ErrorCode::None, {});

    // Only codes from CopyFailed up to lastErrorCode get an entry. A code added after it has no
    // text until lastErrorCode is moved to it.
    for (int code = (int) ErrorCode::CopyFailed; code <= (int) lastErrorCode; ++code)
        table.set (code, juce::translate (getSourceText ((ErrorCode) code)));
}

juce::String MessageResolver::getErrorMessage (ErrorCode code) const
{
    // A code absent from the table gives empty text.
    return table.contains ((int) code) ? table[(int) code] : juce::String();
}

ErrorCode MessageResolver::errorCodeForDataSetFailure (const juce::String& failureText)
{
    using namespace padkit::dataset;

    // Cancellation is tested first so that it maps to None rather than to an error.
    if (failureText == ErrorCancelled)
        return ErrorCode::None;
    // A copy failure is recognised either by the exact ErrorCopy text or by a text from which
    // getCopyFailureFile extracts a file name.
    if (failureText == ErrorCopy || getCopyFailureFile (failureText).isNotEmpty())
        return ErrorCode::CopyFailed;
    if (failureText == ErrorNotFound)
        return ErrorCode::FileMissing;
    if (failureText == ErrorInvalidFormat)
        return ErrorCode::UnsupportedFormat;
    if (failureText == ErrorUnsafeDrive)
        return ErrorCode::UnsafeDrive;
    // Any text matching none of the known failures falls back to Unspecified.
    return ErrorCode::Unspecified;
}
} // namespace padkit::service
