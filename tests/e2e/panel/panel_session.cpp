#include "panel_session.h"

#include <X11/Xutil.h>

#include <thread>

namespace lanmo::e2e {

std::unique_ptr<ChildProcess> PanelSession::StartPanel() {
    return std::make_unique<ChildProcess>(std::vector<std::string>{LANMO_EXECUTABLE}, Env());
}

Window PanelSession::Start() {
    panel_ = StartPanel();
    WaitFor([&] { return (window_ = FindPanel(session.X(), DefaultRootWindow(session.X()))) != 0; },
            60s);
    if (window_)
        WaitUntilLoaded(session.X(), window_, 60s);
    return window_;
}

bool PanelSession::EndPanel(int signal) {
    panel_->Signal(signal);
    if (!panel_->WaitExit(30s))
        return false;
    return WaitFor([&] { return FindPanel(session.X(), DefaultRootWindow(session.X())) == 0; });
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

void PanelSession::Click(Spot spot, int button, const std::vector<std::string>& options) {
    const Spot o = Origin();
    std::vector<std::string> args{"mousemove", std::to_string(o.x + spot.x),
                                  std::to_string(o.y + spot.y), "click"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(std::to_string(button));
    Xdotool(args);
}

} // namespace lanmo::e2e
