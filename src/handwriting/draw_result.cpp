#include "handwriting/draw_result.h"

#include "handwriting/page_text.h"

namespace lanmo::handwriting {

QString ParseDrawResult(const QString& text) {
    static const QString marker = QStringLiteral("\"s\":\"");
    const qsizetype start = text.indexOf(marker);
    if (start < 0)
        return {};
    const QString rest = text.mid(start + marker.size());
    const qsizetype end = rest.indexOf(u'"');
    if (end < 0)
        return {};
    return UnescapeUnicode(rest.left(end));
}

} // namespace lanmo::handwriting
