/*
 * Builds a juce CustomTypeface over one FreeType face of a font file and fills in glyph outlines
 * only when the framework first asks for a character. The face is opened either by matching family
 * and style across every face of the file or by face index. Both open overloads hand a Face, which
 * owns the FreeType handles, to create. create rejects faces that are not scalable or have no
 * height, and fixes the scale from font units to the typeface's unit height. loadGlyphIfPossible
 * tries the face itself, then the GlyphFallback, then a hollow box. readGlyphInEm serves other
 * typefaces that use this one as a fallback face.
 */
#include "padkit/ui/FontFileTypeface.h"

#include "padkit/ui/GlyphFallback.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace padkit::ui
{
// Owns the FreeType handles; the destructor frees the face before the library it came from, so any
// early return in open leaves nothing open.
struct FontFileTypeface::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float scale = 0.0f;  // font units to the typeface's unit height (ascent + descent)
    float ascent = 0.0f; // share of the unit height above the baseline

    ~Face()
    {
        // Either handle may still be null when open gave up part way.
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }
};

namespace
{
    // Collects an outline into a path, flipping y: the font's y grows upwards.
    struct OutlineSink
    {
        juce::Path path;
        float scale;
        // Set once a contour has been started, so the next moveTo or the end of decomposition
        // closes it.
        bool open = false;

        // Example: at scale 0.001 a point at (500, 700) font units maps to (0.5, -0.7), which is
        // above the baseline on screen.
        juce::Point<float> point (const FT_Vector* v) const { return { (float) v->x * scale, (float) v->y * -scale }; }

        // The user pointer is the sink that readGlyph passes to FT_Outline_Decompose.
        static OutlineSink& from (void* user) { return *static_cast<OutlineSink*> (user); }

        static int moveTo (const FT_Vector* to, void* user)
        {
            auto& s = from (user);
            // FreeType opens each contour with move_to but never closes it, so the previous
            // contour is closed here.
            if (s.open)
                s.path.closeSubPath();
            s.path.startNewSubPath (s.point (to));
            s.open = true;
            // Zero tells FT_Outline_Decompose to go on; a nonzero result would stop it with an
            // error.
            return 0;
        }

        static int lineTo (const FT_Vector* to, void* user)
        {
            auto& s = from (user);
            s.path.lineTo (s.point (to));
            return 0;
        }

        static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
        {
            auto& s = from (user);
            // FreeType's conic segments are quadratic Béziers, so they map directly to
            // quadraticTo.
            s.path.quadraticTo (s.point (control), s.point (to));
            return 0;
        }

        static int cubicTo (const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
        {
            auto& s = from (user);
            s.path.cubicTo (s.point (c1), s.point (c2), s.point (to));
            return 0;
        }
    };
} // namespace

juce::Typeface::Ptr FontFileTypeface::open (const juce::File& file, const juce::String& family, const juce::String& style, std::shared_ptr<GlyphFallback> glyphFallback)
{
    auto face = std::make_unique<Face>();
    // Each typeface gets a FreeType library of its own, freed together with its face.
    if (FT_Init_FreeType (&face->library) != 0)
        return nullptr;

    const auto path = file.getFullPathName().toRawUTF8();
    FT_Face probe = nullptr;
    // Face index -1 only probes the file and fills num_faces: 1 for a plain font, or the number of
    // faces in a collection.
    if (FT_New_Face (face->library, path, -1, &probe) != 0)
        return nullptr;

    const auto numFaces = probe->num_faces;
    FT_Done_Face (probe);

    // Faces are opened in turn until the family matches exactly and the style matches ignoring
    // case; the match is kept and every other face is closed.
    for (FT_Long index = 0; index < numFaces; ++index)
    {
        FT_Face candidate = nullptr;
        if (FT_New_Face (face->library, path, index, &candidate) != 0)
            continue;

        if (family == juce::String (juce::CharPointer_UTF8 (candidate->family_name))
            && style.equalsIgnoreCase (juce::String (juce::CharPointer_UTF8 (candidate->style_name))))
        {
            face->face = candidate;
            break;
        }

        FT_Done_Face (candidate);
    }

    // When nothing matched, face->face is still null and create returns null.
    return create (std::move (face), std::move (glyphFallback));
}

juce::Typeface::Ptr FontFileTypeface::open (const juce::File& file, int faceIndex)
{
    auto face = std::make_unique<Face>();
    // A negative index would be FreeType's probing form, so it is refused.
    if (faceIndex < 0 || FT_Init_FreeType (&face->library) != 0)
        return nullptr;

    // On failure the face is left null so that create rejects it.
    if (FT_New_Face (face->library, file.getFullPathName().toRawUTF8(), faceIndex, &face->face) != 0)
        face->face = nullptr;

    return create (std::move (face), {});
}

juce::Typeface::Ptr FontFileTypeface::create (std::unique_ptr<Face> face, std::shared_ptr<GlyphFallback> glyphFallback)
{
    if (face->face == nullptr || (face->face->face_flags & FT_FACE_FLAG_SCALABLE) == 0)
        return nullptr;

    // The descender is negative in font units, so this difference is the full height from top to
    // bottom.
    const auto unitHeight = (float) (face->face->ascender - face->face->descender);
    if (unitHeight <= 0.0f || face->face->units_per_EM == 0)
        return nullptr;

    // The framework sizes a font by ascent plus descent. CJK faces reserve
    // about 1.45 em for that, against 1.16 em in the Latin face, so their
    // letters would come out a fifth smaller at the same height. The line is
    // taken as at most maxLineHeightInEm, keeping the ascent's share: the
    // ideographs (0.88 em up, 0.12 em down) still fit it.
    const auto lineHeight = juce::jmin (unitHeight, maxLineHeightInEm * (float) face->face->units_per_EM);
    // Example: 1000 units per em with ascender 1160 and descender -288 give a unit height of 1448,
    // capped to 1170, so scale is 1/1170 and one em measures about 0.855 units. A face under the
    // cap keeps the scale 1/unitHeight.
    face->scale = 1.0f / lineHeight;
    // The share is taken from the uncapped height, here 1160/1448, about 0.80.
    face->ascent = (float) face->face->ascender / unitHeight;
    return juce::Typeface::Ptr (new FontFileTypeface (std::move (face), std::move (glyphFallback)));
}

FontFileTypeface::FontFileTypeface (std::unique_ptr<Face> f, std::shared_ptr<GlyphFallback> glyphFallback)
    : face (std::move (f))
    , fallback (std::move (glyphFallback))
{
    // The space is what the framework draws in place of any character loadGlyphIfPossible
    // declines, which only happens for invisible characters.
    setCharacteristics (juce::CharPointer_UTF8 (face->face->family_name),
                        juce::CharPointer_UTF8 (face->face->style_name),
                        face->ascent,
                        L' ');
}

FontFileTypeface::~FontFileTypeface() = default;

// Gives one em in the typeface's units; loadGlyphIfPossible uses it to size em-based fallback
// glyphs and the marker box.
float FontFileTypeface::getEmInUnits() const noexcept
{
    return (float) face->face->units_per_EM * face->scale;
}

// This check is only reached after the face itself lacked the glyph, so these characters get
// neither a fallback lookup nor the box.
bool FontFileTypeface::isInvisible (juce::juce_wchar c) noexcept
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) // controls
           || c == 0xad                        // soft hyphen
           || c == 0x34f                       // combining grapheme joiner
           || (c >= 0x200b && c <= 0x200f)     // zero-width spaces, joiners, direction marks
           || (c >= 0x2028 && c <= 0x202e)     // separators, embeddings
           || (c >= 0x2060 && c <= 0x206f)     // word joiner, invisible operators
           || (c >= 0xfe00 && c <= 0xfe0f)     // variation selectors
           || c == 0xfeff                      // byte order mark
           || (c >= 0xfff0 && c <= 0xfff8)     // unassigned specials
           || (c >= 0xe0000 && c <= 0xe0fff);  // tags, variation selectors supplement
}

