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

/** Thrown inside a long operation and turned into its failed result at the end. */
struct DataSetFailure
{
    juce::String text;

    [[noreturn]] static void raise (const juce::String& failureText) { throw DataSetFailure{ failureText }; }
};
} // namespace padkit::dataset
