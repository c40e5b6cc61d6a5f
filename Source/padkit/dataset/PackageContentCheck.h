#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Decides whether an extracted backup package may replace the data set.

    The package's JSON files must be what the data set's loader reads, and
    every WAV they name must be in the package and readable as a slot WAV: a
    package without its samples (left out, or dropped by a damaged zip
    directory) would otherwise replace every sample the user has by nothing. */
class PackageContentCheck
{
public:
    /** extractedFolder holds "model" and "bankcollection" as the package
        gave them. Fails with ErrorInvalidFormat. */
    static juce::Result check (const juce::File& extractedFolder);

private:
    PackageContentCheck() = delete;
};
} // namespace padkit::dataset
