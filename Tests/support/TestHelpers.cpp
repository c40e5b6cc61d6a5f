/*
 * Implements shared test helpers: loops that pump the JUCE message queue or sleep until a
 * condition holds, temporary folders that are deleted on destruction (one also redirects the
 * project folder), a guard that makes a folder read-only even for root, child-process helpers for
 * lock tests, and small helpers for test names and WAV fixtures. Timeouts use the millisecond
 * counter, and each wait checks its condition once more at the deadline so a late success still
 * counts.
 */
#include "support/TestHelpers.h"

#include "common/AppConstants.h"
#include "common/ProjectLock.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <csignal>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

        // Dispatches messages in slices of 5 ms between checks, so callbacks posted to the message
        // loop can run.
        mm->runDispatchLoopUntil (5);
    }

    return true;
}

void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void deliverPendingMessages (int timeoutMs)
{
    // The queue is first in, first out: once a marker posted now has arrived,
    // everything posted before it has been delivered.
    auto arrived = std::make_shared<std::atomic<bool>> (false);
    // The flag is shared with the callback, so it stays alive if the callback runs after a timeout
    // has returned.
    juce::MessageManager::callAsync ([arrived]
                                     { *arrived = true; });

    if (! pumpUntil ([arrived]
                     { return arrived->load(); },
                     timeoutMs))
        ADD_FAILURE() << "the message loop did not deliver a posted message within " << timeoutMs << " ms";
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        // Sleeps 2 ms between checks and dispatches no messages, so it suits conditions set by
        // other threads.
        juce::Thread::sleep (2);
    }

    return true;
}

ScopedTempDir::ScopedTempDir()
    : dir (juce::File::createTempFile ("zento8-test"))
{
    // createTempFile gives a fresh path that does not exist yet; it is made into a folder here.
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
    // The project folder setting is redirected here; the destructor restores the one read before.
    common::AppConstants::overrideProjectDir (dir);
}

ScopedProjectDir::~ScopedProjectDir()
{
    common::AppConstants::overrideProjectDir (previous);
    dir.deleteRecursively();
}

ScopedUnwritableFolder::ScopedUnwritableFolder (const juce::File& f)
    : folder (f)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);

    // Root passes permission checks regardless of mode, so for an effective uid of 0 the
    // filesystem uid is switched to nobody for the 0555 mode to apply.
    if (::geteuid() == 0)
    {
        constexpr uid_t nobody = 65534;
        ::setfsuid (nobody);
        // setfsuid returns the previous filesystem uid, so a second call with the same value
        // returns nobody only if the first one took effect.
        identityChanged = (uid_t)::setfsuid (nobody) == nobody;
    }
}

ScopedUnwritableFolder::~ScopedUnwritableFolder()
{
    // The identity is restored before the mode is set to 0755, not to the folder's earlier mode.
    if (identityChanged)
        ::setfsuid (0);

    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
}

int holdProjectLockUntilKilled (const juce::File& folder)
{
    // The lock is held for the rest of the process; if it cannot be taken, 1 is returned at once.
    const common::ProjectLock lock (folder);

    if (! lock.isLocked())
        return 1;

    // A sibling file "<name>.held", e.g. "proj.held" for "proj", tells the parent that the lock is
    // held; then the process waits for a signal that ends it.
    folder.getSiblingFile (folder.getFileName() + ".held").create();

    for (;;)
        ::pause();
}

int waitForChild (int pid, int timeoutMs)
{
    if (pid <= 0)
        return -1;

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    int raw = 0;

    for (;;)
    {
        // WNOHANG polls without blocking; the raw status returned is to be read with the W*
        // macros, and -1 means a bad pid or a failed wait.
        const auto done = ::waitpid ((pid_t) pid, &raw, WNOHANG);

        if (done == pid)
            return raw;

        if (done < 0)
            return -1;

        if (juce::Time::getMillisecondCounter() >= end)
        {
            ::kill ((pid_t) pid, SIGKILL);
            ::waitpid ((pid_t) pid, &raw, 0);
            ADD_FAILURE() << "process " << pid << " did not end within " << timeoutMs << " ms and was killed";
            return -1;
        }

        juce::Thread::sleep (10);
    }
}

std::string testNameFrom (const juce::String& text)
{
    std::string name;

    // Every character but letters and digits becomes an underscore, e.g. "a b-1" gives "a_b_1", as
    // gtest parameter names allow; empty text gives "empty".
    for (auto c : text.toStdString())
        name += std::isalnum ((unsigned char) c) != 0 ? c : '_';

    return name.empty() ? std::string ("empty") : name;
}

juce::File fixturesDir()
{
    return juce::File (ZENTO_TEST_FIXTURES_DIR);
}
juce::File writeStereoWav (const juce::File& file, double seconds, double sampleRate, const std::function<float (int frame)>& signal)
{
    // At least one frame, e.g. 0.5 s at 44100 Hz gives 22050.
    const auto frames = juce::jmax (1, (int) std::llround (seconds * sampleRate));
    juce::AudioBuffer<float> buffer (2, frames);

    for (int n = 0; n < frames; ++n)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, n, signal (n));

    juce::WavAudioFormat wav;
    // FileOutputStream writes after any existing content, so the old file is removed first.
    file.deleteFile();
    // 16-bit stereo with the same signal in both channels; if no writer is created nothing is
    // written and the path is still returned.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 16, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);

    return file;
}
} // namespace test
