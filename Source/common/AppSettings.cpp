/*
 * Keeps the application's settings as properties of one JSON object stored in settings.json, with
 * typed getters that supply a default for a missing key. Every setter goes through setProperty.
 * That marks the Impl dirty, restarts a save timer of three seconds, sends a change message and
 * queues a Listener notification on the message thread. The file is written atomically when the
 * timer fires, when saveIfNeeded is called, or when Impl is destroyed. The interface language is
 * resolved against a fixed table, first by exact id and then by two-letter prefix, and choosing a
 * language installs its translation file as the current JUCE mappings. AppSettingsSingleton holds
 * one shared instance.
 */
#include "common/AppSettings.h"

#include "common/AppConstants.h"
#include "common/AppConstantsNativeHelper.h"
#include "common/ClockTimer.h"
#include "common/JsonFile.h"

namespace common
{
const juce::Identifier AppSettings::PidWarnOverwriting ("WarnOverwriting");
const juce::Identifier AppSettings::PidWarnDeleting ("WarnDeleting");
const juce::Identifier AppSettings::PidShowTooltips ("ShowTooltips");
const juce::Identifier AppSettings::PidAutoUpdate ("AutoUpdate");
const juce::Identifier AppSettings::PidVerifyAfterExport ("VerifyAfterExport");
const juce::Identifier AppSettings::PidTrimSilenceOnAssign ("TrimSilenceOnAssign");
const juce::Identifier AppSettings::PidGuiLangId ("GuiLangId");
const juce::Identifier AppSettings::PidSnapToZeroCrossings ("SnapToZeroCrossings");

namespace
{
    // Each change restarts the timer, so a burst of changes that are closer together than this is
    // saved once, 3000 ms after the last change.
    constexpr int autosaveDelayMs = 3000;

    const juce::Array<AppSettings::LangEntry>& languageTable()
    {
        using E = AppSettings::LangEntry;
        // Order matters here. Index 0 is the fallback for any unknown id, and its file is the
        // fallback translation. Indexes are also what getGuiLangIdAsIndex and
        // setGuiLangIdWithIndex exchange.
        static const juce::Array<AppSettings::LangEntry> table{
            E{ "en", "en.txt", "English" },
            E{ "fr", "fr.txt", juce::CharPointer_UTF8 ("Fran\xc3\xa7"
                                                       "ais") },
            E{ "de", "de.txt", "Deutsch" },
            E{ "es", "es.txt", juce::CharPointer_UTF8 ("Espa\xc3\xb1ol") },
            E{ "it", "it.txt", "Italiano" },
            E{ "nl", "nl.txt", "Nederlands" },
            E{ "pt", "pt.txt", juce::CharPointer_UTF8 ("Portugu\xc3\xaas") },
            E{ "zh-CN", "zh-CN.txt", juce::CharPointer_UTF8 ("\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87") },
            E{ "ja", "ja.txt", juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e") },
        };
        return table;
    }
} // namespace

//==============================================================================
class AppSettings::Impl : private ClockTimer
{
public:
    Impl (AppSettings& ownerIn, const juce::File& settingsFileIn, const juce::File& translationsDirIn)
        : owner (ownerIn)
        , translationsDir (translationsDirIn)
        , settingsFile (settingsFileIn)
    {
    }

    // Stops the timer first so that no callback runs during destruction, then writes any unsaved
    // change.
    ~Impl() override
    {
        stopTimer();
        saveIfNeeded();
    }

    void load()
    {
        // Creates the settings folder so that a later atomic write has a parent folder.
        settingsFile.getParentDirectory().createDirectory();

        // A missing file is marked dirty, so a settings file is written soon after the first
        // start.
        if (! settingsFile.existsAsFile())
            markDirty();

        const auto parsed = JsonFile::read (settingsFile);

        // Anything that does not read as a JSON object leaves an empty property set, so every
        // getter returns its default.
        if (auto* object = parsed.getDynamicObject())
            properties = object;
        else
            properties = new juce::DynamicObject();
    }

