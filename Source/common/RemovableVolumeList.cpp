/*
 * Keeps the removable-volume list behind a pimpl. Impl scans once at construction. Each
 * mount-table change, and each call of diskAppeared or diskDisappeared, restarts a one-shot timer
 * whose callback rescans and notifies the owner's listeners. Because startTimer restarts a running
 * timer, a burst of changes yields a single scan after the last of them.
 */
#include "common/RemovableVolumeList.h"

#include "common/ClockTimer.h"
#include "common/MountTableWatcher.h"
#include "common/RemovableVolumeScanner.h"

namespace common
{
class RemovableVolumeList::Impl : private ClockTimer
{
public:
    Impl (RemovableVolumeList& o, const SystemRoots& roots, bool watchMountTable)
        : owner (o)
        , scanner (roots)
        , volumes (scanner.scan())
    {
        if (watchMountTable)
            watcher = std::make_unique<MountTableWatcher> (scanner.getMountInfoFile(), [this] (MountTableWatcher::Change change)
                                                           {
                                                               if (change.disappeared)
                                                                   diskDisappeared();
                                                               else
                                                                   diskAppeared(); });
    }

    // The timer is stopped before the members go, so no callback reaches a half-destroyed scanner
    // or owner.
    ~Impl() override { stopTimer(); }

    void refresh()
    {
        volumes = scanner.scan();
        owner.sendChangeMessage();
    }

    // A new drive gets a second to settle (labels, automounting) before it is
    // listed; a drive that went is taken off the list almost at once.
    void diskAppeared() { startTimer (1000); }
    void diskDisappeared() { startTimer (100); }

    const juce::Array<Volume>& getArray() const noexcept { return volumes; }

private:
    void timerCallback() override
    {
        // Stopped first, so that the timer fires once per burst of news.
        stopTimer();
        refresh();
    }

    RemovableVolumeList& owner;
    RemovableVolumeScanner scanner;
    juce::Array<Volume> volumes;
    std::unique_ptr<MountTableWatcher> watcher;
};

namespace
{
    RemovableVolumeList::SystemRoots& defaultSystemRoots()
    {
        // One set of roots for the whole process, made on first use. Lists built afterwards copy
        // it; lists built earlier keep the roots they were given.
        static RemovableVolumeList::SystemRoots roots;
        return roots;
    }
} // namespace

RemovableVolumeList::SystemRoots RemovableVolumeList::SystemRoots::under (const juce::File& base)
{
    return { base.getChildFile ("proc"), base.getChildFile ("sys"), base.getChildFile ("dev") };
}

void RemovableVolumeList::setDefaultSystemRoots (const SystemRoots& roots) { defaultSystemRoots() = roots; }
RemovableVolumeList::SystemRoots RemovableVolumeList::getDefaultSystemRoots() { return defaultSystemRoots(); }

RemovableVolumeList::RemovableVolumeList()
    : RemovableVolumeList (getDefaultSystemRoots())
{
}

RemovableVolumeList::RemovableVolumeList (const SystemRoots& roots, bool watchMountTable)
    : impl (std::make_unique<Impl> (*this, roots, watchMountTable))
{
}

RemovableVolumeList::~RemovableVolumeList()
{
    // Impl is destroyed here, where its type is complete, so its timer and watcher stop before the
    // broadcaster base is torn down.
    impl.reset();
}

void RemovableVolumeList::refresh()
{
    impl->refresh();
}

const juce::Array<RemovableVolumeList::Volume>& RemovableVolumeList::getArray() const
{
    return impl->getArray();
}

void RemovableVolumeList::diskAppeared()
{
    impl->diskAppeared();
}

void RemovableVolumeList::diskDisappeared()
{
    impl->diskDisappeared();
}
} // namespace common
