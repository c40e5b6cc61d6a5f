/*
 * Checks how the interface face is chosen and drawn: a language code picks a face name,
 * FontFileTypeface opens one named face from a font file or refuses it, and SystemFonts finds
 * installed faces and the first preferred face that covers a character. The fixture installs the
 * padkit LookAndFeel as default and gives InterfaceTypeface a lambda that reads the fixture's own
 * language field. A test switches faces by assigning that field and then calling
 * onLanguageChanged. Results are judged on rendered images: bright-pixel counts ("ink"), image
 * equality and ink extents. The tests rely on fonts at fixed system paths, and some save PNG
 * screenshots.
 */
#include "padkit/ui/InterfaceTypeface.h"
#include "padkit/ui/FontFileTypeface.h"
#include "padkit/ui/SystemFonts.h"
#include "padkit/ui/UiTestHelpers.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::ui::InterfaceTypeface;
using namespace test::ui;

TEST (InterfaceTypeface, FaceByLanguage)
{
    // Empty and non-CJK codes fall to DejaVu Sans. Chinese is split by region or script, with "-"
    // and "_" both accepted and "Hant" treated like a traditional region.
    const std::pair<const char*, const char*> cases[] = {
        { "en", "DejaVu Sans" },
        { "de", "DejaVu Sans" },
        { "", "DejaVu Sans" },
        { "ja", "Noto Sans CJK JP" },
        { "zh-CN", "Noto Sans CJK SC" },
        { "zh_TW", "Noto Sans CJK TC" },
        { "zh-Hant", "Noto Sans CJK TC" },
        { "ko", "Noto Sans CJK KR" },
    };
    // Streaming lang into the assertion names the failing case in its message.
    for (const auto& [lang, face] : cases)
        EXPECT_EQ (InterfaceTypeface::getTypefaceNameForLanguage (lang), juce::String (face)) << lang;
}

TEST (FontFileTypeface, OpensOneFaceOfACollectionAndRefusesOthers)
{
    // A .ttc collection: open must pick the face by family and style, not just take the file.
    const juce::File collection ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    ASSERT_TRUE (collection.existsAsFile()) << "fonts-noto-cjk is installed by scripts/setup";
    const auto sc = padkit::ui::FontFileTypeface::open (collection, "Noto Sans CJK SC", "Regular");
    ASSERT_NE (sc, nullptr);
    EXPECT_EQ (sc->getName(), "Noto Sans CJK SC");
    // A style the file does not hold is refused with null, not replaced by the regular face.
    EXPECT_EQ (padkit::ui::FontFileTypeface::open (collection, "Noto Sans CJK SC", "Bold"), nullptr);
    EXPECT_EQ (padkit::ui::FontFileTypeface::open (collection, "No Such Family", "Regular"), nullptr);

    // At one font height an ideograph is as tall as the Latin face's capitals
    // and their ascenders, not a fifth smaller, and stays inside its line.
    const auto latin = padkit::ui::FontFileTypeface::open (juce::File ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), "DejaVu Sans", "Book");
    ASSERT_NE (latin, nullptr);
    // Lays out text at height 100 with the baseline at the face's ascent scaled to 100, so the
    // line spans y 0 to 100 and the glyph box can be checked against that span.
    const auto inkHeight = [] (juce::Typeface::Ptr face, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (face).withHeight (100.0f), text, 0.0f, face->getAscent() * 100.0f);
        return glyphs.getBoundingBox (0, -1, false);
    };
    const auto ideograph = inkHeight (sc, juce::CharPointer_UTF8 ("\xe5\x9b\xbd")); // 国
    const auto capital = inkHeight (latin, "Hd");
    // With 0.95, capitals 70 px tall would need an ideograph taller than 66.5 px.
    EXPECT_GT (ideograph.getHeight(), capital.getHeight() * 0.95f);
    EXPECT_GE (ideograph.getY(), 0.0f);
    EXPECT_LE (ideograph.getBottom(), 100.0f);

    // 4096 bytes from a fixed seed give the same non-font file on every run. Both it and a missing
    // path must give null rather than a broken face.
    test::ScopedTempDir dir;
    const auto garbage = dir / "garbage.ttf";
    juce::MemoryBlock noise (4096);
    juce::Random (7).fillBitsRandomly (noise.getData(), noise.getSize());
    ASSERT_TRUE (garbage.replaceWithData (noise.getData(), noise.getSize()));
    EXPECT_EQ (padkit::ui::FontFileTypeface::open (garbage, "DejaVu Sans", "Book"), nullptr);
    EXPECT_EQ (padkit::ui::FontFileTypeface::open (dir / "missing.ttf", "DejaVu Sans", "Book"), nullptr);
}

