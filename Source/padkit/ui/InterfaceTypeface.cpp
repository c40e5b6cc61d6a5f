#include "padkit/ui/InterfaceTypeface.h"

#include "padkit/ui/FontFileTypeface.h"

namespace padkit::ui
{
namespace
{
    bool isInstalled (const juce::String& family)
    {
        static const auto installed = juce::Font::findAllTypefaceNames();
        return installed.contains (family);
    }

    // The CJK faces come in font collections, which the framework does not list.
    juce::String collectionFileFor (const juce::String& family, bool bold)
    {
        if (family.startsWith ("Noto Sans CJK"))
            return bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
        return {};
    }

    juce::File findFontFile (const juce::String& fileName)
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const juce::File roots[] = { juce::File ("/usr/share/fonts"), juce::File ("/usr/local/share/fonts"), home.getChildFile (".local/share/fonts"), home.getChildFile (".fonts") };

        for (const auto& root : roots)
        {
            if (! root.isDirectory())
                continue;

            for (const auto& entry : juce::RangedDirectoryIterator (root, true, fileName, juce::File::findFiles))
                return entry.getFile();
        }

        return {};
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

bool InterfaceTypeface::select (const juce::String& family)
{
    if (family.isEmpty())
    {
        lookAndFeel.setSansSerifTypefaces (nullptr, nullptr);
        lookAndFeel.setDefaultSansSerifTypefaceName ({});
        return true;
    }

    const auto regularFile = collectionFileFor (family, false);
    if (regularFile.isEmpty())
    {
        if (! isInstalled (family))
            return false;

        lookAndFeel.setSansSerifTypefaces (nullptr, nullptr);
        lookAndFeel.setDefaultSansSerifTypefaceName (family); // also empties the typeface cache
        return true;
    }

    auto regular = FontFileTypeface::open (findFontFile (regularFile), family, "Regular");
    if (regular == nullptr)
        return false;

    auto bold = FontFileTypeface::open (findFontFile (collectionFileFor (family, true)), family, "Bold");
    lookAndFeel.setDefaultSansSerifTypefaceName ({});
    lookAndFeel.setSansSerifTypefaces (regular, bold);
    return true;
}

void InterfaceTypeface::apply()
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto wanted = getTypefaceNameForLanguage (currentLanguage != nullptr ? currentLanguage() : juce::String());
    if (wanted == currentName)
        return;

    if (select (wanted))
        currentName = wanted;
    else if (currentName.isNotEmpty() && select ({}))
        currentName = {};
    else
        return;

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
        editor->applyFontToAllText (withFreshTypeface (editor->getFont()));

    for (auto* child : root.getChildren())
        refreshFonts (*child);
}
} // namespace padkit::ui
