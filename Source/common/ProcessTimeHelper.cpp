#include "common/ProcessTimeHelper.h"

#include <sys/time.h>
#include <unistd.h>

namespace common
{
double ProcessTimeHelper::getCreationTime()
{
    // The kernel gives the start in clock ticks after boot (field 22 of
    // /proc/self/stat, after the command name in parentheses) and the boot
    // time in /proc/stat.
    const auto stat = juce::File ("/proc/self/stat").loadFileAsString();
    const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
    const auto ticksPerSecond = (double) sysconf (_SC_CLK_TCK);

    juce::int64 bootTime = 0;
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/stat").loadFileAsString()))
        if (line.startsWith ("btime "))
            bootTime = line.substring (6).trim().getLargeIntValue();

    // After the name come the state (field 3) and so on: field 22 is index 19.
    if (fields.size() < 20 || bootTime <= 0 || ticksPerSecond <= 0)
        return 0.0;

    return (double) bootTime + (double) fields[19].getLargeIntValue() / ticksPerSecond;
}

double ProcessTimeHelper::getCurrentTime()
{
    timeval now{};
    gettimeofday (&now, nullptr);
    return (double) now.tv_sec + (double) now.tv_usec * 1e-6;
}
} // namespace common
