#pragma once

#include "padkit/dataset/PdkBank.h"

namespace padkit::service
{
/** The played time of a bank: the sum of its slots' range lengths, in seconds. */
inline double getBankTimeSec (const padkit::dataset::PdkBank* bank)
{
    double total = 0.0;

    if (bank != nullptr)
        for (auto* slot : bank->getSlotList())
            if (slot != nullptr)
                total += slot->getTimeLengthSec();

    return total;
}
} // namespace padkit::service
