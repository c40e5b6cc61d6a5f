#include "padkit/ui/InterfaceTypeface.h"

#include "common/ThreadRules.h"
#include "padkit/ui/FontFileTypeface.h"
#include "padkit/ui/GlyphFallback.h"
#include "padkit/ui/SystemFonts.h"

namespace padkit::ui
{
namespace
{
    // The faces' styles as installed: the Latin face calls its regular style "Book".
    struct FaceStyles
    {
        const char* family;
        const char* regularStyle;
    };

    const FaceStyles faceStyles[] = {
        { "DejaVu Sans", "Book" },
        { "Noto Sans CJK JP", "Regular" },
        { "Noto Sans CJK SC", "Regular" },
        { "Noto Sans CJK TC", "Regular" },
        { "Noto Sans CJK KR", "Regular" },
    };

    // The framework neither lists font collections, in which the CJK faces
    // come, nor matches the "Book" style when asked for a regular one, so the
    // faces are found through fontconfig and opened from their files.
    juce::Typeface::Ptr openFace (const juce::String& family, const juce::String& style, std::shared_ptr<GlyphFallback> fallback)
    {
        const auto face = SystemFonts::find (family, style);
        return face.isValid() ? FontFileTypeface::open (face.file, family, style, std::move (fallback)) : nullptr;
    }

    // A font that has drawn once keeps the face it found; a new one looks again.
    juce::Font withFreshTypeface (const juce::Font& font)
    {
        juce::Font fresh (font.getTypefaceName(), font.getTypefaceStyle(), font.getHeight());
        fresh.setHorizontalScale (font.getHorizontalScale());
        fresh.setExtraKerningFactor (font.getExtraKerningFactor());
        fresh.setUnderline (font.isUnderlined());
        return fresh;
    }

    // The framework keeps the last 128 text layouts of each drawing call, keyed
    // by font settings but not by the face they resolved to, so after a change
    // of face a text already drawn would keep the old glyph positions. Drawing
    // 128 texts of our own through each call pushes every old layout out.
    void flushTextLayouts()
    {
        constexpr int layoutsKept = 128;
        juce::Image scratch (juce::Image::SingleChannel, 4, 4, false);
        juce::Graphics g (scratch);
        g.setFont (4.0f);

        for (int i = 0; i <= layoutsKept; ++i)
        {
            const auto text = "flush " + juce::String (i);
            g.drawSingleLineText (text, 0, 0);
            g.drawMultiLineText (text, 0, 0, 4);
            g.drawText (text, 0, 0, 4, 4, juce::Justification::left, false);
            g.drawFittedText (text, 0, 0, 4, 4, juce::Justification::left, 1);
        }
    }
} // namespace

InterfaceTypeface::InterfaceTypeface (padkit::LookAndFeel& lf, LanguageSource language)
    : lookAndFeel (lf)
    , currentLanguage (std::move (language))
{
}

InterfaceTypeface::~InterfaceTypeface() = default;

juce::String InterfaceTypeface::getTypefaceNameForLanguage (const juce::String& langId)
{
    const auto id = langId.trim().toLowerCase().replaceCharacter ('_', '-');

    if (id.startsWith ("ja"))
        return "Noto Sans CJK JP";

    if (id.startsWith ("ko"))
        return "Noto Sans CJK KR";

    if (id.startsWith ("zh"))
    {
        const bool traditional = id.contains ("hant") || id.endsWith ("-tw") || id.endsWith ("-hk") || id.endsWith ("-mo");
        return traditional ? "Noto Sans CJK TC" : "Noto Sans CJK SC";
    }

    return "DejaVu Sans";
}

juce::StringArray InterfaceTypeface::getFallbackFamiliesForLanguage (const juce::String& langId)
{
    // A CJK interface keeps its own face's forms; any other takes the Japanese
    // one for names in Han script or kana.
    const auto primary = getTypefaceNameForLanguage (langId);
    const auto cjk = primary.startsWith ("Noto Sans CJK") ? primary : juce::String ("Noto Sans CJK JP");

    juce::StringArray families{ primary, cjk, "DejaVu Sans" };
    families.removeDuplicates (false);
    return families;
}

bool InterfaceTypeface::select (const juce::String& family)
{
    if (family.isEmpty())
    {
        lookAndFeel.setSansSerifTypefaces (nullptr, nullptr);
        return true;
    }

    for (const auto& styles : faceStyles)
    {
        if (family != styles.family)
            continue;

        const auto fallbackFamilies = getFallbackFamiliesForLanguage (currentLanguage != nullptr ? currentLanguage() : juce::String());
        auto regular = openFace (family, styles.regularStyle, std::make_shared<GlyphFallback> (fallbackFamilies, false));
        if (regular == nullptr)
            return false;

        auto bold = openFace (family, "Bold", std::make_shared<GlyphFallback> (fallbackFamilies, true));
        lookAndFeel.setSansSerifTypefaces (regular, bold);
        return true;
    }

    return false;
}

void InterfaceTypeface::apply()
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    const auto wanted = getTypefaceNameForLanguage (currentLanguage != nullptr ? currentLanguage() : juce::String());
    if (wanted == currentName)
        return;

    if (select (wanted))
        currentName = wanted;
    else if (currentName.isNotEmpty() && select ({}))
        currentName = {};
    else
        return;

    flushTextLayouts();

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        if (auto* window = desktop.getComponent (i))
        {
            refreshFonts (*window);
            window->repaint();
        }
    }
}

void InterfaceTypeface::onLanguageChanged()
{
    apply();
}

void InterfaceTypeface::refreshFonts (juce::Component& root)
{
    if (auto* label = dynamic_cast<juce::Label*> (&root))
    {
        // A label ignores a font equal to its own, so it passes through another.
        const auto fresh = withFreshTypeface (label->getFont());
        label->setFont (fresh.withHeight (fresh.getHeight() + 1.0f));
        label->setFont (fresh);
    }
    else if (auto* editor = dynamic_cast<juce::TextEditor*> (&root))
    {
        editor->applyFontToAllText (withFreshTypeface (editor->getFont()));
    }

    for (auto* child : root.getChildren())
        refreshFonts (*child);
}
} // namespace padkit::ui