    void markChanged (const juce::Identifier& key)
    {
        markDirty();
        // sendChangeMessage only posts a message, so ChangeListeners run later on the message
        // thread.
        owner.sendChangeMessage();

        // Listeners are called later on the message thread, so a setter never
        // re-enters its caller; the weak reference guards against deletion.
        juce::WeakReference<Impl> weakThis (this);
        // The key is captured by value so that it outlives the setter that triggered the change.
        juce::MessageManager::callAsync ([weakThis, key]
                                         {
            if (auto* self = weakThis.get())
                self->listeners.call ([self, &key] (Listener& l) { l.onPropertyDidChange (&self->owner, key); }); });
    }

    void markDirty()
    {
        dirty = true;
        startTimer (autosaveDelayMs);
    }

    void saveIfNeeded()
    {
        if (! dirty)
            return;

        // Stays dirty on failure: the next change or the destructor tries again.
        if (JsonFile::writeAtomically (settingsFile, juce::var (properties.get())).wasOk())
            dirty = false;
    }

    void timerCallback() override
    {
        // Stopping first makes the save a one-shot; the next change starts the timer again.
        stopTimer();
        saveIfNeeded();
    }

    // True while a save is scheduled; dirty can still be true after the timer has fired if the
    // write failed.
    bool isPending() const { return isTimerRunning(); }

    AppSettings& owner;
    juce::ListenerList<Listener> listeners;
    const juce::File translationsDir;
    const juce::File settingsFile;
    // Starts as an empty object, so the getters work even before load runs.
    juce::DynamicObject::Ptr properties{ new juce::DynamicObject() };
    bool dirty = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Impl)
};

//==============================================================================
AppSettings::AppSettings()
    : AppSettings (AppConstants::getSettingsDir().getChildFile ("settings.json"), AppConstants::getTranslationsDir())
{
}

AppSettings::AppSettings (const juce::File& settingsFile, const juce::File& translationsDir)
    : impl (std::make_unique<Impl> (*this, settingsFile, translationsDir))
{
    // load runs before the setters below, so they see the values read from the file.
    impl->load();

    // Each value is written back through its own setter. That stores its default in the file when
    // the key is absent, and it marks the settings dirty on every start.
    setWarnOverwriting (getWarnOverwriting());
    setWarnDeleting (getWarnDeleting());

    // Loads the translation before any window exists.
    setGuiLangId (getGuiLangId());
}

AppSettings::~AppSettings() = default;

void AppSettings::addListener (Listener* listener)
{
    // A null listener is ignored.
    if (listener != nullptr)
        impl->listeners.add (listener);
}

void AppSettings::removeListener (Listener* listener)
{
    impl->listeners.remove (listener);
}

juce::var AppSettings::getProperty (const juce::Identifier& key, const juce::var& defaultValue) const
{
    // A stored value is returned even when its type differs from the default's; the typed getters
    // convert it through var.
    if (impl->properties->hasProperty (key))
        return impl->properties->getProperty (key);

    return defaultValue;
}

void AppSettings::setProperty (const juce::Identifier& key, const juce::var& value)
{
    impl->properties->setProperty (key, value);
    impl->markChanged (key);
}

// A missing flag defaults to true, except TrimSilenceOnAssign and SnapToZeroCrossings, which
// default to false.
bool AppSettings::getWarnOverwriting() const { return getProperty (PidWarnOverwriting, true); }
void AppSettings::setWarnOverwriting (bool value) { setProperty (PidWarnOverwriting, value); }
bool AppSettings::getWarnDeleting() const { return getProperty (PidWarnDeleting, true); }
void AppSettings::setWarnDeleting (bool value) { setProperty (PidWarnDeleting, value); }
bool AppSettings::getShowTooltips() const { return getProperty (PidShowTooltips, true); }
void AppSettings::setShowTooltips (bool value) { setProperty (PidShowTooltips, value); }
bool AppSettings::getAutoUpdate() const { return getProperty (PidAutoUpdate, true); }
void AppSettings::setAutoUpdate (bool value) { setProperty (PidAutoUpdate, value); }
bool AppSettings::getVerifyAfterExport() const { return getProperty (PidVerifyAfterExport, true); }
void AppSettings::setVerifyAfterExport (bool value) { setProperty (PidVerifyAfterExport, value); }
bool AppSettings::getTrimSilenceOnAssign() const { return getProperty (PidTrimSilenceOnAssign, false); }
void AppSettings::setTrimSilenceOnAssign (bool value) { setProperty (PidTrimSilenceOnAssign, value); }
bool AppSettings::getSnapToZeroCrossings() const { return getProperty (PidSnapToZeroCrossings, false); }
void AppSettings::setSnapToZeroCrossings (bool value) { setProperty (PidSnapToZeroCrossings, value); }

juce::String AppSettings::getGuiLangId() const
{
    if (impl->properties->hasProperty (PidGuiLangId))
        return impl->properties->getProperty (PidGuiLangId).toString();

    // Without a stored choice, the system locale is mapped through the table. "de-DE" matches no
    // id exactly and falls to "de" by prefix, while "sv" matches nothing and gives "en".
    const auto system = AppConstantsNativeHelper::getNativeDisplayLanguage();
    return languageTable()[internalLookupGuiLangIndex (system)].langId;
}

int AppSettings::getGuiLangIdAsIndex() const
{
    return internalLookupGuiLangIndex (getGuiLangId());
}

void AppSettings::setGuiLangId (const juce::String& langId)
{
    // The translation file comes from the resolved table entry, but the id stored below is the one
    // passed in.
    const auto& entry = languageTable().getReference (internalLookupGuiLangIndex (langId));
    auto file = impl->translationsDir.getChildFile (entry.fileName);

    // Falls back to the first entry's file when the chosen language's file is missing.
    if (! file.existsAsFile())
        file = impl->translationsDir.getChildFile (languageTable().getReference (0).fileName);

    // A missing English file leaves the texts untranslated, which is English.
    if (file.existsAsFile())
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (file, true));
    else
        juce::LocalisedStrings::setCurrentMappings (nullptr);

