#pragma once

#include "common/AppSettings.h"

namespace padkit::dataset
{
class PdkDataSet;
}

namespace padkit
{
/** Keeps the data set's read-back after export in step with the "Verify
    after export" preference. Message thread; the data set must outlive it. */
class ExportVerifySetting : private common::AppSettings::Listener
{
public:
    explicit ExportVerifySetting (padkit::dataset::PdkDataSet& dataSet);
    ~ExportVerifySetting() override;

private:
    void onPropertyDidChange (common::AppSettings* settings, const juce::Identifier& key) override;
    void update();

    padkit::dataset::PdkDataSet& dataSet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportVerifySetting)
};
} // namespace padkit
