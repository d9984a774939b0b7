#include "panel_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace lanmo::e2e {

std::unique_ptr<ChildProcess> PanelSession::StartPanel() {
    return std::make_unique<ChildProcess>(std::vector<std::string>{LANMO_EXECUTABLE}, Env());
}

Window PanelSession::Start() {
    panel_ = StartPanel();
    WaitFor(
        [&] {
            return (window_ = FindPanel(session.X(), DefaultRootWindow(session.X()), scale_)) != 0;
        },
        60s);
    if (window_)
        WaitUntilLoaded(session.X(), window_, 60s);
    return window_;
}

bool PanelSession::EndPanel(int signal) {
    panel_->Signal(signal);
    if (!panel_->WaitExit(30s))
        return false;
    return WaitFor(
        [&] { return FindPanel(session.X(), DefaultRootWindow(session.X()), scale_) == 0; });
}

std::string PanelSession::Picture() {
    std::string picture = PanelPicture(session.X(), window_);
    std::this_thread::sleep_for(200ms);
    return picture;
}

std::string PanelSession::Pixels(Area area) {
    XImage* image = XGetImage(session.X(), window_, area.x, area.y, unsigned(area.width),
                              unsigned(area.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::string bytes(image->data, std::size_t(image->bytes_per_line) * unsigned(area.height));
    XDestroyImage(image);
    return bytes;
}

bool PanelSession::ShowsItsState(const std::string& name) {
    const bool current = PanelShowsItsState(session.X(), window_, [&] {
        if (!name.empty())
            session.Screenshot(name);
    });
    if (!current && !name.empty())
        session.Screenshot(name + "-repainted");
    return current;
}

Spot PanelSession::Origin() {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(session.X(), window_, DefaultRootWindow(session.X()), 0, 0, &x, &y,
                          &child);
    return {x, y};
}

bool PanelSession::Mapped() {
    XWindowAttributes a{};
    return XGetWindowAttributes(session.X(), window_, &a) && a.map_state == IsViewable;
}

void PanelSession::Xdotool(const std::vector<std::string>& args) {
    session.Xdotool(args);
}

void PanelSession::SetPanelSize(int percent) {
    const auto folder = home_.Path() / "config" / "Lanmo";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "panel.ini") << "[panel]\nsize=" << percent << "\n";
    scale_ = percent / 100.0;
}

Spot PanelSession::OnScreen(Spot spot) {
    const Spot o = Origin();
    return {o.x + int(spot.x * scale_ + 0.5), o.y + int(spot.y * scale_ + 0.5)};
}

void PanelSession::Click(Spot spot, int button, const std::vector<std::string>& options) {
    const Spot at = OnScreen(spot);
    std::vector<std::string> args{"mousemove", std::to_string(at.x), std::to_string(at.y), "click"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(std::to_string(button));
    Xdotool(args);
}

// A mapped tool tip of the panel's (Qt marks them with the EWMH type), or 0.
Window ShownToolTip(Display* x) {
    const Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
    const Atom tooltip = XInternAtom(x, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable)
            continue;
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, children[i], type, 0, 8, False, XA_ATOM, &actual, &format, &items,
                               &after, &data) == Success &&
            data && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long k = 0; k < items; ++k)
                if (atoms[k] == tooltip)
                    found = children[i];
        }
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace lanmo::e2e
