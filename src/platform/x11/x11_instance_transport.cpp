#include "platform/x11/x11_instance_transport.h"

#include "platform/x11/x11_display.h"

namespace lanmo::platform::x11 {

namespace {

class X11InstanceTransport : public InstanceTransport {
public:
    explicit X11InstanceTransport(DisplayPtr display)
        : display_(std::move(display)), name_(XInternAtom(display_.get(), kInstanceName, False)),
          window_(XCreateWindow(display_.get(), DefaultRootWindow(display_.get()), -1, -1, 1, 1, 0,
                                CopyFromParent, InputOnly, CopyFromParent, 0, nullptr)) {
        XSync(display_.get(), False);
    }

    ~X11InstanceTransport() override { XDestroyWindow(display_.get(), window_); }

    bool TryLock() override {
        Display* display = display_.get();
        XGrabServer(display);
        if (XGetSelectionOwner(display, name_) == None)
            XSetSelectionOwner(display, name_, window_, CurrentTime);
        XUngrabServer(display);
        const bool ours = XGetSelectionOwner(display, name_) == window_;
        XSync(display, False);
        return ours;
    }

    WindowHandle OwnWindow() const override { return window_; }

    void SendToRunning(InstanceMessage message) override {
        const Window owner = XGetSelectionOwner(display_.get(), name_);
        if (owner != None)
            PostTo(owner, message);
    }

    void PostTo(WindowHandle window, InstanceMessage message) override {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(window);
        event.xclient.message_type = name_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(message.code);
        event.xclient.data.l[1] = static_cast<long>(message.window);
        ErrorTrap trap(display_.get()); // the peer may be gone already
        XSendEvent(display_.get(), static_cast<Window>(window), False, NoEventMask, &event);
        trap.Failed();
    }

    int Fd() const override { return ConnectionNumber(display_.get()); }

    std::vector<InstanceMessage> Receive() override {
        std::vector<InstanceMessage> messages;
        while (XPending(display_.get()) > 0) {
            XEvent event;
            XNextEvent(display_.get(), &event);
            if (event.type == ClientMessage && event.xclient.message_type == name_ &&
                event.xclient.format == 32)
                messages.push_back({static_cast<std::uint32_t>(event.xclient.data.l[0]),
                                    static_cast<WindowHandle>(event.xclient.data.l[1])});
        }
        return messages;
    }

private:
    DisplayPtr display_;
    Atom name_;
    Window window_;
};

} // namespace

std::unique_ptr<InstanceTransport> MakeX11InstanceTransport(const std::string& displayName) {
    DisplayPtr display = OpenDisplay(displayName);
    if (!display)
        return nullptr;
    return std::make_unique<X11InstanceTransport>(std::move(display));
}

} // namespace lanmo::platform::x11