    setProperty (PidGuiLangId, langId);
}

void AppSettings::setGuiLangIdWithIndex (int index)
{
    const auto& table = languageTable();
    // An index outside the table, such as -1, or 9 with nine entries, selects the first entry.
    setGuiLangId (table[juce::isPositiveAndBelow (index, table.size()) ? index : 0].langId);
}

const juce::Array<AppSettings::LangEntry>& AppSettings::getAvailableGuiLangList() const
{
    return languageTable();
}

int AppSettings::internalLookupGuiLangIndex (const juce::String& langId)
{
    const auto& table = languageTable();

    for (int i = 0; i < table.size(); ++i)
        if (table.getReference (i).langId.equalsIgnoreCase (langId))
            return i;

    // The second pass compares the first two characters: "pt-BR" has no exact entry and matches
    // "pt", and "zh-TW" matches "zh-CN". An id shorter than two characters skips this pass and
    // gets 0.
    const auto prefix = langId.substring (0, 2);

    if (prefix.length() == 2)
        for (int i = 0; i < table.size(); ++i)
            if (table.getReference (i).langId.substring (0, 2).equalsIgnoreCase (prefix))
                return i;

    return 0;
}

void AppSettings::saveIfNeeded() { impl->saveIfNeeded(); }
juce::File AppSettings::getSettingsFile() const { return impl->settingsFile; }
bool AppSettings::isDirty() const { return impl->dirty; }
bool AppSettings::isAutosavePending() const { return impl->isPending(); }

// Saves at once without waiting for the timer. The timer keeps running, and its later callback
// finds nothing dirty.
void AppSettings::triggerAutosaveForTesting()
{
    impl->saveIfNeeded();
}

//==============================================================================
JUCE_IMPLEMENT_SINGLETON (AppSettingsSingleton)

AppSettingsSingleton::~AppSettingsSingleton()
{
    // Clears the singleton pointer, so a later getInstance creates a new instance.
    clearSingletonInstance();
}
} // namespace common
