/*
 * Lets a second start of the program pass its file paths to the copy already running, over a Unix
 * stream socket in the user's runtime folder. The constructor binds and listens, then a thread
 * accepts one connection at a time, checks the peer's user, reads a NUL-separated request, answers
 * with the tag and posts the absolute paths to the message thread through onRequest. handOver is
 * the client side: it connects, writes, closes its writing half so the server's read ends, and
 * succeeds only when the tag comes back. The destructor stops the thread before it closes and
 * unlinks the socket.
 */
#include "InstanceChannel.h"

#include "common/AppInfo.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// A request: this tag, then each path, every part ended by a NUL byte. The
// answer is the tag alone once the request was taken.
const juce::String requestTag ("zento8-raise");
// How long run() waits before it checks threadShouldExit again; the destructor's stop time-out is
// built from these two values.
constexpr int pollIntervalMs = 200;
constexpr int readTimeoutMs = 2000;

// Fails on an empty path, which getSocketPath returns when the folder is unusable, and on one
// without room for the closing NUL. Zeroing the address first keeps sun_path NUL-terminated.
bool makeAddress (const juce::File& path, sockaddr_un& address)
{
    const auto bytes = path.getFullPathName().toStdString();

    if (bytes.empty() || bytes.size() >= sizeof (address.sun_path))
        return false;

    address = {};
    address.sun_family = AF_UNIX;
    std::copy (bytes.begin(), bytes.end(), address.sun_path);
    return true;
}

int openSocket()
{
    return ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

/** Waits for the descriptor to be ready; false on time-out or error. */
bool waitFor (int fd, short events, int timeoutMs)
{
    pollfd p{ fd, events, 0 };

    for (;;)
    {
        // An interrupted poll restarts with the full time-out, so a wait can last longer than
        // timeoutMs.
        const auto r = ::poll (&p, 1, timeoutMs);

        if (r < 0 && errno == EINTR)
            continue;

        return r > 0;
    }
}

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE.
        const auto n = ::send (fd, data, size, MSG_NOSIGNAL);

        if (n < 0 && errno == EINTR)
            continue;

        // A zero-byte send is treated as failure so the loop cannot spin forever.
        if (n <= 0)
            return false;

        data += n;
        size -= (size_t) n;
    }

    return true;
}

/** Reads until the peer ends its side, at most `limit` bytes, each read
    within the time-out; false when any of that failed. */
bool readAll (int fd, juce::MemoryBlock& into, size_t limit, int timeoutMs)
{
    char buffer[4096];

    for (;;)
    {
        if (! waitFor (fd, POLLIN, timeoutMs))
            return false;

        const auto n = ::recv (fd, buffer, sizeof (buffer), 0);

        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0)
            return false;

        if (n == 0)
            return true;

        // A read that would pass the limit fails the whole request rather than truncating it; with
        // limit 64, a 12-byte answer passes.
        if (into.getSize() + (size_t) n > limit)
            return false;

        into.append (buffer, (size_t) n);
    }
}

// Bytes after the last NUL are dropped, and two NULs in a row give an empty part: "tag\0/a\0"
// gives "tag" and "/a".
juce::StringArray splitAtNul (const juce::MemoryBlock& block)
{
    juce::StringArray parts;
    const auto* data = static_cast<const char*> (block.getData());
    size_t start = 0;

    for (size_t i = 0; i < block.getSize(); ++i)
    {
        if (data[i] == 0)
        {
            parts.add (juce::String::fromUTF8 (data + start, (int) (i - start)));
            start = i + 1;
        }
    }

    return parts;
}
} // namespace

juce::File InstanceChannel::getSocketPath()
{
    const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});

    // An unset or relative folder disables both sides, since makeAddress rejects the empty path.
    if (! juce::File::isAbsolutePath (runtime))
        return {};

    // The folder must be the user's own and closed to others, or another user
    // could listen in our place.
    struct stat info
    {
    };

    if (::stat (runtime.toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};

    return juce::File (runtime).getChildFile (juce::String (common::AppInfo::bundleIdentifier) + ".socket");
}

