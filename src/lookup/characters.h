#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace lanmo::lookup {

// A grid cell holds one whole character (a code point): a surrogate pair is
// never split. A lone surrogate counts as one character of its own.

// Code units taken by the character that starts at offset i of s (1 or 2).
inline qsizetype CharacterLength(QStringView s, qsizetype i) {
    const char16_t* data = s.utf16();
    return QChar::isHighSurrogate(data[i]) && i + 1 < s.size() && QChar::isLowSurrogate(data[i + 1])
               ? 2
               : 1;
}

// Whether s holds a surrogate code unit; without one every character is one
// code unit and the counting needs no walk.
inline bool HasSurrogate(QStringView s) {
    const char16_t* data = s.utf16();
    bool found = false;
    for (qsizetype i = 0; i < s.size(); ++i)
        found |= (data[i] & 0xF800) == 0xD800;
    return found;
}

// Number of characters of s.
qsizetype CharacterCount(QStringView s);

// Code-unit offset of character k of s; s.size() when s has k or fewer.
qsizetype CharacterOffset(QStringView s, qsizetype k);

// Characters [stride * page, stride * page + fetch) of value, or less where the
// value ends: one page of a lookup value.
QStringView PageOf(QStringView value, int page, int stride, int fetch);

// The first character of s (empty for an empty s).
QStringView FirstCharacter(QStringView s);

// Lines of text split at CR LF, LF or CR; a final line break ends the last
// line and adds none.
QStringList SplitLines(QStringView text);

} // namespace lanmo::lookup
