#include "panel/chinese_font.h"

#include <QStringList>

namespace lanmo::panel {

QFont ChineseFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei UI"),
                      QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
                      QStringLiteral("SimSun-ExtB")});
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace lanmo::panel
