/*
 * Defines the failure texts, and builds and reads back the ones that carry a file name after the
 * code and a colon.
 */
#include "padkit/dataset/DataSetErrors.h"

namespace padkit::dataset
{
const juce::String ErrorUnspecified ("unspecified");
const juce::String ErrorCopy ("copy");
const juce::String ErrorNotFound ("notfound");
const juce::String ErrorInvalidFormat ("invalidformat");
const juce::String ErrorCancelled ("cancelled");
const juce::String ErrorUnsafeDrive ("unsafedrive");
const juce::String ErrorVerify ("verify");

juce::String verifyFailure (const juce::String& fileName)
{
    return ErrorVerify + ":" + fileName;
}

juce::String getVerifyFailureFile (const juce::String& failureText)
{
    // The codes hold no colon, so the first colon is the separator and a name's own colons
    // survive: "verify:bank0/a:b.wav" gives "bank0/a:b.wav".
    return failureText.startsWith (ErrorVerify + ":") ? failureText.fromFirstOccurrenceOf (":", false, false) : juce::String();
}

juce::String copyFailure (const juce::String& fileName)
{
    return ErrorCopy + ":" + fileName;
}

juce::String getCopyFailureFile (const juce::String& failureText)
{
    // A bare "copy" without the colon gives an empty name.
    return failureText.startsWith (ErrorCopy + ":") ? failureText.fromFirstOccurrenceOf (":", false, false) : juce::String();
}
} // namespace padkit::dataset
