#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** An exclusive lock on a project folder, so that only one program (the
    application or a zento8 command) writes a data set at a time.

    The lock is an flock() on a lock file in the folder: the system releases it
    when the holder exits, however it exits, so a crash never leaves a stale
    lock. The holder writes its program name and process id into the file, so
    that a refused program can say who holds the folder. */
class ProjectLock
{
public:
    /** Tries to take the lock; creates the folder if it does not exist. */
    explicit ProjectLock (const juce::File& projectFolder);

    /** Releases the lock. */
    ~ProjectLock();

    bool isLocked() const noexcept { return fd >= 0; }

    /** Why the lock was not taken, naming the holder when it is known. */
    const juce::String& getErrorMessage() const noexcept { return errorMessage; }

    static constexpr const char* lockFileName = ".lock";

    /** True while a ProjectLock of this process holds the folder: only then
        may interrupted work in it be recovered and its leftovers removed. */
    static bool isHeldByThisProcess (const juce::File& projectFolder);

private:
    int fd = -1;
    juce::String errorMessage;
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectLock)
};
} // namespace common
