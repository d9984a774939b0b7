#include "dictionary/name_value_list.h"

#include <bit>

namespace lanmo::dictionary {
namespace {

// FNV-1a over case-folded UTF-16 units, so that names differing only in case
// meet in the same slot.
char16_t folded(char16_t c) {
    // Names are mostly digits and CJK, which have no case: only ask Unicode's
    // tables about the letters of the alphabets that do.
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    if (c >= 0x2E80 && c < 0xA640)
        return c;
    return QChar(c).toCaseFolded().unicode();
}

std::uint32_t foldedHash(QStringView s) {
    std::uint32_t h = 2166136261u;
    for (QChar c : s) {
        h ^= folded(c.unicode());
        h *= 16777619u;
    }
    return h;
}

bool sameName(QStringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name is the text before the first "="; a line without one has none.
qsizetype nameLength(QStringView line) {
    return line.indexOf(u'=');
}

} // namespace

void NameValueList::changed() {
    indexed_ = false;
    slots_.clear();
    slots_.shrink_to_fit();
}

void NameValueList::buildIndex() const {
    const auto lines = static_cast<std::size_t>(count());
    // At most three quarters full: short probes, and half the memory of a
    // table twice the size.
    const std::size_t size = std::bit_ceil(lines + lines / 3 + 2);
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < lines; ++i) {
        const QStringView line = lineAt(i);
        const qsizetype length = nameLength(line);
        if (length < 0)
            continue;
        const QStringView name = line.first(length);
        for (std::size_t slot = foldedHash(name) & mask;; slot = (slot + 1) & mask) {
            std::int32_t& entry = slots_[slot];
            if (entry == 0 || hasName(static_cast<std::size_t>(entry - 1), name)) {
                entry = static_cast<std::int32_t>(i + 1); // the later line wins
                break;
            }
        }
    }
    indexed_ = true;
}

bool NameValueList::hasName(std::size_t i, QStringView name) const {
    // A name holds no "=", so the line's name is exactly its first
    // name.size() characters when the next one is "=".
    const QStringView line = lineAt(i);
    return line.size() > name.size() && line[name.size()] == u'=' &&
           sameName(line.first(name.size()), name);
}

int NameValueList::find(QStringView name) const {
    if (name.contains(u'='))
        return -1;
    if (!indexed_)
        buildIndex();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = foldedHash(name) & mask;; slot = (slot + 1) & mask) {
        const std::int32_t entry = slots_[slot];
        if (entry == 0)
            return -1;
        if (hasName(static_cast<std::size_t>(entry - 1), name))
            return entry - 1;
    }
}

QStringView NameValueList::value(QStringView name) const {
    const int i = find(name);
    return i < 0 ? QStringView() : valueAt(i);
}

QStringView NameValueList::nameAt(int i) const {
    const QStringView whole = line(i);
    const qsizetype length = nameLength(whole);
    return length < 0 ? whole : whole.first(length);
}

QStringView NameValueList::valueAt(int i) const {
    const QStringView whole = line(i);
    const qsizetype length = nameLength(whole);
    return length < 0 ? QStringView() : whole.sliced(length + 1);
}

} // namespace lanmo::dictionary
