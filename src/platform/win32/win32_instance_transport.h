#pragma once

// Single-instance primitives on Windows. The lock is a named mutex, taken by
// creating it (atomic: of two starts at once only one creates it), whose
// handle is kept until the transport goes; Windows drops the mutex with its
// last handle, also when the process dies. The name has no namespace
// prefix, so it is one per logon session. Messages are the window message
// registered under the same name, broadcast to all applications or posted
// to one window; they arrive at a hidden top-level window of our own (a
// message-only window would miss broadcasts), inside the message loop of
// the thread that made the transport: the UI thread.

#include "platform/instance_guard.h"

#include <memory>
#include <string_view>

namespace lanmo::platform::win32 {

// nullptr when the message cannot be registered or the window not made.
// Another name than the instance name keeps tests apart from a running panel.
std::unique_ptr<InstanceTransport>
MakeWin32InstanceTransport(std::string_view name = kInstanceName);

} // namespace lanmo::platform::win32
