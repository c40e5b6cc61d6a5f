#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <unordered_map>

namespace padkit::ui
{
/** Glyphs for the characters the interface face lacks.

    Names come from users' files in any script, so a character missing from
    the interface face is taken from the first installed face that has it: the
    preferred families first (the CJK face of the language, the Latin face),
    then whatever fontconfig finds. Which face serves a character is looked up
    once and remembered; the faces are opened once and kept. Safe to call from
    any thread.
*/
class GlyphFallback
{
public:
    GlyphFallback (juce::StringArray preferredFamilies, bool bold);
    ~GlyphFallback();

    /** The character's outline and advance in em, origin on the baseline;
        false when no installed face has it. */
    bool getGlyph (juce::juce_wchar character, juce::Path& outline, float& advance);

private:
    const juce::StringArray preferredFamilies;
    const bool bold;

    juce::CriticalSection lock;
    std::map<juce::String, juce::Typeface::Ptr> openFaces;                 // by file and face index
    std::unordered_map<juce::juce_wchar, juce::Typeface::Ptr> faceForChar; // null: no face has it

    juce::Typeface::Ptr findFace (juce::juce_wchar character);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlyphFallback)
};
} // namespace padkit::ui