// One glyph in a label, drawn white on black.
juce::Image glyph (const juce::String& text)
{
    // A 40 x 32 label with a 24 px font, so one glyph fits. The black background leaves ink at
    // zero unless a glyph is drawn.
    juce::Label label;
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setFont (juce::Font (24.0f));
    label.setText (text, juce::dontSendNotification);
    label.setSize (40, 32);
    return render (label);
}

// Counts pixels brighter than 0.5 over the whole image, so only the white text counts.
int ink (const juce::Image& image)
{
    return countPixels (image, image.getBounds(), [] (juce::Colour c)
                        { return c.getBrightness() > 0.5f; });
}

// Members are built in order, so lf exists before it is installed and before the typeface takes
// it. They are destroyed in reverse, so the typeface goes before the installation scope and lf.
// The lambda reads language at each call, which is how a test changes the interface language.
struct TypefaceFixture : ::testing::Test
{
    padkit::LookAndFeel lf;
    ScopedDefaultLookAndFeel installed{ lf };
    juce::String language = "en";
    InterfaceTypeface typeface{ lf, [this]
                                { return language; } };
};

// Names come from users' files in any script: every interface language draws
// them, each character from the first face that has it.
TEST_F (TypefaceFixture, EveryScriptDrawsGlyphsInEveryInterfaceLanguage)
{
    // The Latin face is current, so 日 and 語 can only come from a fallback face.
    typeface.apply();
    ASSERT_EQ (typeface.getCurrentTypefaceName(), "DejaVu Sans");
    const auto latinNichi = glyph (juce::CharPointer_UTF8 ("\xe6\x97\xa5")); // 日
    const auto latinGo = glyph (juce::CharPointer_UTF8 ("\xe8\xaa\x9e"));    // 語
    EXPECT_GT (ink (latinNichi), 40);
    // A fallback that drew the same box for both would fail here and on the next line.
    EXPECT_GT (ink (latinGo), ink (latinNichi)); // 語 has far more strokes than 日
    EXPECT_FALSE (sameImages (latinNichi, latinGo));

    // Characters no installed face has are marked by one box each, never dropped;
    // invisible formatting characters stay invisible.
    const auto missing = glyph (juce::CharPointer_UTF8 ("\xf4\x8f\xbf\xbd")); // U+10FFFD, private use
    // A second uncovered character must draw exactly the same image as the first, which shows a
    // fixed box rather than some glyph.
    const auto missing2 = glyph (juce::CharPointer_UTF8 ("\xf4\x8f\xbf\xbc"));
    EXPECT_GT (ink (missing), 20);
    EXPECT_TRUE (sameImages (missing, missing2));
    EXPECT_EQ (ink (glyph (juce::CharPointer_UTF8 ("\xe2\x80\x8d"))), 0); // zero-width joiner

    struct Case
    {
        const char* name;
        const char* utf8;
    };
    // Each case must leave more than 10 bright pixels, so a dropped character (0 ink) fails.
    const Case scripts[] = {
        { "Korean", "\xed\x95\x9c" },     // 한
        { "Cyrillic", "\xd0\x96" },       // Ж
        { "Greek", "\xce\xa9" },          // Ω
        { "Arabic", "\xd8\xb9" },         // ع
        { "Hiragana", "\xe3\x81\x82" },   // あ
        { "Emoji", "\xf0\x9f\x98\x80" },  // 😀: a glyph where a face has one, else the box
        { "Devanagari", "\xe0\xa4\x95" }, // क
    };
    for (const auto& c : scripts)
        EXPECT_GT (ink (glyph (juce::CharPointer_UTF8 (c.utf8))), 10) << c.name;

    // After the switch the CJK face is primary, and every other script must still fall back.
    language = "ja";
    typeface.onLanguageChanged();
    ASSERT_EQ (typeface.getCurrentTypefaceName(), "Noto Sans CJK JP");
    const auto nichi = glyph (juce::CharPointer_UTF8 ("\xe6\x97\xa5"));
    const auto go = glyph (juce::CharPointer_UTF8 ("\xe8\xaa\x9e"));
    EXPECT_GT (ink (nichi), 40);
    EXPECT_GT (ink (go), ink (nichi));
    EXPECT_FALSE (sameImages (nichi, go));
    // The fallback glyph is the CJK face's own, at the same size.
    EXPECT_NEAR ((double) ink (latinNichi), (double) ink (nichi), 0.15 * ink (nichi));
    for (const auto& c : scripts)
        EXPECT_GT (ink (glyph (juce::CharPointer_UTF8 (c.utf8))), 10) << c.name << " in Japanese";

    language = "zh-CN";
    typeface.onLanguageChanged();
    ASSERT_EQ (typeface.getCurrentTypefaceName(), "Noto Sans CJK SC");
    const auto zhong = glyph (juce::CharPointer_UTF8 ("\xe4\xb8\xad")); // 中
    const auto wen = glyph (juce::CharPointer_UTF8 ("\xe6\x96\x87"));   // 文
    EXPECT_GT (ink (zhong), 40);
    EXPECT_FALSE (sameImages (zhong, wen));
    // The CJK face must still draw Latin text, either from its own glyphs or through fallback.
    EXPECT_GT (ink (glyph ("Zento")), 40) << "Latin in the CJK face";

    const auto dir = screenshotsDir ("fonts");
    savePng (latinNichi, dir.getChildFile ("en-nichi-from-fallback.png"));
    savePng (missing, dir.getChildFile ("en-missing-box.png"));
    savePng (nichi, dir.getChildFile ("ja-nichi.png"));
    savePng (go, dir.getChildFile ("ja-go.png"));
    savePng (zhong, dir.getChildFile ("zh-zhong.png"));
}

