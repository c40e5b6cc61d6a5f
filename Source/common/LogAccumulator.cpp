/*
 * Builds one JSON object per logged event from the ClientInfo fields, the current time and the
 * caller's texts and values, then appends it to the session file as one enciphered record through
 * the CryptoFile singleton.
 */
#include "common/LogAccumulator.h"

#include "common/CryptoFile.h"

namespace common
{
LogAccumulator::LogAccumulator (const juce::File& file, ClientInfo infoIn)
    : sessionFile (file)
    , info (std::move (infoIn))
{
}

juce::var LogAccumulator::makeRecord (const juce::String& action, const juce::String& category, const juce::String& name, const juce::StringArray& texts, const juce::Array<juce::var>& values) const
{
    auto* record = new juce::DynamicObject();
    record->setProperty ("session_id", info.sessionId);
    // Local time to the second, in year-month-day hour:minute:second form.
    record->setProperty ("time", juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H:%M:%S"));
    record->setProperty ("cid", info.clientId);
    record->setProperty ("uid", info.userId);
    record->setProperty ("app_name", info.appName);
    record->setProperty ("app_ver", info.appVersion);
    record->setProperty ("action", action);
    record->setProperty ("category", category);
    record->setProperty ("name", name);

    // Texts and values are numbered from 1: two texts become str1 and str2, and one value becomes
    // value1.
    for (int i = 0; i < texts.size(); ++i)
        record->setProperty ("str" + juce::String (i + 1), texts[i]);

    for (int i = 0; i < values.size(); ++i)
        record->setProperty ("value" + juce::String (i + 1), values[i]);

    // The var takes the new DynamicObject under its reference count, so it owns the object.
    return juce::var (record);
}

bool LogAccumulator::append (const juce::var& record) const
{
    // The result of createDirectory is not checked; a folder that cannot be made shows up as a
    // failed append.
    sessionFile.getParentDirectory().createDirectory();
    // true selects one-line JSON, so each record's text has no line breaks.
    return CryptoFile::getInstance()->appendRecord (sessionFile, juce::JSON::toString (record, true, 15)).wasOk();
}

bool LogAccumulator::write (const juce::String& action, const juce::String& category, const juce::String& name, const juce::StringArray& texts, const juce::Array<juce::var>& values) const
{
    return append (makeRecord (action, category, name, texts, values));
}
} // namespace common
