#pragma once

#include <juce_core/juce_core.h>

namespace padkit::browse
{
/** One entry of the bank collection as shown. */
struct BankInfoData
{
    juce::String name;
    double timeSec = 0.0;
};
} // namespace padkit::browse
