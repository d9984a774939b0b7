#include "panel/picture.h"

#include <QFile>

namespace lanmo::panel {

QIcon Picture(QStringView name) {
    const QString svg = QStringLiteral(":/%1.svg").arg(name);
    return QIcon(QFile::exists(svg) ? svg : QStringLiteral(":/%1.png").arg(name));
}

} // namespace lanmo::panel
