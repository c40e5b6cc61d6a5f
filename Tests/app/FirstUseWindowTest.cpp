// What a first-time user meets in the real window: names in any script and
// the language list drawn with glyphs in the English interface, dialog fields
// that take the keyboard, and an import that asks before it replaces
// anything. The same screens are shot in German and Japanese. Screenshots go
// to the build folder's screenshot folder ("first-use-...").

#include "AppDriver.h"
#include "EditorLayout.h"
#include "FakeDrive.h"
#include "preferences/PreferencesComponent.h"
#include "preferences/PreferencesSection.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");

// Where the Preferences item lies below the menu bar: after Restore and a separator.
constexpr int preferencesItem = restoreItem + 32;

const char* const slotFileNames[] = {
    "\xe3\x82\xad\xe3\x83\x83\xe3\x82\xaf_01.wav",                 // キック_01
    "\xe5\xba\x95\xe9\xbc\x93.wav",                                // 底鼓
    "\xd0\x91\xd0\xb0\xd1\x81 \xce\xa9 \xed\x95\x9c \xd8\xb9.wav", // Бас Ω 한 ع
    "Loop.wav",
};

void writeTone (const juce::File& file, double seconds)
{
    const int rate = 44100;
    const auto frames = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (2, frames);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < frames; ++n)
            buffer.setSample (ch, n, 0.4f * std::sin ((float) n * 0.05f));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

/** Bank 1 holds one slot per file name above. */
void seedDataSet (const juce::File& home)
{
    const juce::String slotLetters[] = { "A", "B", "C", "D" };
    for (int i = 0; i < 4; ++i)
    {
        const auto file = home.getChildFile (juce::CharPointer_UTF8 (slotFileNames[i]));
        writeTone (file, 1.0);
        const auto result = runTool (home, { "assign", "1", slotLetters[i], file.getFullPathName() });
        ASSERT_EQ (result.first, 0) << result.second;
    }
}

/** The name cells of the slot list and the language combo of the
    Preferences panel, in the window's client area. */
struct FirstUseLayout
{
    juce::Rectangle<int> nameCells[4], languageCombo;

    FirstUseLayout (int width, int height)
    {
        test::ScopedProjectDir project;
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");
        {
            MainComponent main;
            main.setSize (width, height);
            auto& table = main.getEditor().getSlotView()->getTable();
            const auto& header = table.getHeader();
            for (int i = 0; i < 4; ++i)
            {
                // The name column lies between the number column and the loop and time columns.
                const auto row = table.getRowPosition (i, true);
                nameCells[i] = main.getLocalArea (&table, row.withX (header.getColumnPosition (1).getX()).withWidth (header.getColumnPosition (1).getWidth()));
            }

            auto* panel = dynamic_cast<preferences::PreferencesComponent*> (main.getMainCommandTarget().getPreferencesComponent());
            if (panel != nullptr)
            {
                auto* section = panel->getSection (panel->getNumSections() - 1);
                auto* combo = section->getItemComponent (section->getNumItems() - 1);
                languageCombo = main.getLocalArea (combo, combo->getLocalBounds());
            }
        }
        common::AppSettingsSingleton::deleteInstance();
    }
};

/** How many columns of the area hold pixels that stand out from its
    background, taken at its left edge: the width of the text drawn there. */
int inkColumns (const juce::Image& shot, juce::Rectangle<int> area)
{
    const auto background = shot.getPixelAt (area.getX() + 1, area.getCentreY()).getPerceivedBrightness();
    int columns = 0;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (std::abs (shot.getPixelAt (x, y).getPerceivedBrightness() - background) > 0.3f)
            {
                ++columns;
                break;
            }
    return columns;
}

struct App
{
    std::unique_ptr<AppProcess> process;
    WindowInfo main;
    juce::Point<int> origin; // the client area's top left on the screen

    App (const juce::File& home, const juce::String& lang, const juce::StringArray& args = {})
        : process (std::make_unique<AppProcess> (home, lang, args))
    {
        main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                              { return w.width >= 1280 && w.height >= 760; });
        if (main.id.isEmpty())
            return;

        run ({ "xdotool", "windowactivate", "--sync", main.id });
        juce::Thread::sleep (800);
        origin = screenPoint (main, { 0, 0 });
    }

    void moveTo (juce::Point<int> p) const
    {
        run ({ "xdotool", "mousemove", "--window", main.id, "--sync", juce::String (p.x), juce::String (p.y) });
        juce::Thread::sleep (60);
    }

    void clickAt (juce::Point<int> p) const
    {
        moveTo (p);
        run ({ "xdotool", "click", "1" });
        juce::Thread::sleep (400);
    }

    juce::Image shoot (const juce::String& name) const
    {
        return juce::ImageFileFormat::loadFrom (screenshot (name));
    }

    int quit() const
    {
        process->interrupt();
        return process->waitForExit (30000);
    }
};

