#pragma once

#include "common/AppSettings.h"
#include "common/LocaleObserver.h"

namespace common
{
/** Turns changes of the interface language into onLanguageChanged() calls. */
class LocaleNotifier : public AppSettings::Listener
{
public:
    LocaleNotifier() = default;

    void addObserver (LocaleObserver* observer);
    void removeObserver (LocaleObserver* observer);

    void onPropertyDidChange (AppSettings* settings, const juce::Identifier& key) override;

private:
    juce::ListenerList<LocaleObserver> observers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocaleNotifier)
};
} // namespace common
