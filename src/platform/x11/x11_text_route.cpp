#include "platform/x11/x11_text_route.h"

#include "platform/x11/window_tree.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_focus_tracker.h"
#include "platform/x11/x11_typist.h"

#include <X11/extensions/XTest.h>

#include <utility>

namespace lanmo::platform::x11 {

namespace {

// One Xlib connection for the tracker and the typist: the typist types at
// the focus the tracker read.
class XlibTextRoute final : public X11TextRoute {
public:
    XlibTextRoute(DisplayPtr display, const X11Options& options)
        : display_(std::move(display)), atoms_(display_.get()), tracker_(display_.get(), atoms_),
          typist_(display_.get(), tracker_, options) {}

    FocusTracker& Tracker() override { return tracker_; }
    Typist& Typing() override { return typist_; }

    void SetOwnWindows(std::vector<unsigned long> windows) override {
        tracker_.SetOwnWindows(std::move(windows));
    }
    std::vector<unsigned char> SpareKeycodes() const override { return typist_.SpareKeycodes(); }
    void SetNotTypedNotice(std::function<void(NotTyped)> notice) override {
        typist_.SetNotTypedNotice(std::move(notice));
    }
    void SetFocusWatch(std::unique_ptr<FocusWatch> watch) override {
        tracker_.SetFocusWatch(std::move(watch));
    }

private:
    DisplayPtr display_;
    Atoms atoms_;
    X11FocusTracker tracker_;
    X11Typist typist_;
};

} // namespace

std::unique_ptr<X11TextRoute> X11TextRoute::Open(const X11Options& options) {
    DisplayPtr display = OpenDisplay(options.displayName);
    if (!display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display.get(), &eventBase, &errorBase, &major, &minor))
        return nullptr;
    return std::make_unique<XlibTextRoute>(std::move(display), options);
}

} // namespace lanmo::platform::x11
