#include "lookup/characters.h"

namespace lanmo::lookup {

qsizetype CharacterCount(QStringView s) {
    if (!HasSurrogate(s))
        return s.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); i += CharacterLength(s, i))
        ++n;
    return n;
}

qsizetype CharacterOffset(QStringView s, qsizetype k) {
    const qsizetype units = k < s.size() ? k : s.size();
    if (!HasSurrogate(s.first(units)))
        return units;
    qsizetype i = 0;
    for (; k > 0 && i < s.size(); --k)
        i += CharacterLength(s, i);
    return i;
}

QStringView PageOf(QStringView value, int page, int stride, int fetch) {
    if (page < 0 || stride < 0 || fetch <= 0)
        return {};
    const qsizetype start = CharacterOffset(value, qsizetype(stride) * page);
    const QStringView rest = value.mid(start);
    return rest.first(CharacterOffset(rest, fetch));
}

QStringView FirstCharacter(QStringView s) {
    return s.isEmpty() ? QStringView() : s.first(CharacterLength(s, 0));
}

QStringList SplitLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

} // namespace lanmo::lookup