bool InstanceChannel::handOver (const juce::StringArray& files, int timeoutMs)
{
    sockaddr_un address{};

    if (! makeAddress (getSocketPath(), address))
        return false;

    const auto fd = openSocket();

    if (fd < 0)
        return false;

    juce::MemoryBlock request;
    // The +1 takes in the closing NUL, which getNumBytesAsUTF8 does not count.
    request.append (requestTag.toRawUTF8(), requestTag.getNumBytesAsUTF8() + 1);

    for (const auto& file : files)
        request.append (file.toRawUTF8(), file.getNumBytesAsUTF8() + 1);

    juce::MemoryBlock answer;
    // Each step runs only if the one before succeeded. Shutting the write half is what ends the
    // server's readAll; the answer is capped at 64 bytes and must equal the tag exactly.
    const auto ok = ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0
                    && request.getSize() <= maxRequestBytes
                    && writeAll (fd, static_cast<const char*> (request.getData()), request.getSize())
                    && ::shutdown (fd, SHUT_WR) == 0
                    && readAll (fd, answer, 64, timeoutMs)
                    && answer.toString() == requestTag;

    ::close (fd);
    return ok;
}

InstanceChannel::InstanceChannel (std::function<void (const juce::StringArray&)> onRequestIn)
    : juce::Thread ("Instance channel")
    , onRequest (std::move (onRequestIn))
{
    sockaddr_un address{};
    const auto path = getSocketPath();

    if (! makeAddress (path, address))
        return;

    const auto fd = openSocket();

    if (fd < 0)
        return;

    // A socket left by a crashed start answers nobody: it is replaced. One
    // that answers belongs to a running copy and stays.
    auto bound = ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;

    if (! bound && errno == EADDRINUSE)
    {
        const auto probe = openSocket();
        const auto alive = probe >= 0 && ::connect (probe, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;

        if (probe >= 0)
            ::close (probe);

        struct stat info
        {
        };

        // Only a socket file that nobody answers is unlinked, and lstat keeps a symlink from being
        // followed.
        if (! alive && ::lstat (address.sun_path, &info) == 0 && S_ISSOCK (info.st_mode))
        {
            ::unlink (address.sun_path);
            bound = ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
        }
    }

    // The socket is left readable and writable by its owner only; on failure it is unlinked only
    // if this call created it.
    if (! bound || ::chmod (address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen (fd, 8) != 0)
    {
        if (bound)
            ::unlink (address.sun_path);

        ::close (fd);
        return;
    }

    // Set only on success, so the destructor's check of listenSocket tells whether there is a file
    // to remove.
    listenSocket = fd;
    socketPath = path;
    startThread();
}

InstanceChannel::~InstanceChannel()
{
    // Long enough for a serve that is waiting out a full read time-out.
    stopThread (2 * pollIntervalMs + readTimeoutMs);

    if (listenSocket >= 0)
    {
        ::close (listenSocket);
        // Not File::deleteFile: the framework takes a socket for a folder.
        ::unlink (socketPath.getFullPathName().toRawUTF8());
    }
}

void InstanceChannel::run()
{
    while (! threadShouldExit())
    {
        if (! waitFor (listenSocket, POLLIN, pollIntervalMs))
            continue;

        const auto connection = ::accept4 (listenSocket, nullptr, nullptr, SOCK_CLOEXEC);

        if (connection >= 0)
        {
            // Connections are served on this thread one after another, so a slow client delays the
            // next for up to readTimeoutMs per read.
            serve (connection);
            ::close (connection);
        }
    }
}

void InstanceChannel::serve (int connection)
{
    ucred peer{};
    socklen_t size = sizeof (peer);

    // Requests from any other user are dropped without an answer.
    if (::getsockopt (connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
        return;

    juce::MemoryBlock request;

    if (! readAll (connection, request, maxRequestBytes, readTimeoutMs))
        return;

    auto parts = splitAtNul (request);

    if (parts.isEmpty() || parts[0] != requestTag)
        return;

    parts.remove (0);

    // Only absolute paths: the second start resolved them in its own folder.
    juce::StringArray files;

    for (const auto& part : parts)
        if (juce::File::isAbsolutePath (part))
            files.add (part);

    // Sent without a NUL, matching the comparison in handOver; a failed write still delivers the
    // files.
    writeAll (connection, requestTag.toRawUTF8(), requestTag.getNumBytesAsUTF8());
    deliver (std::move (files));
}

void InstanceChannel::deliver (juce::StringArray files)
{
    // The weak reference skips the callback when the channel is destroyed before the message
    // thread runs it.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<InstanceChannel> (this), files = std::move (files)]
                                     {
                                         if (auto* self = weak.get(); self != nullptr && self->onRequest != nullptr)
                                             self->onRequest (files); });
}
