#pragma once

// The focus watch on Qt's own X connection: the events of the watched focus
// window and of the root pass Qt's native event filter in the order the
// server sent them, ahead of the clicks that came after them.

#include "platform/x11/focus_watch.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>

struct xcb_connection_t;

namespace lanmo::platform::x11 {

class QtFocusWatch final : public FocusWatch, public QAbstractNativeEventFilter {
public:
    // Needs a QGuiApplication on the xcb platform.
    QtFocusWatch();
    ~QtFocusWatch() override;
    QtFocusWatch(const QtFocusWatch&) = delete;
    QtFocusWatch& operator=(const QtFocusWatch&) = delete;

    bool Watch(unsigned long focus, std::optional<unsigned long> active) override;
    bool Unchanged() const override { return watched_ != 0 && !changed_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Select(std::uint32_t window, std::uint32_t mask);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t activeAtom_ = 0;
    std::uint32_t managerCheckAtom_ = 0;
    std::uint32_t watched_ = 0;
    bool changed_ = true;
};

} // namespace lanmo::platform::x11
