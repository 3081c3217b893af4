// Times a run through the progress window as its user meets it, in a real X server: waits for
// the confirmation box, presses Enter on it as a key of the keyboard (XTest), and watches the
// progress window come and go. Prints, in seconds from the key:
//   the progress window's unmapping   the confirmation's unmapping   the progress window's mapping
// Usage: bench-x11-run-watch CONFIRMATION_TITLE PROGRESS_TITLE [TIMEOUT_SECONDS]
// Start it before the confirmation shows: it sees each new top-level window from its creation,
// so that neither window's coming or going can pass unseen. Exits 1 on a timeout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

/// The window's title as UTF-8: _NET_WM_NAME where it has one, else WM_NAME.
std::string titleOf(Display* display, Window window) {
    static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && type == utf8) {
        title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr)
        XFree(data);
    if (!title.empty())
        return title;
    XTextProperty text{};
    if (XGetWMName(display, window, &text) != 0 && text.value != nullptr) {
        title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
        XFree(text.value);
    }
    return title;
}

bool isMapped(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state != IsUnmapped;
}

int ignoreErrors(Display*, XErrorEvent*) {
    // Windows come and go while they are looked at; a vanished one is simply not the one sought.
    return 0;
}

class Watch {
public:
    Watch(Display* display, std::string confirmation, std::string progress)
        : m_display(display), m_confirmationTitle(std::move(confirmation)),
          m_progressTitle(std::move(progress)) {}

    /// Follows every top-level window made from now on, and those already there.
    void start() {
        m_root = DefaultRootWindow(m_display);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_display, m_root, &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count; ++i)
                follow(children[i]);
            XFree(children);
        }
    }

    /// Handles the events until `done` holds or `deadline` passes; false on the deadline.
    template <typename Done> bool until(Done done, Clock::time_point deadline) {
        const int connection = ConnectionNumber(m_display);
        while (!done()) {
            while (XPending(m_display) > 0 && !done()) {
                XEvent event{};
                XNextEvent(m_display, &event);
                handle(event);
            }
            if (done())
                break;
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero())
                return false;
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(connection, &readable);
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(left);
            timeval wait{static_cast<time_t>(micros.count() / 1000000),
                         static_cast<suseconds_t>(micros.count() % 1000000)};
            select(connection + 1, &readable, nullptr, nullptr, &wait);
        }
        return true;
    }

    bool confirmationShown() const { return m_confirmation.has_value(); }
    /// True when the keyboard's focus is on the confirmation or within it.
    bool confirmationFocused() const {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        // Without a window manager the keys may go to whatever is under the pointer.
        if (focus == PointerRoot)
            return true;
        for (Window window = focus; window != None && window != m_root;) {
            if (window == m_confirmation)
                return true;
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(m_display, window, &root, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree(children);
            window = parent;
        }
        return false;
    }
    std::optional<Clock::time_point> confirmationGone() const { return m_confirmationGone; }
    std::optional<Clock::time_point> progressShown() const { return m_progressShown; }
    std::optional<Clock::time_point> progressGone() const { return m_progressGone; }

private:
    void follow(Window window) {
        if (!m_followed.insert(window).second)
            return;
        XSelectInput(m_display, window, StructureNotifyMask | PropertyChangeMask);
        // It may have been mapped and named before it was followed.
        if (isMapped(m_display, window))
            mapped(window);
    }

    void mapped(Window window) {
        const std::string title = titleOf(m_display, window);
        if (title == m_confirmationTitle && !m_confirmation)
            m_confirmation = window;
        if (title == m_progressTitle && !m_progress) {
            m_progress = window;
            m_progressShown = Clock::now();
        }
    }

    void gone(Window window) {
        const auto now = Clock::now();
        if (m_confirmation == window && !m_confirmationGone)
            m_confirmationGone = now;
        if (m_progress == window && !m_progressGone)
            m_progressGone = now;
    }

    void handle(const XEvent& event) {
        switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent == m_root)
                follow(event.xcreatewindow.window);
            break;
        case MapNotify:
            if (event.xmap.event == event.xmap.window)
                mapped(event.xmap.window);
            break;
        case PropertyNotify:
            if (isMapped(m_display, event.xproperty.window))
                mapped(event.xproperty.window);
            break;
        case UnmapNotify:
            if (event.xunmap.event == event.xunmap.window)
                gone(event.xunmap.window);
            break;
        case DestroyNotify:
            if (event.xdestroywindow.event == event.xdestroywindow.window)
                gone(event.xdestroywindow.window);
            break;
        default:
            break;
        }
    }

    Display* m_display;
    Window m_root = 0;
    std::string m_confirmationTitle;
    std::string m_progressTitle;
    std::set<Window> m_followed;
    std::optional<Window> m_confirmation;
    std::optional<Window> m_progress;
    std::optional<Clock::time_point> m_confirmationGone;
    std::optional<Clock::time_point> m_progressShown;
    std::optional<Clock::time_point> m_progressGone;
};

void pressEnter(Display* display) {
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
    XFlush(display);
}

double secondsBetween(Clock::time_point from, std::optional<Clock::time_point> to) {
    return to ? std::chrono::duration<double>(*to - from).count() : -1.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr,
                     "usage: bench-x11-run-watch CONFIRMATION_TITLE PROGRESS_TITLE [TIMEOUT]\n");
        return 2;
    }
    const auto timeout = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(argc == 4 ? std::atof(argv[3]) : 60.0));
    Display* display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr || XTestQueryExtension(display, &event, &error, &major, &minor) == 0) {
        std::fprintf(stderr, "bench-x11-run-watch: no X server with XTest\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Watch watch(display, argv[1], argv[2]);
    watch.start();
    if (!watch.until([&watch] { return watch.confirmationShown(); }, Clock::now() + timeout)) {
        std::fprintf(stderr, "bench-x11-run-watch: no confirmation came\n");
        return 1;
    }
    // A box just mapped may not have the keyboard's focus yet: the key waits for it, and then a
    // moment more, as a user reads the box first anyway.
    const auto focusDeadline = Clock::now() + std::chrono::seconds(10);
    while (!watch.confirmationFocused() && Clock::now() < focusDeadline)
        watch.until([] { return false; }, Clock::now() + std::chrono::milliseconds(10));
    watch.until([] { return false; }, Clock::now() + std::chrono::milliseconds(300));
    const auto key = Clock::now();
    pressEnter(display);
    if (!watch.until([&watch] { return watch.progressGone().has_value(); }, key + timeout)) {
        std::fprintf(stderr, "bench-x11-run-watch: the progress window did not come and go\n");
        return 1;
    }
    std::printf("%.4f %.4f %.4f\n", secondsBetween(key, watch.progressGone()),
                secondsBetween(key, watch.confirmationGone()),
                secondsBetween(key, watch.progressShown()));
    XCloseDisplay(display);
    return 0;
}
