/*
 * Keeps a list of LocaleObserver pointers it does not own. When AppSettings reports a change of
 * PidGuiLangId it calls onLanguageChanged on each of them; changes of other keys are ignored.
 */
#include "common/LocaleNotifier.h"

namespace common
{
void LocaleNotifier::addObserver (LocaleObserver* observer)
{
    if (observer != nullptr)
        observers.add (observer); // the list ignores duplicates
}

void LocaleNotifier::removeObserver (LocaleObserver* observer)
{
    observers.remove (observer);
}

void LocaleNotifier::onPropertyDidChange (AppSettings*, const juce::Identifier& key)
{
    if (key == AppSettings::PidGuiLangId)
        observers.call ([] (LocaleObserver& o)
                        { o.onLanguageChanged(); });
}
} // namespace common
