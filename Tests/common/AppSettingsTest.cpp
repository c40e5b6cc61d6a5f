/*
 * Tests for the settings store: they build settings against a temporary settings file and
 * translations folder, change them through setters, and check the JSON on disk, the chosen
 * language and the loaded translation, the listeners and the autosave. ScopedEnv controls the
 * locale variables the first start reads, and SettingsFixture gives each test a fresh folder
 * holding an English and a German translation. Translations are installed as global JUCE mappings,
 * so each test that loads one clears them at its end, so that later tests start without a
 * translation.
 */
#include "common/AppSettings.h"
#include "common/ClockTimer.h"
#include "common/JsonFile.h"
#include "common/LocaleNotifier.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Sets or, for a null value, removes one environment variable for the lifetime of the object and
// then restores the old value or the old absence; the name is kept as a pointer, so it must
// outlive the object.
class ScopedEnv
{
public:
    ScopedEnv (const char* nameIn, const char* value)
        : name (nameIn)
    {
        // An existing value is remembered first, because the setenv or unsetenv below would
        // overwrite it.
        if (const char* old = std::getenv (name))
            previous = juce::String (old), hadValue = true;

        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }

    ~ScopedEnv()
    {
        if (hadValue)
            setenv (name, previous.toRawUTF8(), 1);
        else
            unsetenv (name);
    }

private:
    // Only the pointer is stored, so string literals are the expected argument.
    const char* name;
    juce::String previous;
    // Tells the destructor whether to restore the old value or to remove the variable.
    bool hadValue = false;
};

/** Settings in a temporary folder, with a translations folder holding the given files. */
struct SettingsFixture : ::testing::Test
{
    test::ScopedTempDir temp;
    // Sits in a subfolder that does not exist yet, so the first save must also create the folder.
    juce::File settingsFile = temp / "settings/settings.json";
    juce::File translations = temp / "Translations";

    void SetUp() override
    {
        translations.createDirectory();
        // Both files use "test" as their language name, so tests tell them apart by the translated
        // text, not by the name.
        writeTranslation ("en.txt", "OK", "OK");
        writeTranslation ("de.txt", "Cancel", "Abbrechen");
    }

    void writeTranslation (const juce::String& file, const juce::String& key, const juce::String& value)
    {
        // Writes a file with one mapping, for example "language: test" followed by "Cancel" =
        // "Abbrechen".
        translations.getChildFile (file).replaceWithText ("language: test\n\n\"" + key + "\" = \"" + value + "\"\n");
    }

    std::unique_ptr<common::AppSettings> make()
    {
        return std::make_unique<common::AppSettings> (settingsFile, translations);
    }

    // The settings as they are on disk, which lets tests tell saved values from values still
    // pending.
    juce::var stored() const { return common::JsonFile::read (settingsFile); }
};

struct RecordingListener : common::AppSettings::Listener
{
    juce::Array<juce::Identifier> keys;
    // Records each changed key in order, so the test can check both which notifications arrive and
    // how many.
    void onPropertyDidChange (common::AppSettings*, const juce::Identifier& key) override { keys.add (key); }
};

struct CountingObserver : common::LocaleObserver
{
    int calls = 0;
    // Counts notifications, which shows whether an observer added twice is called twice.
    void onLanguageChanged() override { ++calls; }
};
} // namespace

