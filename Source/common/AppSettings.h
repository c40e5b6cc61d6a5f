#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace common
{
/** The application's persistent key-value store (settings.json). It announces
    every change, saves itself 3 seconds after the last one and applies the
    interface language by loading its translation file.
*/
class AppSettings : public juce::ChangeBroadcaster
{
public:
    struct LangEntry
    {
        juce::String langId;
        juce::String fileName;
        juce::String displayName;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void onPropertyDidChange (AppSettings* settings, const juce::Identifier& key) = 0;
    };

    static const juce::Identifier PidWarnOverwriting;
    static const juce::Identifier PidWarnDeleting;
    static const juce::Identifier PidShowTooltips;
    static const juce::Identifier PidAutoUpdate;
    static const juce::Identifier PidGuiLangId;
    static const juce::Identifier PidVerifyAfterExport;
    static const juce::Identifier PidTrimSilenceOnAssign;
    static const juce::Identifier PidSnapToZeroCrossings;

    /** Uses the settings folder and translations folder of AppConstants. */
    AppSettings();

    /** Uses the given files; lets tests and tools keep their own settings. */
    AppSettings (const juce::File& settingsFile, const juce::File& translationsDir);

    ~AppSettings() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    juce::var getProperty (const juce::Identifier& key, const juce::var& defaultValue) const;
    void setProperty (const juce::Identifier& key, const juce::var& value);

    bool getWarnOverwriting() const;
    void setWarnOverwriting (bool value);
    bool getWarnDeleting() const;
    void setWarnDeleting (bool value);
    bool getShowTooltips() const;
    void setShowTooltips (bool value);
    bool getAutoUpdate() const;
    void setAutoUpdate (bool value);
    bool getVerifyAfterExport() const;
    void setVerifyAfterExport (bool value);
    /** "Trim leading silence on assign": new audio starts at its first hit. Off by default. */
    bool getTrimSilenceOnAssign() const;
    void setTrimSilenceOnAssign (bool value);

    /** Whether the waveform's markers stop at zero crossings when dragged or stepped (off by default). */
    bool getSnapToZeroCrossings() const;
    void setSnapToZeroCrossings (bool value);

    juce::String getGuiLangId() const;
    int getGuiLangIdAsIndex() const;
    void setGuiLangId (const juce::String& langId);
    void setGuiLangIdWithIndex (int index);

    const juce::Array<LangEntry>& getAvailableGuiLangList() const;

    /** The table index for a language id: exact match ignoring case, then the
        first two characters, else 0. */
    static int internalLookupGuiLangIndex (const juce::String& langId);

    /** Writes settings.json now if anything changed since the last write. */
    void saveIfNeeded();

    juce::File getSettingsFile() const;
    bool isDirty() const;
    /** For tests: fires the autosave timer's action now. */
    void triggerAutosaveForTesting();
    bool isAutosavePending() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSettings)
};

/** The process-wide settings, created on first use and deleted with the
    framework's shut-down objects, after which pending changes are written. */
class AppSettingsSingleton : public AppSettings,
                             private juce::DeletedAtShutdown
{
public:
    AppSettingsSingleton() = default;
    ~AppSettingsSingleton() override;

    JUCE_DECLARE_SINGLETON (AppSettingsSingleton, false)
};
} // namespace common
