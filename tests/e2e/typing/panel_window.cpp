#include "panel_window.h"

#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <thread>

#include <unistd.h>

namespace lanmo::e2e {

namespace fs = std::filesystem;

PrivateHome::PrivateHome(const std::string& prefix)
    : path_(fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()))) {
    fs::create_directories(path_ / "run");
    fs::permissions(path_ / "run", fs::perms::owner_all);
}

PrivateHome::~PrivateHome() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::map<std::string, std::string> PrivateHome::Env(std::map<std::string, std::string> env) const {
    env["HOME"] = path_.string();
    env["XDG_RUNTIME_DIR"] = (path_ / "run").string();
    env["XDG_DATA_HOME"] = (path_ / "data").string();
    env["XDG_CONFIG_HOME"] = (path_ / "config").string();
    return env;
}

Window FindPanel(Display* x, Window from, double scale, const std::string& wmClass) {
    XClassHint hint{};
    if (XGetClassHint(x, from, &hint)) {
        const bool ours = hint.res_class && hint.res_class == wmClass;
        XFree(hint.res_name);
        XFree(hint.res_class);
        XWindowAttributes a{};
        if (ours && XGetWindowAttributes(x, from, &a) && a.map_state == IsViewable &&
            std::abs(a.width - 356 * scale) <= 1 && std::abs(a.height - 237 * scale) <= 1)
            return from;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(x, from, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = FindPanel(x, children[i], scale, wmClass);
        if (children)
            XFree(children);
    }
    return found;
}

std::string PanelPicture(Display* x, Window panel) {
    XImage* image = XGetImage(x, panel, 0, 0, 356, 237, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::string bytes(image->data, static_cast<std::size_t>(image->bytes_per_line) * 237);
    XDestroyImage(image);
    return bytes;
}

bool PanelShowsItsState(Display* x, Window panel, const std::function<void()>& shown) {
    // Far longer than a frame: what is still not shown then never will be.
    constexpr std::chrono::milliseconds kSettle{400};
    // The pointer leaves first: a tooltip coming up over the panel between
    // the two pictures is not a change of the panel's. Leaving is a change
    // the panel must show too.
    // A tooltip goes on its own time (it fades out on Windows): the picture
    // is taken once it holds still.
    XTestFakeMotionEvent(x, -1, 0, 0, CurrentTime);
    XSync(x, False);
    WaitUntilStill(x, panel, 10 * kSettle, kSettle);
    const std::string before = PanelPicture(x, panel);
    if (shown)
        shown();
    XClearArea(x, panel, 0, 0, 0, 0, True);
    XSync(x, False);
    std::this_thread::sleep_for(kSettle);
    return !before.empty() && PanelPicture(x, panel) == before;
}

bool WaitUntilStill(Display* x, Window panel, std::chrono::milliseconds timeout,
                    std::chrono::milliseconds still) {
    constexpr std::chrono::milliseconds kLook{200};
    std::string last;
    int same = 0;
    return WaitFor(
        [&] {
            const std::string now = PanelPicture(x, panel);
            same = (!now.empty() && now == last) ? same + 1 : 0;
            last = now;
            std::this_thread::sleep_for(kLook);
            return same * kLook >= still;
        },
        timeout);
}

bool WaitUntilLoaded(Display* x, Window panel, std::chrono::milliseconds timeout) {
    return WaitUntilStill(x, panel, timeout);
}

} // namespace lanmo::e2e
