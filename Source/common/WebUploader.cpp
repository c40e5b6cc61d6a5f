/*
 * Posts a log body to a service from a background thread and reports the outcome on the message
 * thread. uploadFileAsync builds the address, headers and stream on the caller's thread and starts
 * the thread; run connects and reads the reply, then triggers an async update; handleAsyncUpdate
 * waits for the thread, turns status and body into a Result and calls the completion once. The
 * request pointer also marks a busy uploader: it is set before the thread starts and cleared only
 * in handleAsyncUpdate or when the start fails.
 */
#include "common/WebUploader.h"

namespace common
{
WebUploader::WebUploader()
    : juce::Thread ("WebUploader")
{
}

WebUploader::~WebUploader()
{
    // The pending update is cancelled first so handleAsyncUpdate cannot run during destruction;
    // cancelling the stream lets a blocked connect or read end before stopThread gives up.
    cancelPendingUpdate();
    signalThreadShouldExit();

    if (request != nullptr)
        request->cancel();

    stopThread (timeoutMs);
}

void WebUploader::uploadFileAsync (const juce::String& serviceAddress, const juce::String& credentials, const juce::String& clientName, const juce::String& clientVersion, const juce::String& data, Completion done)
{
    // Checking request too covers the span after run has returned but before the result was
    // delivered.
    if (isThreadRunning() || request != nullptr)
    {
        if (done != nullptr)
            done (juce::Result::fail ("still running"));
        return;
    }

    const auto address = serviceAddress + "?platform=fxapp" + "&client=" + juce::URL::addEscapeChars (clientName, true)
                         + "&version=" + juce::URL::addEscapeChars (clientVersion, true);

    juce::MemoryBlock body (data.toRawUTF8(), data.getNumBytesAsUTF8());
    url = juce::URL (address).withDataToUpload ("log", "upload.log", body, "application/json");
    headers = "Authorization: Basic " + juce::Base64::toBase64 (credentials) + "\r\n" + "Accept: */*";
    completion = std::move (done);
    statusCode = 0;
    connected = false;
    responseBody = {};

    // The query stays in the address; the form with the log is the body.
    request = std::make_unique<juce::WebInputStream> (url, false);
    request->withExtraHeaders (headers).withConnectionTimeout (timeoutMs).withCustomRequestCommand ("POST");

    if (! startThread())
    {
        request.reset();
        if (completion != nullptr)
            std::exchange (completion, nullptr) (juce::Result::fail ("not started"));
    }
}

void WebUploader::run()
{
    // The status is read even when connect fails; handleAsyncUpdate sorts the cases out.
    connected = request->connect (nullptr);
    statusCode = request->getStatusCode();

    if (connected && ! threadShouldExit())
        responseBody = request->readEntireStreamAsString();

    triggerAsyncUpdate();
}

void WebUploader::handleAsyncUpdate()
{
    // run triggers this update as its last step, so the wait is short; it keeps request.reset from
    // racing the thread.
    waitForThreadToExit (timeoutMs);

    juce::String message;
    // Status 0 means no HTTP response at all; any other status but 200 hands the server's body
    // back as the failure message.
    if (! connected || statusCode == 0)
    {
        statusCode = 0;
        message = "<Error><Message>connection error</Message></Error>";
    }
    else if (statusCode != 200)
        message = responseBody;

    request.reset();
    DBG ("[UsageLogger] WebUploader: status=" << statusCode << " errmsg=" << message.quoted());

    if (completion != nullptr)
        std::exchange (completion, nullptr) (statusCode == 200 ? juce::Result::ok() : juce::Result::fail (message));
}
} // namespace common
