#pragma once

#include <string>

namespace lanmo::platform::win32 {

// "error N: <the system's message>" in UTF-8, for GetLastError and
// WSAGetLastError codes.
std::string ErrorText(unsigned long error);

} // namespace lanmo::platform::win32
