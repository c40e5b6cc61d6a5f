#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace test
{
/** A tiny HTTP/1.1 server on 127.0.0.1 for tests of code that talks to a web
    server: it answers each path with a fixed status and body and records the
    requests it was sent. Nothing leaves the machine. */
class LoopbackHttpServer : private juce::Thread
{
public:
    struct Response
    {
        int status = 200;
        juce::MemoryBlock body;
    };

    struct Request
    {
        juce::String method, path, headers;
        juce::MemoryBlock body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    bool isListening() const { return port > 0; }

    /** "http://127.0.0.1:<port>" followed by the path. */
    juce::String urlFor (const juce::String& path) const;

    void setResponse (const juce::String& path, int status, const juce::MemoryBlock& body);
    void setResponse (const juce::String& path, int status, const juce::String& body);

    juce::Array<Request> getRequests() const;

private:
    void run() override;
    void serve (juce::StreamingSocket& client);

    juce::StreamingSocket listener;
    int port = 0;
    mutable juce::CriticalSection lock;
    std::map<juce::String, Response> responses;
    juce::Array<Request> requests;
};
} // namespace test
