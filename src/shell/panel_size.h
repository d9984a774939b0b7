#pragma once

#include <array>

namespace lanmo::shell {

// The sizes the panel can be shown at, in percent of its designed size.
inline constexpr std::array<int, 4> kPanelSizes = {100, 125, 150, 200};

// The size the user chose last (100 when none or an unknown one is stored).
// Readable before the application object exists.
int StoredPanelSize();
// Remembered for the next start; false when it could not be written.
bool StorePanelSize(int percent);

} // namespace lanmo::shell
