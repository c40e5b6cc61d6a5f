/*
 * Stands in for an output device with no hardware behind it. open starts a thread that hands the
 * callback set by start cleared two-channel blocks at the opened rate, and what it writes is
 * discarded. The callback pointer is shared with that thread under a lock, so start, stop and the
 * thread's call never overlap. close stops the callback before the thread.
 */
#include "common/player/SilentOutputDevice.h"

namespace common::player
{
SilentOutputDevice::SilentOutputDevice (const juce::String& deviceName, const juce::String& deviceTypeName)
    : juce::AudioIODevice (deviceName, deviceTypeName)
    , juce::Thread ("silent audio output")
{
}

SilentOutputDevice::~SilentOutputDevice()
{
    close();
}

juce::String SilentOutputDevice::open (const juce::BigInteger&, const juce::BigInteger&, double sampleRate, int bufferSizeSamples)
{
    close();
    rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    blockSize = bufferSizeSamples > 0 ? bufferSizeSamples : defaultBlockSize;
    opened = true;
    startThread();
    return {};
}

void SilentOutputDevice::close()
{
    stop();
    stopThread (2000);
    opened = false;
}

void SilentOutputDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (newCallback == nullptr || ! opened)
        return;

    // Called before the pointer is published, so the first block the thread delivers finds the
    // callback prepared.
    newCallback->audioDeviceAboutToStart (this);

    const juce::ScopedLock sl (callbackLock);
    callback = newCallback;
}

void SilentOutputDevice::stop()
{
    juce::AudioIODeviceCallback* previous = nullptr;

    {
        const juce::ScopedLock sl (callbackLock);
        // Cleared under the lock, so the thread calls it no more once this returns;
        // audioDeviceStopped then runs outside the lock.
        std::swap (previous, callback);
    }

    if (previous != nullptr)
        previous->audioDeviceStopped();
}

bool SilentOutputDevice::isPlaying()
{
    const juce::ScopedLock sl (callbackLock);
    return callback != nullptr;
}

void SilentOutputDevice::run()
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto blockMs = 1000.0 * blockSize / rate;
    auto due = juce::Time::getMillisecondCounterHiRes();

    while (! threadShouldExit())
    {
        {
            const juce::ScopedLock sl (callbackLock);

            if (callback != nullptr)
            {
                buffer.clear();
                callback->audioDeviceIOCallbackWithContext (nullptr, 0, buffer.getArrayOfWritePointers(), buffer.getNumChannels(), blockSize, {});
            }
        }

        // Paced by a running deadline, so the average rate stays the device's.
        due += blockMs;
        const auto remaining = due - juce::Time::getMillisecondCounterHiRes();

        // At 44100 Hz and 512 frames a block is about 11.6 ms. When the thread falls behind by
        // more than 100 blocks, about 1.16 s, the deadline restarts from now.
        if (remaining > 0.0)
            juce::Thread::wait ((int) remaining);
        else if (remaining < -100.0 * blockMs)
            due = juce::Time::getMillisecondCounterHiRes(); // after a long stall, do not race to catch up
    }
}
} // namespace common::player
