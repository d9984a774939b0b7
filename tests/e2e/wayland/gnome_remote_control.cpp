#include "gnome_remote_control.h"

#include <gio/gio.h>

#include <chrono>
#include <iterator>
#include <thread>

namespace lanmo::e2e {

namespace {

constexpr const char* kMutter = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSession = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr std::uint32_t kShiftL = 0xffe1;
constexpr int kLeftButton = 0x110; // BTN_LEFT

} // namespace

bool GnomeRemoteControl::Call(const char* destination, const char* path, const char* interface,
                              const char* method, void* parameters, std::string* error,
                              void** reply) {
    GError* failure = nullptr;
    GVariant* result = g_dbus_connection_call_sync(
        bus_, destination, path, interface, method, static_cast<GVariant*>(parameters), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &failure);
    if (!result) {
        if (error)
            *error = failure->message;
        g_error_free(failure);
        return false;
    }
    if (reply)
        *reply = result;
    else
        g_variant_unref(result);
    return true;
}

std::unique_ptr<GnomeRemoteControl> GnomeRemoteControl::Connect(const std::string& busAddress,
                                                                int width, int height,
                                                                std::string& why) {
    std::unique_ptr<GnomeRemoteControl> self(new GnomeRemoteControl);
    self->width_ = width;
    self->height_ = height;
    GError* failure = nullptr;
    self->bus_ = g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    if (!self->bus_) {
        why = failure->message;
        g_error_free(failure);
        return nullptr;
    }
    void* reply = nullptr;
    if (!self->Call(kMutter, "/org/gnome/Mutter/RemoteDesktop", kMutter, "CreateSession", nullptr,
                    &why, &reply))
        return nullptr;
    const gchar* path = nullptr;
    g_variant_get(static_cast<GVariant*>(reply), "(&o)", &path);
    self->session_ = path;
    g_variant_unref(static_cast<GVariant*>(reply));
    if (!self->Call(kMutter, self->session_.c_str(), kSession, "Start", nullptr, &why))
        return nullptr;
    // The seat gets its devices with their first events.
    self->TapKey(kShiftL);
    self->Motion(4 * width, 4 * height); // into the bottom right corner
    self->x_ = width - 1;
    self->y_ = height - 1;
    return self;
}

GnomeRemoteControl::~GnomeRemoteControl() {
    if (!session_.empty())
        Call(kMutter, session_.c_str(), kSession, "Stop", nullptr);
    if (bus_)
        g_object_unref(bus_);
}

void GnomeRemoteControl::Motion(double dx, double dy) {
    Call(kMutter, session_.c_str(), kSession, "NotifyPointerMotionRelative",
         g_variant_new("(dd)", dx, dy));
}

void GnomeRemoteControl::Button(bool press) {
    Call(kMutter, session_.c_str(), kSession, "NotifyPointerButton",
         g_variant_new("(ib)", kLeftButton, press));
}

void GnomeRemoteControl::MoveTo(int x, int y) {
    constexpr int kSteps = 10;
    const int fromX = x_, fromY = y_;
    for (int step = 1; step <= kSteps; ++step) {
        const int nextX = fromX + (x - fromX) * step / kSteps;
        const int nextY = fromY + (y - fromY) * step / kSteps;
        Motion(nextX - x_, nextY - y_);
        x_ = nextX;
        y_ = nextY;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void GnomeRemoteControl::Click(int x, int y) {
    MoveTo(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Button(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Button(false);
}

void GnomeRemoteControl::TapKey(std::uint32_t keysym) {
    for (const bool press : {true, false})
        Call(kMutter, session_.c_str(), kSession, "NotifyKeyboardKeysym",
             g_variant_new("(ub)", keysym, press));
}

void GnomeRemoteControl::PressChord(std::initializer_list<std::uint32_t> keysyms) {
    for (const std::uint32_t keysym : keysyms) {
        Call(kMutter, session_.c_str(), kSession, "NotifyKeyboardKeysym",
             g_variant_new("(ub)", keysym, TRUE));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    for (auto keysym = std::rbegin(keysyms); keysym != std::rend(keysyms); ++keysym) {
        Call(kMutter, session_.c_str(), kSession, "NotifyKeyboardKeysym",
             g_variant_new("(ub)", *keysym, FALSE));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

bool GnomeRemoteControl::LeaveOverview() {
    return Call(
        "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.gnome.Shell", "OverviewActive", g_variant_new_boolean(FALSE)));
}

bool GnomeRemoteControl::Screenshot(const std::filesystem::path& sharedFolder,
                                    const std::string& name, const std::filesystem::path& file) {
    // The shell learns of a new owner of an allowed name asynchronously.
    Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
         g_variant_new("(su)", "org.gnome.Screenshot", 4u /* do not queue */));
    const std::string inside = "/tmp/" + name + ".png";
    for (int attempt = 0; attempt < 20; ++attempt) {
        void* reply = nullptr;
        if (Call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                 "org.gnome.Shell.Screenshot", "Screenshot",
                 g_variant_new("(bbs)", FALSE, FALSE, inside.c_str()), nullptr, &reply)) {
            gboolean done = FALSE;
            const gchar* used = nullptr;
            g_variant_get(static_cast<GVariant*>(reply), "(b&s)", &done, &used);
            g_variant_unref(static_cast<GVariant*>(reply));
            std::error_code ec;
            if (done)
                std::filesystem::copy_file(sharedFolder / (name + ".png"), file,
                                           std::filesystem::copy_options::overwrite_existing, ec);
            return done && !ec;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace lanmo::e2e