TEST (LanguageLookup, MatchesIdThenPrefixThenDefaultsToEnglish)
{
    // Each case pairs a language text with the table index it must select: exact ids match without
    // regard to case, a region such as "de-DE" or "zh-TW" falls back to its prefix, and unknown or
    // empty text selects index 0.
    const struct
    {
        const char* text;
        int index;
    } cases[] = {
        { "en", 0 },
        { "EN", 0 },
        { "de", 2 },
        { "de-DE", 2 },
        { "pt-BR", 6 },
        { "zh-CN", 7 },
        { "zh-TW", 7 },
        { "ja", 8 },
        { "ko", 0 },
        { "", 0 },
        { "x", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (common::AppSettings::internalLookupGuiLangIndex (c.text), c.index) << c.text;
}

TEST_F (SettingsFixture, FirstStartTakesTheSystemLanguageAndWritesDefaults)
{
    // LANG alone decides here; "ko" and the plain "C" locale have no table entry and become "en".
    const struct
    {
        const char* lang;
        const char* expected;
    } cases[] = { { "de_DE.UTF-8", "de" }, { "ko_KR.UTF-8", "en" }, { "pt_BR.UTF-8", "pt" }, { "C", "en" } };

    for (const auto& c : cases)
    {
        // Removing the file makes each case a first start.
        settingsFile.deleteFile();
        // These variables are removed so that the LANG value of the case is the only locale
        // source.
        ScopedEnv language ("LANGUAGE", nullptr), all ("LC_ALL", nullptr), messages ("LC_MESSAGES", nullptr);
        ScopedEnv lang ("LANG", c.lang);

        auto settings = make();
        // Defaults that are not yet on disk make a fresh settings object dirty and schedule an
        // autosave.
        EXPECT_TRUE (settings->isDirty());
        EXPECT_TRUE (settings->isAutosavePending());
        EXPECT_EQ (settings->getGuiLangId(), c.expected) << c.lang;

        // Writes at once instead of waiting for the autosave delay.
        settings->saveIfNeeded();
        const auto json = stored();
        EXPECT_TRUE ((bool) json["WarnOverwriting"].isBool());
        EXPECT_TRUE ((bool) json["WarnOverwriting"]);
        EXPECT_TRUE ((bool) json["WarnDeleting"]);
        EXPECT_EQ (json["GuiLangId"].toString(), c.expected);
    }
}

TEST_F (SettingsFixture, GermanTranslationIsLoadedAtStart)
{
    ScopedEnv lang ("LANGUAGE", "de_DE");
    auto settings = make();
    EXPECT_EQ (juce::translate ("Cancel"), "Abbrechen");
    // Lowercase "cancel" gets the same translation, so lookups ignore case.
    EXPECT_EQ (juce::translate ("cancel"), "Abbrechen"); // keys ignore case
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (SettingsFixture, MissingTranslationFallsBackToEnglishButKeepsTheId)
{
    settingsFile.getParentDirectory().createDirectory();
    // A stored "ja" with no ja.txt in the folder: the id and its index 8 are kept, but the English
    // file is loaded, as its untranslated "Cancel" shows.
    settingsFile.replaceWithText (R"({ "GuiLangId": "ja" })");

    auto settings = make();
    EXPECT_EQ (settings->getGuiLangId(), "ja");
    EXPECT_EQ (settings->getGuiLangIdAsIndex(), 8);
    ASSERT_NE (juce::LocalisedStrings::getCurrentMappings(), nullptr);
    EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings()->getLanguageName(), "test");
    EXPECT_EQ (juce::translate ("Cancel"), "Cancel");
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (SettingsFixture, IndexOutsideTheTableSelectsEnglish)
{
    auto settings = make();

    for (int index : { 9, -1, 100 })
    {
        // Switching to index 2 first makes sure each out-of-range index really changes the id back
        // to "en" and does not just leave it as it was.
        settings->setGuiLangIdWithIndex (2);
        settings->setGuiLangIdWithIndex (index);
        EXPECT_EQ (settings->getGuiLangId(), "en") << index;
    }

    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (SettingsFixture, NonObjectFileIsTreatedAsEmptyAndOverwritten)
{
    // An array, invalid text, an empty file and a bare JSON string all read as empty settings with
    // defaults, and the save replaces each with an object.
    for (const char* content : { "[1, 2, 3]", "not json at all", "", "\"text\"" })
    {
        settingsFile.getParentDirectory().createDirectory();
        settingsFile.replaceWithText (content);

        auto settings = make();
        EXPECT_TRUE (settings->getShowTooltips());
        settings->saveIfNeeded();
        EXPECT_TRUE (stored().isObject()) << content;
    }
}

TEST_F (SettingsFixture, NumericBooleansAreReadAndWrittenBackAsBooleans)
{
    settingsFile.getParentDirectory().createDirectory();
    // 0 and 1 are read as false and true and written back as booleans; the unknown nested "Custom"
    // value must survive the save unchanged.
    settingsFile.replaceWithText (R"({ "WarnOverwriting": 0, "WarnDeleting": 1, "Custom": { "a": [1, 2] } })");

    auto settings = make();
    EXPECT_FALSE (settings->getWarnOverwriting());
    EXPECT_TRUE (settings->getWarnDeleting());
    settings->saveIfNeeded();

    const auto json = stored();
    EXPECT_TRUE (json["WarnOverwriting"].isBool());
    EXPECT_FALSE ((bool) json["WarnOverwriting"]);
    EXPECT_TRUE (json["WarnDeleting"].isBool());
    EXPECT_EQ (json["Custom"]["a"][1], juce::var (2)) << "unknown keys are kept";
}

TEST_F (SettingsFixture, ListenersAreCalledAsynchronouslyOnceAndLocaleObserversOnlyForTheLanguage)
{
    auto settings = make();
    // Construction queues its own notifications; pumping first keeps them out of the listener
    // recorded below.
    test::pumpFor (20); // drain the notifications of construction

    RecordingListener listener;
    common::LocaleNotifier notifier;
    CountingObserver observer;
    // The observer is added twice and a null listener is added too; the counts below show that the
    // duplicate does not double the call and that the null entry does no harm.
    notifier.addObserver (&observer);
    notifier.addObserver (&observer);
    settings->addListener (&listener);
    settings->addListener (&notifier);
    settings->addListener (nullptr);

    settings->setShowTooltips (false);
    EXPECT_TRUE (listener.keys.isEmpty()) << "must not be called synchronously";
    test::pumpUntil ([&]
                     { return ! listener.keys.isEmpty(); });
    // Pumping on after the first call catches any second notification for the same change.
    test::pumpFor (20);
    EXPECT_EQ (listener.keys, juce::Array<juce::Identifier>{ common::AppSettings::PidShowTooltips });
    // A change to the tooltips must not reach locale observers; only the language change below
    // does, and only once.
    EXPECT_EQ (observer.calls, 0);

    settings->setGuiLangIdWithIndex (2);
    test::pumpUntil ([&]
                     { return observer.calls > 0; });
    test::pumpFor (20);
    EXPECT_EQ (observer.calls, 1);

    settings->removeListener (&listener);
    settings->removeListener (&notifier);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (SettingsFixture, AutosaveWritesOnceAfterTheLastChangeAndDestructorWritesPending)
{
    {
        auto settings = make();
        // Saving first leaves the file without "AutoUpdate" pending, so the change below is the
        // only unsaved one.
        settings->saveIfNeeded();
        EXPECT_FALSE (settings->isDirty());

        settings->setAutoUpdate (false);
        EXPECT_TRUE (settings->isDirty());
        EXPECT_TRUE (settings->isAutosavePending());
        // Still absent on disk, so the value checked after the block can only come from the
        // destructor.
        EXPECT_TRUE ((bool) stored()["AutoUpdate"].isVoid());
    }

    EXPECT_FALSE ((bool) stored()["AutoUpdate"]) << "destructor writes pending changes";
}

TEST_F (SettingsFixture, AutosaveFiresThreeSecondsAfterTheLastChange)
{
    // The test relies on this clock's advance calls to drive the autosave delay instead of real
    // time.
    common::ClockTimer::ManualClock clock;
    auto settings = make();
    settings->saveIfNeeded();

    settings->setShowTooltips (false);
    clock.advance (1500);
    // The second change restarts the delay, so the file is written 3000 ms after this line, not
    // after the first change; at 2999 ms it is still unwritten.
    settings->setShowTooltips (true); // restarts the delay
    clock.advance (2999);
    EXPECT_TRUE (settings->isDirty()) << "not before 3 s after the last change";
    EXPECT_TRUE (stored()["ShowTooltips"].isVoid());
    clock.advance (1);
    EXPECT_FALSE (settings->isDirty()) << "written at 3 s";
    EXPECT_TRUE ((bool) stored()["ShowTooltips"]);
}

TEST_F (SettingsFixture, UnwritableFolderKeepsTheSettingsDirty)
{
    auto settings = make();
    settings->saveIfNeeded();

    // A folder where the file should be makes every write fail.
    settingsFile.deleteFile();
    // A folder is created where the file should be, with a child file inside, so the write cannot
    // replace it.
    settingsFile.getChildFile ("keep").create();
    settings->setWarnDeleting (false);
    settings->saveIfNeeded();
    EXPECT_TRUE (settings->isDirty());

    // Once the blocking folder is gone, the next save succeeds and the pending value reaches the
    // disk.
    settingsFile.deleteRecursively();
    settings->saveIfNeeded();
    EXPECT_FALSE (settings->isDirty());
    EXPECT_FALSE ((bool) stored()["WarnDeleting"]);
}
