#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace sndxfrm
{
/** Keeps a window of fixed-size pages of another stream in memory and fills it
    ahead of and behind the read position on a thread of its own, so that the
    seeks and re-reads of a decoder are served from memory and reads never touch
    the disk on the caller's thread.

    A source shorter than the whole ring is loaded completely and the window
    never moves. The source is only touched by the filling thread after
    construction.
*/
class PageBufferedInputStream : public juce::InputStream,
                                private juce::Thread
{
public:
    enum EnDirection
    {
        forward = 0,
        backward = 1
    };

    PageBufferedInputStream (juce::InputStream* source, int pageSize, int pagesAhead, int pagesBehind, bool deleteSourceWhenDeleted);
    ~PageBufferedInputStream() override;

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

    /** Fill percentage when the whole source fits in the ring, otherwise -1. */
    int getBufferedRate() const;

private:
    void run() override;

    int readWithinWindow (char* dest, int numBytes);
    bool rangeCovers (int firstPage, int lastPage) const noexcept;
    void updateWindow (int page);
    void write (int currentPage, EnDirection direction);
    int slotOf (int page) const noexcept;
    int getSlotCount() const noexcept { return numPages; }

    const int pageSize;
    const int pagesAhead;
    const int pagesBehind;
    const int numPages;
    juce::int64 sourceLength = 0;
    int lastPage = 0;
    bool wholeFile = false;

    juce::InputStream* source;
    std::unique_ptr<juce::InputStream> sourceOwner;

    std::atomic<juce::int64> position{ 0 };

    juce::HeapBlock<char> ring;
    juce::HeapBlock<char> loaded;

    int ringStart = 0;
    int windowFirst = 0;
    int windowLast = 0;

    static constexpr int maxPagesPerLoad = 8;
    std::atomic<bool> readerWaiting{ false };

    std::atomic<int> loadedFirst{ -1 };
    std::atomic<int> loadedLast{ -1 };

    juce::WaitableEvent fillEvent;
    juce::WaitableEvent pageLoadedEvent;
    mutable juce::SpinLock lock;

    JUCE_DECLARE_NON_COPYABLE (PageBufferedInputStream)
};
} // namespace sndxfrm
