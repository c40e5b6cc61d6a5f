#pragma once

#include "common/LocaleObserver.h"
#include "padkit/service/ErrorCode.h"

#include <juce_core/juce_core.h>

namespace padkit::service
{
/** The translated text of every error code, rebuilt when the language changes. */
class MessageResolver : public common::LocaleObserver
{
public:
    MessageResolver() = default;

    void onLanguageChanged() override;

    /** The text for the code; empty for 0, for unknown codes and before the
        first onLanguageChanged(). */
    juce::String getErrorMessage (ErrorCode code) const;

    /** The English source text of a code, as it appears in the translation files. */
    static juce::String getSourceText (ErrorCode code);

    /** The code for a failure text of the data set; None for a cancellation. */
    static ErrorCode errorCodeForDataSetFailure (const juce::String& failureText);

private:
    juce::HashMap<int, juce::String> table;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageResolver)
};
} // namespace padkit::service
