/*
 * Finds, for each character the interface face lacks, an installed face through SystemFonts, opens
 * it by index as a FontFileTypeface, and reads the outline in em. getGlyph takes the lock and then
 * calls findFace. findFace remembers the face chosen for each character, a miss included, and
 * keeps each opened face by file and index, so a face shared by many characters is opened only
 * once.
 */
#include "padkit/ui/GlyphFallback.h"

#include "padkit/ui/FontFileTypeface.h"
#include "padkit/ui/SystemFonts.h"

namespace padkit::ui
{
GlyphFallback::GlyphFallback (juce::StringArray families, bool isBold)
    : preferredFamilies (std::move (families))
    , bold (isBold)
{
}

GlyphFallback::~GlyphFallback() = default;

juce::Typeface::Ptr GlyphFallback::findFace (juce::juce_wchar character)
{
    if (const auto known = faceForChar.find (character); known != faceForChar.end())
        return known->second;

    juce::Typeface::Ptr typeface;

    if (const auto face = SystemFonts::findForCharacter (character, preferredFamilies, bold); face.isValid())
    {
        const auto key = face.file.getFullPathName() + "#" + juce::String (face.index);
        auto& open = openFaces[key];
        if (open == nullptr)
            open = FontFileTypeface::open (face.file, face.index);

        typeface = open;
    }

    faceForChar[character] = typeface;
    return typeface;
}

bool GlyphFallback::getGlyph (juce::juce_wchar character, juce::Path& outline, float& advance)
{
    const juce::ScopedLock sl (lock);

    // The cast gives null when no face was found or the face failed to open, and then the answer
    // is false.
    if (auto* face = dynamic_cast<FontFileTypeface*> (findFace (character).get()))
        return face->readGlyphInEm (character, outline, advance);

    return false;
}
} // namespace padkit::ui
