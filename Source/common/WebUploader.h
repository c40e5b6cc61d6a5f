#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace common
{
/** Uploads one block of usage records to the log service as a form upload,
    with Basic authentication, on a thread of its own ("WebUploader"). The
    completion runs on the message thread.

    One upload at a time; asking for another while one runs completes at
    once with a failure. Destroying the uploader cancels the request and
    waits up to 4 s for the thread. */
class WebUploader : private juce::Thread,
                    private juce::AsyncUpdater
{
public:
    using Completion = std::function<void (juce::Result)>;

    WebUploader();
    ~WebUploader() override;

    /** credentials are "user:password" in the clear; they travel Base64-encoded. */
    void uploadFileAsync (const juce::String& serviceAddress, const juce::String& credentials, const juce::String& clientName, const juce::String& clientVersion, const juce::String& data, Completion completion);

    static constexpr int timeoutMs = 4000;

private:
    void run() override;
    void handleAsyncUpdate() override;

    juce::URL url;
    juce::String headers;
    Completion completion;
    std::unique_ptr<juce::WebInputStream> request;
    juce::String responseBody;
    int statusCode = 0;
    bool connected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebUploader)
};
} // namespace common