// find returns a file and a face index, and the index must be set for a face inside a collection.
// findForCharacter walks the preferred list in order: 'A' stops at DejaVu Sans, while 日 skips it
// and lands on the JP face.
TEST (SystemFonts, FindsFacesAndTheFirstFaceWithACharacter)
{
    using padkit::ui::SystemFonts;
    const auto latin = SystemFonts::find ("DejaVu Sans", "Book");
    ASSERT_TRUE (latin.isValid()) << "fonts-dejavu-core is installed by scripts/setup";
    EXPECT_TRUE (latin.file.existsAsFile());
    const auto cjk = SystemFonts::find ("Noto Sans CJK KR", "Bold");
    ASSERT_TRUE (cjk.isValid()) << "fonts-noto-cjk is installed by scripts/setup";
    EXPECT_GE (cjk.index, 0);
    EXPECT_FALSE (SystemFonts::find ("No Such Family", "Regular").isValid());

    const juce::StringArray preferred{ "DejaVu Sans", "Noto Sans CJK JP" };
    EXPECT_EQ (SystemFonts::findForCharacter ('A', preferred, false).family, "DejaVu Sans");
    EXPECT_EQ (SystemFonts::findForCharacter (0x65e5, preferred, false).family, "Noto Sans CJK JP"); // 日
    EXPECT_EQ (SystemFonts::findForCharacter (0x65e5, { "Noto Sans CJK KR" }, true).family, "Noto Sans CJK KR");
    // With no face covering the character, the result is invalid rather than a guess.
    EXPECT_FALSE (SystemFonts::findForCharacter (0x10fffd, preferred, false).isValid());
}

