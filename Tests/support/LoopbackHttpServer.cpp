#include "support/LoopbackHttpServer.h"

namespace test
{
LoopbackHttpServer::LoopbackHttpServer()
    : juce::Thread ("LoopbackHttpServer")
{
    // Port 0 lets the system pick the port; if binding fails, port stays 0 and the thread is never
    // started.
    if (listener.createListener (0, "127.0.0.1"))
    {
        port = listener.getBoundPort();
        startThread();
    }
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    signalThreadShouldExit();
    // Closing the listener lets run leave its wait for a connection instead of the stop running
    // into its timeout.
    listener.close();
    stopThread (5000);
}

juce::String LoopbackHttpServer::urlFor (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (port) + path;
}

void LoopbackHttpServer::setResponse (const juce::String& path, int status, const juce::MemoryBlock& body)
{
    const juce::ScopedLock sl (lock);
    // A later call for the same path replaces the earlier response.
    responses[path] = { status, body };
}

void LoopbackHttpServer::setResponse (const juce::String& path, int status, const juce::String& body)
{
    setResponse (path, status, juce::MemoryBlock (body.toRawUTF8(), body.getNumBytesAsUTF8()));
}

juce::Array<LoopbackHttpServer::Request> LoopbackHttpServer::getRequests() const
{
    const juce::ScopedLock sl (lock);
    // Returns a copy taken under the lock, so the caller can read it while the server goes on.
    return requests;
}

void LoopbackHttpServer::run()
{
    while (! threadShouldExit())
    {
        // Each connection is served to the end and closed, when the socket is destroyed, before
        // the next is accepted.
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client == nullptr || threadShouldExit())
            break;
        serve (*client);
    }
}

void LoopbackHttpServer::serve (juce::StreamingSocket& client)
{
    juce::MemoryBlock received;
    char buffer[4096];
    juce::String head;
    int headEnd = -1;

    // Reads until the blank line that ends the header, waiting at most 5 s each time; on timeout
    // or a closed peer it returns without a reply.
    while (headEnd < 0)
    {
        if (client.waitUntilReady (true, 5000) != 1)
            return;
        const auto n = client.read (buffer, (int) sizeof (buffer), false);
        if (n <= 0)
            return;
        received.append (buffer, (size_t) n);
        head = received.toString();
        headEnd = head.indexOf ("\r\n\r\n");
    }

    const auto headerText = head.substring (0, headEnd);
    // The body starts after the header's UTF-8 bytes plus 4 for the CRLF pair, e.g. a 38-byte
    // header puts it at byte 42.
    const auto bodyStart = (size_t) juce::String (headerText).getNumBytesAsUTF8() + 4;
    juce::int64 contentLength = 0;
    for (const auto& line : juce::StringArray::fromLines (headerText))
        if (line.startsWithIgnoreCase ("Content-Length:"))
            contentLength = line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

    // Keeps reading until header and declared body have arrived; on timeout the request is served
    // with what came.
    while ((juce::int64) received.getSize() < (juce::int64) bodyStart + contentLength)
    {
        if (client.waitUntilReady (true, 5000) != 1)
            break;
        const auto n = client.read (buffer, (int) sizeof (buffer), false);
        if (n <= 0)
            break;
        received.append (buffer, (size_t) n);
    }

    Request request;
    const auto firstLine = headerText.upToFirstOccurrenceOf ("\r\n", false, false);
    request.method = firstLine.upToFirstOccurrenceOf (" ", false, false);
    // The path is what lies between the first and last space of the request line, e.g. "GET /a?b=1
    // HTTP/1.1" gives "/a?b=1".
    request.path = firstLine.fromFirstOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" ", false, false);
    request.headers = headerText.fromFirstOccurrenceOf ("\r\n", false, false);
    if (received.getSize() > bodyStart)
        request.body = juce::MemoryBlock (static_cast<const char*> (received.getData()) + bodyStart, received.getSize() - bodyStart);

    Response response{ 404, {} };
    {
        const juce::ScopedLock sl (lock);
        requests.add (request);
        // The query is cut off for the lookup, while the recorded path keeps it.
        const auto found = responses.find (request.path.upToFirstOccurrenceOf ("?", false, false));
        if (found != responses.end())
            response = found->second;
    }

    // The reason phrase is always "X"; Connection: close announces that the socket ends after this
    // reply.
    const auto header = "HTTP/1.1 " + juce::String (response.status) + " X\r\nContent-Length: " + juce::String ((juce::int64) response.body.getSize())
                        + "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    juce::MemoryBlock reply (header.toRawUTF8(), header.getNumBytesAsUTF8());
    reply.append (response.body.getData(), response.body.getSize());

    // A socket may take less than it was given: write until all is sent.
    for (size_t sent = 0; sent < reply.getSize();)
    {
        // false waits until the socket can be written to.
        if (client.waitUntilReady (false, 5000) != 1)
            return;
        const auto n = client.write (static_cast<const char*> (reply.getData()) + sent, (int) (reply.getSize() - sent));
        if (n <= 0)
            return;
        sent += (size_t) n;
    }
}
} // namespace test
