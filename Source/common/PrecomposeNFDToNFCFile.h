#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** The file whose full path is the given one in Unicode composed normal form
    (NFC): "e" followed by a combining acute accent becomes "é". Paths that
    arrive decomposed (from macOS drives, archives, some file managers) then
    compare and display like the ones typed by the user. */
juce::File precomposeNFDToNFCFile (const juce::File& file);
} // namespace common
