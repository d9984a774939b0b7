#include "panel/panel_font.h"

namespace lanmo::panel {

QFont PanelFont(int pixelSize) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace lanmo::panel
