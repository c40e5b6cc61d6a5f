/*
 * Builds the fixed set of DeviceLimits::numBanks empty banks and lets two of them be swapped.
 * Out-of-range indices swap nothing but still broadcast a change.
 */
#include "padkit/dataset/PdkBankList.h"

namespace padkit::dataset
{
PdkBankList::PdkBankList()
{
    for (int i = 0; i < DeviceLimits::numBanks; ++i)
        banks.add (PdkBank::createInstance());
}

void PdkBankList::swap (int a, int b)
{
    if (juce::isPositiveAndBelow (a, banks.size()) && juce::isPositiveAndBelow (b, banks.size()))
        banks.swap (a, b);

    sendChangeMessage();
}
} // namespace padkit::dataset
