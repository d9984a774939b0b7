#pragma once

#include <QIcon>

namespace lanmo::panel::lookup {

// Drawn icons, crisp at any scale and independent of the font.
QIcon ClearInputIcon(); // remove the last input step
QIcon ClearAllIcon();   // start the mode again

} // namespace lanmo::panel::lookup
