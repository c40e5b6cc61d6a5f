// xdnd-drop X Y FILE...: drops files on the window at screen position (X, Y)
// the way a desktop file manager does, over the XDND protocol: enter,
// position, the target fetching text/uri-list from our selection, drop, and
// waiting for the target's finish. Exits 0 when the target finished the drop
// (whether a component took the files is for the caller to check), 2 on a
// protocol failure or timeout.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
constexpr long xdndVersion = 5;

struct Atoms
{
    explicit Atoms (Display* d)
        : aware (XInternAtom (d, "XdndAware", False))
        , enter (XInternAtom (d, "XdndEnter", False))
        , position (XInternAtom (d, "XdndPosition", False))
        , status (XInternAtom (d, "XdndStatus", False))
        , drop (XInternAtom (d, "XdndDrop", False))
        , finished (XInternAtom (d, "XdndFinished", False))
        , leave (XInternAtom (d, "XdndLeave", False))
        , selection (XInternAtom (d, "XdndSelection", False))
        , actionCopy (XInternAtom (d, "XdndActionCopy", False))
        , uriList (XInternAtom (d, "text/uri-list", False))
    {
    }

    Atom aware, enter, position, status, drop, finished, leave, selection, actionCopy, uriList;
};

/** The XDND version a window speaks, 0 when it takes no drops. */
long awareVersion (Display* d, Window w, const Atoms& atoms)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    long version = 0;

    if (XGetWindowProperty (d, w, atoms.aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &left, &data) == Success
        && type != None && format == 32 && count == 1)
        version = *reinterpret_cast<long*> (data);

    if (data != nullptr)
        XFree (data);
    return version;
}

/** The XDND-aware window under a screen point, searched from the root down
    through the window manager's frames. */
Window findTarget (Display* d, int x, int y, const Atoms& atoms)
{
    auto root = DefaultRootWindow (d);
    auto current = root;

    for (int depth = 0; depth < 32; ++depth)
    {
        if (current != root && awareVersion (d, current, atoms) > 0)
            return current;

        int cx = 0, cy = 0;
        Window child = None;
        if (! XTranslateCoordinates (d, root, current, x, y, &cx, &cy, &child) || child == None)
            return None;
        current = child;
    }

    return None;
}

std::string percentEncoded (const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const auto c : path)
    {
        const auto u = (unsigned char) c;
        if (std::isalnum (u) || std::strchr ("/-_.~", c) != nullptr)
            out += c;
        else
        {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

void send (Display* d, Window target, Window source, Atom type, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long) source;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent (d, target, False, NoEventMask, &e);
    XFlush (d);
}

/** Serves the target's requests for our data until a client message of the
    wanted type arrives (true) or the time is up (false). */
bool waitFor (Display* d, Atom wanted, const Atoms& atoms, const std::string& uriList, XClientMessageEvent& result, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (std::chrono::steady_clock::now() < end)
    {
        while (XPending (d) > 0)
        {
            XEvent e;
            XNextEvent (d, &e);

            if (e.type == SelectionRequest)
            {
                const auto& request = e.xselectionrequest;
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.display = d;
                reply.xselection.requestor = request.requestor;
                reply.xselection.selection = request.selection;
                reply.xselection.target = request.target;
                reply.xselection.time = request.time;
                reply.xselection.property = None;

                if (request.selection == atoms.selection && request.target == atoms.uriList)
                {
                    const auto property = request.property != None ? request.property : request.target;
                    XChangeProperty (d, request.requestor, property, atoms.uriList, 8, PropModeReplace, (const unsigned char*) uriList.data(), (int) uriList.size());
                    reply.xselection.property = property;
                }

                XSendEvent (d, request.requestor, False, NoEventMask, &reply);
                XFlush (d);
            }
            else if (e.type == ClientMessage && e.xclient.message_type == wanted)
            {
                result = e.xclient;
                return true;
            }
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return false;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: xdnd-drop X Y FILE...\n");
        return 2;
    }

    const int x = std::atoi (argv[1]), y = std::atoi (argv[2]);
    std::string uriList;
    for (int i = 3; i < argc; ++i)
        uriList += "file://" + percentEncoded (argv[i]) + "\r\n";

    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
    {
        std::fprintf (stderr, "xdnd-drop: no display\n");
        return 2;
    }

    const Atoms atoms (d);
    const auto source = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner (d, atoms.selection, source, CurrentTime);

    const auto target = findTarget (d, x, y, atoms);
    if (target == None)
    {
        std::fprintf (stderr, "xdnd-drop: no drop target at %d,%d\n", x, y);
        XCloseDisplay (d);
        return 2;
    }

    // The target asks for the data after the first position and looks at
    // the files on the next, so the pointer moves by one pixel onto the point.
    XClientMessageEvent reply{};
    // Both sides speak the lower of their versions.
    const auto version = std::min (xdndVersion, awareVersion (d, target, atoms));
    send (d, target, source, atoms.enter, version << 24, (long) atoms.uriList, None, None);
    for (const int dx : { -1, 0 })
    {
        send (d, target, source, atoms.position, 0, ((x + dx) << 16) | (y & 0xffff), CurrentTime, (long) atoms.actionCopy);
        if (! waitFor (d, atoms.status, atoms, uriList, reply))
        {
            std::fprintf (stderr, "xdnd-drop: no status from the target\n");
            XCloseDisplay (d);
            return 2;
        }
        // Answer the data request that follows the position.
        waitFor (d, None, atoms, uriList, reply, 300);
    }

    send (d, target, source, atoms.drop, 0, CurrentTime, 0, 0);
    if (! waitFor (d, atoms.finished, atoms, uriList, reply))
    {
        std::fprintf (stderr, "xdnd-drop: the target did not finish the drop\n");
        XCloseDisplay (d);
        return 2;
    }

    XDestroyWindow (d, source);
    XCloseDisplay (d);
    return 0;
}
