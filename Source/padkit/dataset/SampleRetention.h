#pragma once

#include <juce_core/juce_core.h>

#include <set>

namespace padkit::dataset
{
/** Samples a record's clean-up must keep although no slot names them now:
    those an edit history can still bring back. The clean-up asks on the
    message thread, each time it runs. */
class SampleRetention
{
public:
    enum class Record
    {
        model,
        collection
    };

    virtual ~SampleRetention() = default;

    /** File names within the record's samples folder. */
    virtual std::set<juce::String> getRetainedFileNames (Record record) const = 0;
};
} // namespace padkit::dataset
