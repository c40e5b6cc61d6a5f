#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Times of the own process, in seconds since the epoch. */
class ProcessTimeHelper
{
public:
    /** When this process started; 0 when the system cannot say. */
    static double getCreationTime();

    /** Now, to the microsecond. */
    static double getCurrentTime();

    ProcessTimeHelper() = delete;
};
} // namespace common
