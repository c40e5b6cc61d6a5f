/*
 * Serves reads from a ring of pagesAhead + pagesBehind pages that a filler thread loads from the
 * source. The thread's run loop follows the atomic position, slides the window with updateWindow
 * and loads pages on either side of the current page with write. read splits requests into pieces
 * that fit in the window, and readWithinWindow copies a piece once loadedFirst..loadedLast covers
 * it. The spin lock guards the loaded flags, the window bounds, ringStart and the loaded run.
 * fillEvent wakes the filler and pageLoadedEvent wakes a waiting reader.
 */
#include "common/reader/FileReader/InputStreams/PageBufferedInputStream.h"

namespace sndxfrm
{
namespace
{
    // How much one side of the window still needs, in rising order; when the two sides differ, run
    // serves the side with the larger value.
    enum class Need
    {
        none,
        halfFull,
        wanting
    };
} // namespace

PageBufferedInputStream::PageBufferedInputStream (juce::InputStream* sourceStream, int pageSizeToUse, int ahead, int behind, bool deleteSourceWhenDeleted)
    : juce::Thread ("PageBufferedInputStream")
    , pageSize (juce::jmax (1, pageSizeToUse))
    , pagesAhead (juce::jmax (2, ahead)) // a read may span two pages
    , pagesBehind (juce::jmax (0, behind))
    , numPages (pagesAhead + pagesBehind)
    , source (sourceStream)
{
    if (deleteSourceWhenDeleted)
        sourceOwner.reset (sourceStream);

    if (source != nullptr)
    {
        // An unknown or negative length becomes 0, which makes lastPage 0 and wholeFile true, so
        // read returns 0 at once.
        sourceLength = juce::jmax ((juce::int64) 0, source->getTotalLength());
        position = juce::jmax ((juce::int64) 0, source->getPosition());
    }

    // lastPage is the page that holds byte sourceLength, e.g. 10000 bytes in 4096-byte pages gives
    // 2; the cap keeps lastPage + 1 from overflowing in getBufferedRate.
    lastPage = (int) juce::jmin ((juce::int64) std::numeric_limits<int>::max() - 1, sourceLength / pageSize);
    // Example: 4096-byte pages, 2 ahead and 1 behind make a 12288-byte ring, so a 10000-byte
    // source is held whole and run never calls updateWindow.
    wholeFile = sourceLength < (juce::int64) pageSize * numPages;

    ring.calloc ((size_t) pageSize * (size_t) numPages);
    loaded.calloc ((size_t) numPages);

    // With ringStart 0 this window maps page p to slot p until the window first moves.
    windowFirst = 0;
    windowLast = numPages - 1;

    if (source != nullptr)
    {
        // run begins by waiting on fillEvent, so the signal after the thread starts lets that
        // first wait return; if the thread cannot start at high priority, it is started at the
        // default one.
        fillEvent.reset();

        if (! startThread (juce::Thread::Priority::high))
            startThread();

        fillEvent.signal();
    }
}

PageBufferedInputStream::~PageBufferedInputStream()
{
    // The signal wakes a filler that is blocked in fillEvent.wait (-1) so it can see the exit
    // request; the untimed wait makes sure the thread stops before the owned source is destroyed.
    if (isThreadRunning())
    {
        signalThreadShouldExit();
        fillEvent.signal();
        waitForThreadToExit (-1);
    }
}

juce::int64 PageBufferedInputStream::getTotalLength()
{
    return sourceLength;
}

bool PageBufferedInputStream::isExhausted()
{
    // The source's own position follows the filling thread, not the reader,
    // so only our position can tell whether the reader is at the end.
    return position >= sourceLength;
}

bool PageBufferedInputStream::setPosition (juce::int64 newPosition)
{
    // Only the position moves; the filler picks it up on its next pass, and a position past the
    // end is pulled back to sourceLength by read.
    position = juce::jmax ((juce::int64) 0, newPosition);
    return true;
}

int PageBufferedInputStream::read (void* destBuffer, int maxBytesToRead)
{
    if (destBuffer == nullptr || maxBytesToRead <= 0 || source == nullptr)
        return 0;

    const auto pos = position.load();

    if (pos >= sourceLength)
    {
        position = sourceLength;
        return 0;
    }

    const auto count = (int) juce::jmin ((juce::int64) maxBytesToRead, sourceLength - pos);

    // If the filler thread is not running, the source is read directly on the caller's thread.
    if (! isThreadRunning())
    {
        // Without a filling thread, read straight through.
        source->setPosition (pos);
        const auto got = juce::jmax (0, source->read (destBuffer, count));
        position = pos + got;
        return got;
    }

    // The window only guarantees pagesAhead pages from the read position, so
    // a larger request is served in pieces that each fit.
    const int maxPiece = wholeFile ? count : (pagesAhead - 1) * pageSize;
    auto* dest = static_cast<char*> (destBuffer);
    int done = 0;

    // readWithinWindow blocks until its piece is covered and always returns the full size, so this
    // loop ends once count bytes are copied.
    while (done < count)
        done += readWithinWindow (dest + done, juce::jmin (count - done, maxPiece));

    return done;
}

int PageBufferedInputStream::readWithinWindow (char* dest, int numBytes)
{
    const auto pos = position.load();
    // Example: pos 5000 and 4000 bytes with 4096-byte pages need pages 1 and 2.
    const auto firstPage = (int) (pos / pageSize);
    const auto lastPageOfRead = (int) ((pos + numBytes - 1) / pageSize);

    for (;;)
    {
        // Announced before looking, so that a page published meanwhile is
        // either seen here or followed by a wake-up.
        readerWaiting = true;

        {
            const juce::SpinLock::ScopedLockType sl (lock);

            if (rangeCovers (firstPage, lastPageOfRead))
            {
                auto offset = (int) (pos - (juce::int64) firstPage * pageSize);
                auto slot = slotOf (firstPage);
                const auto ringBytes = (juce::int64) pageSize * numPages;
                auto ringPos = (juce::int64) slot * pageSize + offset;
                // Consecutive pages sit in consecutive slots modulo numPages, so a piece is copied
                // in at most two parts. Example: 3 slots of 4096, slot 2, offset 904: ringPos
                // 9096, first part 3192 bytes, the other 808 bytes from the start of the ring.
                const auto firstPart = (int) juce::jmin ((juce::int64) numBytes, ringBytes - ringPos);

                std::memcpy (dest, ring.get() + ringPos, (size_t) firstPart);

                if (firstPart < numBytes)
                    std::memcpy (dest + firstPart, ring.get(), (size_t) (numBytes - firstPart));

                break;
            }
        }

        // Wake the filler and wait for its next page rather than polling blindly.
        fillEvent.signal();
        // The one-millisecond timeout bounds the stall if the filler's signal is missed.
        pageLoadedEvent.wait (1);
    }

    readerWaiting = false;
    position = pos + numBytes;

    // Let the window follow, but only when the read moved to another page:
    // waking the filler for every small read would cost more than the copy.
    if (! wholeFile && (int) ((pos + numBytes) / pageSize) != firstPage)
        fillEvent.signal();

    return numBytes;
}

bool PageBufferedInputStream::rangeCovers (int firstPage, int lastPageOfRead) const noexcept
{
    const auto lf = loadedFirst.load();
    const auto ll = loadedLast.load();
    // A negative loadedFirst means no run is loaded yet.
    return lf >= 0 && lf <= firstPage && lastPageOfRead <= ll;
}

int PageBufferedInputStream::slotOf (int page) const noexcept
{
    // Page windowFirst lives in slot ringStart. Example: 3 slots, windowFirst 5, ringStart 1: page
    // 6 maps to slot 2 and page 4 maps to slot 0.
    auto slot = (page - windowFirst + ringStart) % numPages;
    return slot < 0 ? slot + numPages : slot;
}

int PageBufferedInputStream::getBufferedRate() const
{
    // Only when wholeFile does the window never move, so slot i holds page i and the loaded flags
    // can be counted directly, e.g. 2 of pages 0..2 loaded gives 66.
    if (! wholeFile)
        return -1;

    const juce::SpinLock::ScopedLockType sl (lock);

    if (loadedFirst.load() == 0 && loadedLast.load() >= lastPage)
        return 100;

    int count = 0;

    for (int i = 0; i <= lastPage && i < numPages; ++i)
        if (loaded[i] != 0)
            ++count;

    return 100 * count / (lastPage + 1);
}

void PageBufferedInputStream::run()
{
    fillEvent.wait (-1);

    while (! threadShouldExit())
    {
        // Clamping to lastPage means a position past the end still targets a page that exists.
        const auto current = (int) juce::jmin ((juce::int64) lastPage, position.load() / pageSize);

        // updateWindow changes windowFirst and ringStart, which the reader's slotOf uses under the
        // same lock.
        if (! wholeFile)
        {
            const juce::SpinLock::ScopedLockType sl (lock);
            updateWindow (current);
        }

        const auto lf = loadedFirst.load();
        const auto ll = loadedLast.load();
        const bool inside = lf >= 0 && lf <= current && current <= ll;

        // With nothing loaded, a new run starts at the reader's page.
        if (lf < 0)
        {
            write (current, forward);
        }
        else
        {
            Need forwardNeed = Need::wanting;

            // The forward side is finished when the run reaches the window's end or the file's
            // end, and half full when at least half of pagesAhead lie past the current page.
            if (inside && (ll >= windowLast || ll >= lastPage))
                forwardNeed = Need::none;
            else if (inside && ll - current >= pagesAhead / 2)
                forwardNeed = Need::halfFull;

            const bool backwardComplete = inside && (lf <= windowFirst || lf <= 0);

            if (backwardComplete)
            {
                if (forwardNeed == Need::none)
                {
                    // The filler sleeps until a reader leaves its page, a reader waits, or the
                    // destructor asks it to stop.
                    fillEvent.wait (-1);
                    continue;
                }

                write (current, forward);
            }
            else
            {
                const auto backwardNeed = (inside && current - lf >= pagesBehind / 2) ? Need::halfFull : Need::wanting;

                // A tie or a backward side that needs less goes forward; only a backward side that
                // needs more is served first.
                if (forwardNeed == backwardNeed)
                    write (current, forward);
                else if ((int) forwardNeed < (int) backwardNeed)
                    write (current, backward);
                else
                    write (current, forward);
            }
        }

        // pageLoadedEvent is signalled only when a reader has said it is waiting.
        if (readerWaiting.load())
            pageLoadedEvent.signal();
    }
}

void PageBufferedInputStream::write (int current, EnDirection direction)
{
    const auto lf = loadedFirst.load();
    const auto ll = loadedLast.load();
    const bool inside = lf >= 0 && lf <= current && current <= ll;

    int target = current;

    // Outside the loaded run, loading restarts at the current page; inside it, the next page past
    // the run's end on the chosen side, kept within 0..lastPage.
    if (inside)
        target = direction == forward ? juce::jmin (ll + 1, lastPage) : juce::jmax (lf - 1, 0);

    const auto slot = slotOf (target);
    int count = 1;

    if (loaded[slot] == 0)
    {
        // Going forward, the following unloaded pages that lie next to each
        // other in the ring are read with the same call: fewer system calls
        // and fewer wake-ups of a waiting reader.
        if (direction == forward)
        {
            const auto limit = juce::jmin (windowLast, lastPage);

            // The grouped pages must stay inside the window and the file, must not wrap past the
            // last slot so they form one block of memory, and number at most maxPagesPerLoad.
            while (count < maxPagesPerLoad && target + count <= limit && slot + count < numPages
                   && loaded[slot + count] == 0)
                ++count;
        }

        // Only this thread writes slots, and an unloaded slot is never read,
        // so the pages are filled outside the lock.
        auto* dest = ring.get() + (size_t) slot * (size_t) pageSize;
        const auto wanted = count * pageSize;
        int got = 0;

        if (source->setPosition ((juce::int64) target * pageSize))
        {
            while (got < wanted)
            {
                const auto n = source->read (dest + got, wanted - got);

                if (n <= 0)
                    break;

                got += n;
            }
        }

        // Bytes the source did not supply, such as the part of the final page past its end, are
        // zero-filled before the pages are marked loaded.
        if (got < wanted)
            std::memset (dest + got, 0, (size_t) (wanted - got));

        const juce::SpinLock::ScopedLockType sl (lock);

        for (int i = 0; i < count; ++i)
            loaded[slot + i] = 1;
    }

    const auto lastTarget = target + count - 1;
    const juce::SpinLock::ScopedLockType sl (lock);

    // Outside the old run, the new pages replace it; otherwise they extend the run on the side
    // that was written.
    if (! inside)
    {
        loadedFirst = target;
        loadedLast = lastTarget;
    }
    else if (direction == forward)
    {
        loadedLast = juce::jmax (ll, lastTarget);
    }
    else
    {
        loadedFirst = juce::jmin (lf, target);
    }
}

void PageBufferedInputStream::updateWindow (int page)
{
    int newFirst = 0;
    int newLast = numPages - 1;

    // Example: pagesBehind 2, pagesAhead 4, lastPage 100: page 50 gives the window 48..53, and
    // page 99 gives 95..100 because the window stops at the last page; pages below pagesBehind
    // keep 0..numPages-1.
    if (page >= pagesBehind)
    {
        if (page + pagesAhead - 1 > lastPage)
        {
            newLast = lastPage;
            newFirst = lastPage - (numPages - 1);
        }
        else
        {
            newFirst = page - pagesBehind;
            newLast = page + pagesAhead - 1;
        }
    }

    if (newFirst == windowFirst)
        return;

    const auto delta = newFirst - windowFirst;

    // On a slide shorter than the ring, pages that stay keep their slots and data. The slots of
    // the pages that leave are cleared through slotOf before windowFirst and ringStart change,
    // because slotOf still needs their old values.
    if (std::abs (delta) < numPages)
    {
        if (delta > 0)
        {
            for (int i = 0; i < delta; ++i)
                loaded[slotOf (windowFirst + i)] = 0;

            ringStart = (ringStart + delta) % numPages;
        }
        else
        {
            for (int i = 0; i < -delta; ++i)
                loaded[slotOf (windowLast - i)] = 0;

            ringStart = (ringStart + delta + numPages) % numPages;
        }

        windowFirst = newFirst;
        windowLast = newLast;

        // The loaded run is rebuilt as the loaded pages next to the current page; if that page is
        // not loaded, the run is cleared so write starts again at that page.
        if (loaded[slotOf (page)] == 0)
        {
            loadedFirst = -1;
            loadedLast = -1;
            return;
        }

        auto first = page;
        auto last = page;

        while (first > windowFirst && loaded[slotOf (first - 1)] != 0)
            --first;

        while (last < windowLast && loaded[slotOf (last + 1)] != 0)
            ++last;

        loadedFirst = first;
        loadedLast = last;
    }
    else
    {
        // A jump of at least the ring's size leaves nothing to reuse, so every slot is dropped.
        std::memset (loaded.get(), 0, (size_t) numPages);
        ringStart = 0;
        windowFirst = newFirst;
        windowLast = newLast;
        loadedFirst = -1;
        loadedLast = -1;
    }
}
} // namespace sndxfrm
