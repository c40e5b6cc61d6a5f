#include "support/TestHelpers.h"

#include "common/AppConstants.h"

namespace test
{
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        mm->runDispatchLoopUntil (5);
    }

    return true;
}

void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

ScopedTempDir::ScopedTempDir()
    : dir (juce::File::createTempFile ("zento8-test"))
{
    dir.createDirectory();
}

ScopedTempDir::~ScopedTempDir()
{
    dir.deleteRecursively();
}

ScopedProjectDir::ScopedProjectDir()
    : dir (juce::File::createTempFile ("zento8-project"))
    , previous (common::AppConstants::getProjectDir())
{
    dir.createDirectory();
    common::AppConstants::overrideProjectDir (dir);
}

ScopedProjectDir::~ScopedProjectDir()
{
    common::AppConstants::overrideProjectDir (previous);
    dir.deleteRecursively();
}

juce::File fixturesDir()
{
    return juce::File (ZENTO_TEST_FIXTURES_DIR);
}
} // namespace test
