#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Text reduced for matching names as a person reads them: case folded and
    accents removed, so "Café", "CAFE" and a decomposed "Cafe\u0301" (as
    some file systems store names) all read "cafe". */
class FoldedText
{
public:
    static juce::String fold (const juce::String& text);

    /** True when name contains the already folded query; an empty query matches all. */
    static bool contains (const juce::String& name, const juce::String& foldedQuery);

    FoldedText() = delete;
};
} // namespace common
