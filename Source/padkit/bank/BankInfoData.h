#pragma once

#include "padkit/dataset/DeviceLimits.h"

#include <juce_core/juce_core.h>

#include <array>

namespace padkit::bank
{
/** One bank row as shown. */
struct BankInfoData
{
    juce::String name;
    double timeSec = 0.0;
};

/** The whole bank list as shown. */
struct BankListInfoData
{
    int favoriteIdx = 0;
    int selectedIdx = 0;
    std::array<BankInfoData, padkit::dataset::DeviceLimits::numBanks> banks;
};
} // namespace padkit::bank
