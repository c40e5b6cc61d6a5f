#pragma once

#include <juce_core/juce_core.h>

namespace padkit::ui
{
/** The installed font faces, as fontconfig knows them.

    Faces are found wherever the system's font configuration puts them, never
    in fixed folders. The faces ordered for fallback are sorted once per list
    of preferred families and kept, so asking for a character is a walk over
    cached coverage sets. Safe to call from any thread.
*/
class SystemFonts
{
public:
    struct Face
    {
        juce::File file;
        int index = 0; // the face inside a font collection
        juce::String family;

        bool isValid() const { return file != juce::File(); }
    };

    /** The installed outline face of that family and style; invalid when none is. */
    static Face find (const juce::String& family, const juce::String& style);

    /** The first outline face that has a glyph for the character: the preferred
        families in their order, then every other installed face by fontconfig's
        order for a sans-serif text of that weight. Invalid when no face has it. */
    static Face findForCharacter (juce::juce_wchar character, const juce::StringArray& preferredFamilies, bool bold);

private:
    SystemFonts() = delete;
};
} // namespace padkit::ui