/** Opens the language list of the Preferences panel and returns the ink of
    each of its nine rows, top to bottom; the list is left open. */
std::vector<int> openLanguageList (const App& app, const FirstUseLayout& layout, const juce::String& shotName)
{
    openFileMenuItem (app.main, preferencesItem);
    juce::Thread::sleep (500);
    const auto before = app.shoot (shotName + "-panel");
    app.clickAt (layout.languageCombo.getCentre());
    juce::Thread::sleep (600);
    const auto after = app.shoot (shotName);

    // The list is where the screen changed, above or below the combo box.
    const auto comboOnScreen = layout.languageCombo + app.origin;
    juce::Rectangle<int> changed;
    for (int y = 0; y < after.getHeight(); ++y)
    {
        if (y >= comboOnScreen.getY() && y < comboOnScreen.getBottom())
            continue;

        for (int x = comboOnScreen.getX() - 20; x < comboOnScreen.getRight() + 20; ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                changed = changed.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : changed.getUnion ({ x, y, 1, 1 });
    }

    std::vector<int> rows;
    if (changed.getHeight() < 9 * 10)
        return rows;

    const auto rowHeight = changed.getHeight() / 9;
    for (int i = 0; i < 9; ++i)
        rows.push_back (inkColumns (after, { changed.getX() + 4, changed.getY() + i * rowHeight + 2, changed.getWidth() - 8, rowHeight - 4 }));

    return rows;
}
} // namespace

TEST (FirstUseWindow, NamesInAnyScriptAndTheLanguageListShowGlyphsInTheEnglishInterface)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;
    seedDataSet (home.get());

    App app (home.get(), "en_US.UTF-8");
    ASSERT_FALSE (app.main.id.isEmpty());
    const FirstUseLayout layout (app.main.width, app.main.height);
    const auto shot = app.shoot ("first-use-01-names-en");
    ASSERT_TRUE (shot.isValid());

    // Three katakana and "_01", two ideographs, and a name of four scripts all
    // reach the screen: before, the first showed "_01" alone and the second nothing.
    const auto kick = inkColumns (shot, layout.nameCells[0] + app.origin);
    const auto drum = inkColumns (shot, layout.nameCells[1] + app.origin);
    const auto mixed = inkColumns (shot, layout.nameCells[2] + app.origin);
    const auto latin = inkColumns (shot, layout.nameCells[3] + app.origin); // "Loop"
    EXPECT_GT (latin, 15);
    EXPECT_GT (kick, latin + 15) << "キック_01 drew " << kick << " columns";
    EXPECT_GT (drum, 18) << "底鼓 drew " << drum << " columns";
    EXPECT_GT (mixed, latin + 12) << "the mixed name drew " << mixed << " columns";

    // Each language in its own script, with 简体中文 and 日本語 last.
    const auto rows = openLanguageList (app, layout, "first-use-02-language-list-en");
    ASSERT_EQ (rows.size(), 9u) << "the list did not open";
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_GT (rows[i], 15) << "row " << i << " of the language list is empty";
    EXPECT_GT (rows[7], 25) << "简体中文";
    EXPECT_GT (rows[8], 20) << "日本語";
    keys ({ "Escape" });
    keys ({ "Escape" });

    EXPECT_EQ (app.quit(), 0);
}

