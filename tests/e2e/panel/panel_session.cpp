#include "panel_session.h"

#include <algorithm>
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

std::string PanelSession::Picture() {
    std::string picture = PanelPicture(session.X(), window_);
    std::this_thread::sleep_for(200ms);
    return picture;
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

bool PanelSession::ButtonsUp() {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(session.X(), DefaultRootWindow(session.X()), &root, &child, &rootX, &rootY, &x,
                  &y, &mask);
    return (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) == 0;
}

void PanelSession::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess run(argv, session.Env());
    run.WaitExit();
    // A loaded server can take xdotool's next pointer move before the last
    // release, which then lands on another control: wait for the release
    // unless the command means to hold a button down.
    const auto lastButton = std::find_if(args.rbegin(), args.rend(), [](const std::string& a) {
        return a == "click" || a == "mouseup" || a == "mousedown";
    });
    if (lastButton != args.rend() && *lastButton != "mousedown")
        WaitFor([&] { return ButtonsUp(); }, 5s);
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