// Latin text drawn before a switch is laid out again with the new face's widths.
TEST_F (TypefaceFixture, TextDrawnBeforeTheSwitchIsLaidOutAgain)
{
    // Draws through juce::Graphics with a plain 15 px font, so the face comes from the installed
    // default look and feel at draw time.
    const auto draw = []
    {
        return render (200, 30, [] (juce::Graphics& g)
                       {
                           g.setColour (juce::Colours::white);
                           g.setFont (15.0f);
                           g.drawFittedText ("WWWW", 0, 0, 200, 30, juce::Justification::centred, 1); });
    };
    // Ink width is the distance from the leftmost to the rightmost column with a pixel above alpha
    // 128.
    const auto inkWidth = [] (const juce::Image& image)
    {
        const auto left = leftmostPixel (image, image.getBounds(), [] (juce::Colour c)
                                         { return c.getAlpha() > 128; });
        int right = -1;
        // Scans columns from the right and stops at the first one with ink.
        for (int x = image.getWidth(); --x >= 0 && right < 0;)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                    right = x;
        return right - left;
    };

    typeface.apply();
    const auto latin = inkWidth (draw());
    language = "ja";
    typeface.onLanguageChanged();
    const auto japanese = inkWidth (draw());

    // After the switch, a plain Font resolves to the Japanese face, so this layout gives the width
    // the redrawn text should have.
    juce::Font cjkFont (15.0f);
    juce::GlyphArrangement expected;
    expected.addLineOfText (cjkFont, "WWWW", 0.0f, 0.0f);
    EXPECT_NEAR (japanese, expected.getBoundingBox (0, -1, false).getWidth(), 3.0f); // ink leaves out the side bearings
    // Reused Latin widths would keep japanese near latin; it must be more than 4 px narrower.
    EXPECT_LT (japanese, latin - 4);
}

TEST_F (TypefaceFixture, LabelOnScreenTakesTheNewFaceOnLanguageChange)
{
    // addToDesktop needs a native window, so the test stops without a display.
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    typeface.apply();

    juce::Component window;
    juce::Label label;
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setFont (juce::Font (24.0f));
    label.setText (juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"), juce::dontSendNotification); // 日本語
    label.setBounds (0, 0, 120, 32);
    window.addAndMakeVisible (label);
    window.setSize (120, 32);
    window.addToDesktop (0);

    // Rendering while on the desktop makes the label resolve its font now, so a stale face would
    // show after the switch.
    const auto before = render (label); // resolves the label's face: the Latin one
    language = "ja";
    typeface.onLanguageChanged();
    const auto after = render (label);
    window.removeFromDesktop();

    EXPECT_FALSE (sameImages (before, after));
    // After the switch, the three characters must give more than 150 bright pixels.
    EXPECT_GT (ink (after), 150);

    // Only a 2x screenshot of mixed Japanese and Latin text at 18 px, for checking by eye.
    juce::Label japanese;
    japanese.setSize (400, 40);
    japanese.setColour (juce::Label::backgroundColourId, juce::Colour (0xff424242));
    japanese.setFont (juce::Font (18.0f));
    japanese.setText (juce::CharPointer_UTF8 ("\xe3\x82\xb5\xe3\x83\xb3\xe3\x83\x97\xe3\x83\xab\xe3\x82\x92\xe6\x9b\xb8\xe3\x81\x8d\xe5\x87\xba\xe3\x81\x99 ZENTO-8"), juce::dontSendNotification); // サンプルを書き出す
    savePng (render (japanese, 2.0f), screenshotsDir ("fonts").getChildFile ("ja-label@2x.png"));
}
} // namespace
