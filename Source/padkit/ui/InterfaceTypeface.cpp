#include "padkit/ui/InterfaceTypeface.h"

#include "common/ThreadRules.h"
#include "padkit/ui/FontFileTypeface.h"

namespace padkit::ui
{
namespace
{
    // Where each face lives. The faces are opened from their files: the
    // framework neither lists font collections, in which the CJK faces come,
    // nor matches the "Book" style of the Latin face when asked for a regular
    // one.
    struct FaceFiles
    {
        const char* family;
        const char* regularFile;
        const char* regularStyle;
        const char* boldFile;
    };

    const FaceFiles faceFiles[] = {
        { "DejaVu Sans", "DejaVuSans.ttf", "Book", "DejaVuSans-Bold.ttf" },
        { "Noto Sans CJK JP", "NotoSansCJK-Regular.ttc", "Regular", "NotoSansCJK-Bold.ttc" },
        { "Noto Sans CJK SC", "NotoSansCJK-Regular.ttc", "Regular", "NotoSansCJK-Bold.ttc" },
        { "Noto Sans CJK TC", "NotoSansCJK-Regular.ttc", "Regular", "NotoSansCJK-Bold.ttc" },
        { "Noto Sans CJK KR", "NotoSansCJK-Regular.ttc", "Regular", "NotoSansCJK-Bold.ttc" },
    };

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

bool InterfaceTypeface::select (const juce::String& family)
{
    if (family.isEmpty())
    {
        lookAndFeel.setSansSerifTypefaces (nullptr, nullptr);
        return true;
    }

    for (const auto& files : faceFiles)
    {
        if (family != files.family)
            continue;

        auto regular = FontFileTypeface::open (findFontFile (files.regularFile), family, files.regularStyle);
        if (regular == nullptr)
            return false;

        auto bold = FontFileTypeface::open (findFontFile (files.boldFile), family, "Bold");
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
