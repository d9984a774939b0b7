#pragma once

// The program's pictures by name ("panel/space", "icons/lanmo"): drawn as
// SVG, or as PNG rendered at build time (with an @2x companion) where the
// build's Qt has no SVG support.

#include <QIcon>
#include <QStringView>

namespace lanmo::panel {

QIcon Picture(QStringView name);

} // namespace lanmo::panel
