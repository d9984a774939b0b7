#pragma once

// The panel as the X server shows it, for tests that start the real program:
// a private home for it, its window among the program's windows, and when
// it has finished loading.

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace lanmo::e2e {

// A home folder of its own for one run of the program, removed afterwards,
// so that no test sees another's settings or single-instance lock.
class PrivateHome {
public:
    explicit PrivateHome(const std::string& prefix);
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // HOME and the XDG folders added to env.
    std::map<std::string, std::string> Env(std::map<std::string, std::string> env) const;

private:
    std::filesystem::path path_;
};

// The panel among the program's windows (a notice may show beside it): the
// mapped one of class `wmClass` that is 356 × 237 under `from`, times the
// scale factor (rounded, give or take a pixel); 0 if none. Under Wine the
// class is the program's file name, "lanmo.exe".
Window FindPanel(Display* x, Window from, double scale = 1.0, const std::string& wmClass = "lanmo");

// The panel's picture, or empty if it cannot be read.
std::string PanelPicture(Display* x, Window panel);

// Whether the panel's pixels show what it would paint afresh: its picture a
// moment after the last action (the pointer moved off it first) against its picture after the
// server has asked it to paint the whole window again (an Expose). A change that never reached the
// screen makes them differ. `shown` runs between the two (a screenshot of what the panel showed).
bool PanelShowsItsState(Display* x, Window panel, const std::function<void()>& shown = {});

// Until the panel's picture has held still for `still` (a second unless
// told): whatever it was doing (an answer to show, a list to fill) is done.
bool WaitUntilStill(Display* x, Window panel, std::chrono::milliseconds timeout,
                    std::chrono::milliseconds still = std::chrono::seconds(1));
// While it loads the panel ignores clicks and its logo counts the progress;
// once its picture holds still it is ready.
bool WaitUntilLoaded(Display* x, Window panel, std::chrono::milliseconds timeout);

} // namespace lanmo::e2e
