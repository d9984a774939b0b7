#pragma once

// What a person at a GNOME machine does, done through the shell's session
// bus: a mouse and a keyboard of Mutter's RemoteDesktop API (virtual devices
// that reach the compositor as real ones do, so it decides the focus and
// forwards the click), leaving the overview the shell starts in, and a
// screenshot (the shell serves those to a caller owning one of a few names
// only; we own org.gnome.Screenshot for it).
//
// The seat has no devices until the virtual ones have sent an event: the
// connection taps Shift and moves the pointer at once. The pointer moves
// relatively: it is first pushed into the bottom right corner, away from
// the hot corner, and every move goes in ten steps from where it is.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace lanmo::e2e {

class GnomeRemoteControl {
public:
    // nullptr (the reason in `why`) when the bus cannot be reached or the
    // RemoteDesktop session cannot start. The screen is width x height.
    static std::unique_ptr<GnomeRemoteControl> Connect(const std::string& busAddress, int width,
                                                       int height, std::string& why);
    ~GnomeRemoteControl();
    GnomeRemoteControl(const GnomeRemoteControl&) = delete;
    GnomeRemoteControl& operator=(const GnomeRemoteControl&) = delete;

    void MoveTo(int x, int y);
    void Click(int x, int y);
    // The left button alone, where it is.
    void Press() { Button(true); }
    void Release() { Button(false); }
    void TapKey(std::uint32_t keysym);
    // Presses the keys in order and lets go in reverse (Super+Space).
    void PressChord(std::initializer_list<std::uint32_t> keysyms);
    // false if the shell would not leave its overview.
    bool LeaveOverview();
    // The shell's picture, saved as `file` (the shell writes it into
    // `sharedFolder`, which both sides reach); false if the shell refused.
    bool Screenshot(const std::filesystem::path& sharedFolder, const std::string& name,
                    const std::filesystem::path& file);

private:
    GnomeRemoteControl() = default;
    bool Call(const char* destination, const char* path, const char* interface, const char* method,
              void* parameters, std::string* error = nullptr, void** reply = nullptr);
    void Motion(double dx, double dy);
    void Button(bool press);

    GDBusConnection* bus_ = nullptr;
    std::string session_; // the RemoteDesktop session's object path
    int width_ = 0, height_ = 0;
    int x_ = 0, y_ = 0;
};

} // namespace lanmo::e2e