TEST (FirstUseWindow, TypedBpmAndCollectionNameLandAndImportAsksFirst)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;
    test::FakeDrive drive;
    seedDataSet (home.get());

    {
        App app (home.get(), "en_US.UTF-8", { "--system-root", drive.sys.get().getFullPathName() });
        ASSERT_FALSE (app.main.id.isEmpty());
        const EditorLayout layout (app.main.width, app.main.height);

        // Loop on a slot without a BPM asks for one; the caret is in the field.
        app.clickAt (layout.slotRows[3]);
        app.clickAt (layout.loop);
        ASSERT_FALSE (waitForWindow ("Please enter BPM.", 10000).id.isEmpty()) << "no BPM prompt";
        juce::Thread::sleep (400);
        type ("128.5");
        app.shoot ("first-use-03-bpm-typed-en");
        keys ({ "Return" });
        EXPECT_TRUE (waitForNoWindow ("Please enter BPM.", 5000)) << "Return did not confirm the typed BPM";

        // Bank 1 dropped into the collection: the typed name replaces the offered one.
        app.moveTo (layout.bankRows[0]);
        run ({ "xdotool", "mousedown", "1" });
        for (int step = 1; step <= 12; ++step)
            app.moveTo (layout.bankRows[0] + (layout.collectionStrip - layout.bankRows[0]) * step / 12);
        juce::Thread::sleep (900);
        for (int step = 1; step <= 6; ++step)
            app.moveTo (layout.collectionStrip + (layout.collectionDrop - layout.collectionStrip) * step / 6);
        juce::Thread::sleep (200);
        run ({ "xdotool", "mouseup", "1" });
        ASSERT_FALSE (waitForWindow ("Save As", 10000).id.isEmpty()) << "no name asked for the unnamed bank";
        juce::Thread::sleep (400);
        type ("My Kit");
        app.shoot ("first-use-04-collection-name-typed-en");
        keys ({ "Return" });
        EXPECT_TRUE (waitForNoWindow ("Save As", 5000));
        juce::Thread::sleep (3500); // past the autosave delay
        EXPECT_EQ (app.quit(), 0);
    }

    const auto edited = runTool (home.get(), { "show" }).second;
    const auto slots = slotLinesOf (edited, 1);
    ASSERT_EQ (slots.size(), 4) << edited;
    EXPECT_TRUE (slots[3].contains ("BPM 128.50")) << edited;
    EXPECT_TRUE (slots[3].contains ("  loop  ")) << edited;
    EXPECT_TRUE (edited.contains ("\"My Kit\"")) << edited;
    EXPECT_FALSE (edited.contains ("Untitled BANK")) << edited;

    {
        App app (home.get(), "en_US.UTF-8", { "--system-root", drive.sys.get().getFullPathName() });
        ASSERT_FALSE (app.main.id.isEmpty());

        // Import: the drive, then the question; No leaves everything as it was.
        openFileMenuItem (app.main, importItem);
        ASSERT_FALSE (waitForWindow ("Import", 10000).id.isEmpty()) << "no drive selection";
        juce::Thread::sleep (400);
        keys ({ "Return" });
        juce::Thread::sleep (800);
        const auto question = waitForWindow ("Import", 10000);
        ASSERT_FALSE (question.id.isEmpty()) << "no question before the import";
        app.shoot ("first-use-05-import-question-en");
        keys ({ "Escape" });
        EXPECT_TRUE (waitForNoWindow ("Import", 5000));
        juce::Thread::sleep (1000);
        EXPECT_TRUE (visibleWindowsNamed ("Import").isEmpty()) << "the import ran after No";
        EXPECT_EQ (app.quit(), 0);
    }

    EXPECT_EQ (runTool (home.get(), { "show" }).second, edited) << "No changed the data set";
}

// The same screens in German and Japanese, for the eye; the checks that
// matter above hold in every language, so here they are brief.
TEST (FirstUseWindow, GermanAndJapaneseScreens)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";

    for (const auto& [lang, tag] : { std::pair<juce::String, juce::String> ("de_DE.UTF-8", "de"), { "ja_JP.UTF-8", "ja" } })
    {
        SCOPED_TRACE (tag);
        test::ScopedTempDir home;
        test::FakeDrive drive;
        seedDataSet (home.get());

        App app (home.get(), lang, { "--system-root", drive.sys.get().getFullPathName() });
        ASSERT_FALSE (app.main.id.isEmpty());
        const FirstUseLayout first (app.main.width, app.main.height);
        const EditorLayout layout (app.main.width, app.main.height);

        const auto shot = app.shoot ("first-use-01-names-" + tag);
        EXPECT_GT (inkColumns (shot, first.nameCells[1] + app.origin), 18) << "底鼓";

        app.clickAt (layout.slotRows[3]);
        app.clickAt (layout.loop);
        juce::Thread::sleep (1500);
        type ("98,5");
        app.shoot ("first-use-03-bpm-typed-" + tag);
        keys ({ "Return" });
        juce::Thread::sleep (800);

        openFileMenuItem (app.main, importItem);
        juce::Thread::sleep (800);
        keys ({ "Return" });
        juce::Thread::sleep (1200);
        app.shoot ("first-use-05-import-question-" + tag);
        keys ({ "Escape" });
        juce::Thread::sleep (800);

        const auto rows = openLanguageList (app, first, "first-use-02-language-list-" + tag);
        EXPECT_EQ (rows.size(), 9u);
        keys ({ "Escape" });
        keys ({ "Escape" });

        juce::Thread::sleep (3500); // past the autosave delay
        EXPECT_EQ (app.quit(), 0);
        const auto show = runTool (home.get(), { "show" }).second;
        EXPECT_TRUE (slotLinesOf (show, 1)[3].contains ("BPM 98.50")) << show;
    }
}
