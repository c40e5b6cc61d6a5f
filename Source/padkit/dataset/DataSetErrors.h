#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** The texts of failed data-set operations; the service compares with them. */
extern const juce::String ErrorUnspecified;
extern const juce::String ErrorCopy;
extern const juce::String ErrorNotFound;
extern const juce::String ErrorInvalidFormat;
extern const juce::String ErrorCancelled;

/** Export refused a drive whose device folders or files are links or lead
    off the drive: writing there would change files elsewhere. */
extern const juce::String ErrorUnsafeDrive;

/** A file the export wrote read back from the drive differently. The failed
    result's text is verifyFailure() of the file, which names it. */
extern const juce::String ErrorVerify;

/** ErrorVerify, a colon and the file's path inside the device folder. */
juce::String verifyFailure (const juce::String& fileName);

/** The file a verifyFailure() text names; empty for every other text. */
juce::String getVerifyFailureFile (const juce::String& failureText);

/** ErrorCopy, a colon and the file that could not be written or put in its
    place (for export, its path inside the device folder): the message names it. */
juce::String copyFailure (const juce::String& fileName);

/** The file a copyFailure() text names; empty for every other text. */
juce::String getCopyFailureFile (const juce::String& failureText);

/** Thrown inside a long operation and turned into its failed result at the end. */
struct DataSetFailure
{
    juce::String text;

    [[noreturn]] static void raise (const juce::String& failureText) { throw DataSetFailure{ failureText }; }
};
} // namespace padkit::dataset