// Scaling by 1/units_per_EM gives em rather than the capped unit height, so the caller can rescale
// to its own em. Example: an advance of 1229 units in a 2048-unit em gives about 0.6.
bool FontFileTypeface::readGlyphInEm (juce::juce_wchar character, juce::Path& outline, float& advance)
{
    const juce::ScopedLock sl (lock);
    return readGlyph (character, 1.0f / (float) face->face->units_per_EM, outline, advance);
}

// Callers hold the lock, since the glyph is loaded into the face's one shared glyph slot.
bool FontFileTypeface::readGlyph (juce::juce_wchar character, float scale, juce::Path& outline, float& advance)
{
    auto* f = face->face;

    const auto glyphIndex = FT_Get_Char_Index (f, (FT_ULong) character);
    // Glyph index 0 is FreeType's missing-glyph entry, so 0 means the face lacks the character.
    if (glyphIndex == 0)
        return false;

    // Unscaled, unhinted loading keeps coordinates in font units, so the sink's scale alone sizes
    // them. Bitmap-only glyphs give no outline and fail here.
    if (FT_Load_Glyph (f, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) != 0
        || f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    OutlineSink sink{ {}, scale };
    FT_Outline_Funcs funcs{};
    funcs.move_to = &OutlineSink::moveTo;
    funcs.line_to = &OutlineSink::lineTo;
    funcs.conic_to = &OutlineSink::conicTo;
    funcs.cubic_to = &OutlineSink::cubicTo;

    if (FT_Outline_Decompose (&f->glyph->outline, &funcs, &sink) != 0)
        return false;

    // The last contour has no following moveTo to close it.
    if (sink.open)
        sink.path.closeSubPath();

    // Font outlines are filled by the non-zero rule, so contours that overlap within a glyph stay
    // filled.
    sink.path.setUsingNonZeroWinding (true);
    outline = std::move (sink.path);
    // The advance gets the same scale as the outline.
    advance = (float) f->glyph->metrics.horiAdvance * scale;
    return true;
}

bool FontFileTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    const juce::ScopedLock sl (lock);

    juce::Path outline;
    float advance = 0.0f;

    if (readGlyph (character, face->scale, outline, advance))
    {
        addGlyph (character, outline, advance);
        return true;
    }

    // Returning false makes the framework draw the space instead, so an invisible character takes
    // up a space's width.
    if (isInvisible (character))
        return false;

    const auto em = getEmInUnits();

    // The fallback gives em, so outline and advance are multiplied into this face's units.
    // Example: an advance of 0.6 em with em 0.855 becomes about 0.513.
    if (fallback != nullptr && fallback->getGlyph (character, outline, advance))
    {
        outline.applyTransform (juce::AffineTransform::scale (em));
        addGlyph (character, outline, advance * em);
        return true;
    }

    // No installed face has it: an outlined box, as wide as a digit, marks the place.
    const auto box = juce::Rectangle<float> (0.1f, -0.7f, 0.4f, 0.8f) * em;
    juce::Path marker;
    marker.addRectangle (box);
    marker.addRectangle (box.reduced (0.06f * em));
    // Even-odd filling leaves the inner rectangle empty, so the marker is a frame 0.06 em thick.
    marker.setUsingNonZeroWinding (false);
    addGlyph (character, marker, 0.6f * em);
    return true;
}
} // namespace padkit::ui
