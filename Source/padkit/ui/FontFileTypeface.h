#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace padkit::ui
{
class GlyphFallback;
}

namespace padkit::ui
{
/** A typeface read from one face of a font file, font collections (.ttc)
    included, whose glyph outlines are loaded when first drawn.

    The framework's own font list on this platform skips font collections, in
    which the CJK faces are shipped, and loading such a file from memory would
    hold all of its 20 MB and give only its first face. This typeface keeps the
    file open instead and reads just the glyphs in use.
*/
class FontFileTypeface : public juce::CustomTypeface
{
public:
    /** Opens the face of the file whose family and style match; null when the
        file cannot be read or holds no such face. */
    static juce::Typeface::Ptr open (const juce::File& file, const juce::String& family, const juce::String& style, std::shared_ptr<GlyphFallback> fallback = {});

    /** Opens the face at that index of the file, without fallback. */
    static juce::Typeface::Ptr open (const juce::File& file, int faceIndex);

    /** Reads the character's outline from the face itself, in em with the
        origin on the baseline; false when the face has no glyph for it. */
    bool readGlyphInEm (juce::juce_wchar character, juce::Path& outline, float& advance);

    /** Whether the character is drawn with no glyph at all (controls, joiners,
        variation selectors and other invisible formatting). */
    static bool isInvisible (juce::juce_wchar character) noexcept;

    ~FontFileTypeface() override;

    /** The tallest line, in em, a face is given: that of the Latin face. */
    static constexpr float maxLineHeightInEm = 1.17f;

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    struct Face;
    std::unique_ptr<Face> face;
    std::shared_ptr<GlyphFallback> fallback;
    juce::CriticalSection lock;

    FontFileTypeface (std::unique_ptr<Face>, std::shared_ptr<GlyphFallback>);
    bool readGlyph (juce::juce_wchar character, float scale, juce::Path& outline, float& advance);
    float getEmInUnits() const noexcept;
    static juce::Typeface::Ptr create (std::unique_ptr<Face>, std::shared_ptr<GlyphFallback>);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FontFileTypeface)
};
} // namespace padkit::ui
