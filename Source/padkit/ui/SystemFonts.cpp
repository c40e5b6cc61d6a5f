/*
 * Finds installed font faces by asking fontconfig. Both public lookups hold one process-wide mutex
 * and share a one-time FcInit. find lists faces matching family and style and keeps an outline,
 * non-colour face with the lowest path. findForCharacter builds a FallbackOrder for each list of
 * preferred families and weight, caches it in a static map, and returns the first face whose
 * coverage set holds the character. Each FallbackOrder owns its coverage references and releases
 * them on destruction.
 */
#include "padkit/ui/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <vector>

namespace padkit::ui
{
namespace
{
    juce::String getString (FcPattern* pattern, const char* object)
    {
        FcChar8* value = nullptr;
        // A missing property or null value gives an empty string.
        if (FcPatternGetString (pattern, object, 0, &value) != FcResultMatch || value == nullptr)
            return {};

        // fontconfig strings are UTF-8.
        return juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (value)));
    }

    bool getBool (FcPattern* pattern, const char* object, bool fallback)
    {
        FcBool value = FcFalse;
        // Missing property: the caller's fallback is returned.
        if (FcPatternGetBool (pattern, object, 0, &value) != FcResultMatch)
            return fallback;

        return value != FcFalse;
    }

    SystemFonts::Face toFace (FcPattern* pattern)
    {
        const auto path = getString (pattern, FC_FILE);
        // A missing or relative path gives a default Face, whose empty File makes isValid false.
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            return {};

        int index = 0;
        // If FC_INDEX is absent, index stays 0.
        FcPatternGetInteger (pattern, FC_INDEX, 0, &index);
        return { juce::File (path), index, getString (pattern, FC_FAMILY) };
    }

    // Colour emoji faces hold bitmaps only; the typefaces draw outlines.
    bool isUsableOutlineFace (FcPattern* pattern)
    {
        // Both default to false, so a face that lacks the outline property is refused, and one
        // that lacks the colour property is accepted.
        return getBool (pattern, FC_OUTLINE, false) && ! getBool (pattern, FC_COLOR, false);
    }

    /** Faces in fallback order with their coverage, sorted once per request. */
    class FallbackOrder
    {
    public:
        FallbackOrder (const juce::StringArray& preferredFamilies, bool bold)
        {
            // Preferred families go first and sans-serif last, so fontconfig ranks them in that
            // order.
            auto* pattern = FcPatternCreate();
            for (const auto& family : preferredFamilies)
                FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));

            FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> ("sans-serif"));
            FcPatternAddInteger (pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            // fontconfig expects both substitution steps before sorting, to fill in defaults such
            // as size and language.
            FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute (pattern);

            FcResult result = FcResultNoMatch;
            // Trimmed: a face that adds no character to those before it is left out.
            if (auto* sorted = FcFontSort (nullptr, pattern, FcTrue, nullptr, &result))
            {
                for (int i = 0; i < sorted->nfont; ++i)
                {
                    auto* font = sorted->fonts[i];
                    FcCharSet* coverage = nullptr;
                    // Faces without a coverage set cannot answer find and are skipped.
                    if (! isUsableOutlineFace (font) || FcPatternGetCharSet (font, FC_CHARSET, 0, &coverage) != FcResultMatch)
                        continue;

                    if (const auto face = toFace (font); face.isValid())
                        entries.push_back ({ face, FcCharSetCopy (coverage) });
                }

                FcFontSetDestroy (sorted);
            }

            FcPatternDestroy (pattern);
        }

        ~FallbackOrder()
        {
            for (auto& entry : entries)
                FcCharSetDestroy (entry.coverage);
        }

        SystemFonts::Face find (juce::juce_wchar character) const
        {
            // Order decides ties. With preferred "A","B", a character A lacks but B has resolves
            // to B.
            for (const auto& entry : entries)
                if (FcCharSetHasChar (entry.coverage, (FcChar32) character) != FcFalse)
                    return entry.face;

            return {};
        }

    private:
        struct Entry
        {
            SystemFonts::Face face;
            FcCharSet* coverage;
        };

        std::vector<Entry> entries;

        // Copying would release the same coverage sets twice.
        JUCE_DECLARE_NON_COPYABLE (FallbackOrder)
    };

    std::mutex& fontconfigLock()
    {
        static std::mutex lock;
        return lock;
    }

    bool initialise()
    {
        // The static is initialised once, even across threads. A failed FcInit is remembered too,
        // so every later call returns an invalid Face.
        static const bool ready = FcInit() != FcFalse;
        return ready;
    }
} // namespace

SystemFonts::Face SystemFonts::find (const juce::String& family, const juce::String& style)
{
    // The one lock serialises every fontconfig call here and also guards the static cache in
    // findForCharacter.
    const std::lock_guard<std::mutex> guard (fontconfigLock());
    if (! initialise())
        return {};

    auto* pattern = FcPatternCreate();
    FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
    FcPatternAddString (pattern, FC_STYLE, reinterpret_cast<const FcChar8*> (style.toRawUTF8()));
    // Outline and colour are requested so isUsableOutlineFace can read them from the listing.
    auto* objects = FcObjectSetBuild (FC_FILE, FC_INDEX, FC_FAMILY, FC_OUTLINE, FC_COLOR, nullptr);

    Face found;
    if (auto* list = FcFontList (nullptr, pattern, objects))
    {
        // The listing's order is the cache's; the lowest path keeps the choice stable.
        for (int i = 0; i < list->nfont; ++i)
        {
            if (! isUsableOutlineFace (list->fonts[i]))
                continue;

            const auto face = toFace (list->fonts[i]);
            if (face.isValid() && (! found.isValid() || face.file.getFullPathName() < found.file.getFullPathName()))
                found = { face.file, face.index, family };
        }

        FcFontSetDestroy (list);
    }

    FcObjectSetDestroy (objects);
    FcPatternDestroy (pattern);
    return found;
}

SystemFonts::Face SystemFonts::findForCharacter (juce::juce_wchar character, const juce::StringArray& preferredFamilies, bool bold)
{
    const std::lock_guard<std::mutex> guard (fontconfigLock());
    if (! initialise())
        return {};

    // Entries are never evicted: one sorted order per distinct key lives for the process.
    static std::map<juce::String, std::unique_ptr<FallbackOrder>> orders;
    // {"Inter","Noto Sans"} in bold gives "Inter\nNoto Sans\nbold"; an empty list in regular gives
    // "\nregular".
    const auto key = preferredFamilies.joinIntoString ("\n") + (bold ? "\nbold" : "\nregular");
    // operator[] inserts a null pointer for a new key, which is filled just below.
    auto& order = orders[key];
    if (order == nullptr)
        order = std::make_unique<FallbackOrder> (preferredFamilies, bold);

    return order->find (character);
}
} // namespace padkit::ui
