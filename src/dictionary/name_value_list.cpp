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
        const LineSpan& s = spans_[i];
        if (s.nameLength < 0)
            continue;
        const QStringView name = QStringView(text_).mid(s.start, s.nameLength);
        for (std::size_t slot = foldedHash(name) & mask;; slot = (slot + 1) & mask) {
            std::int32_t& entry = slots_[slot];
            if (entry == 0) {
                entry = static_cast<std::int32_t>(i + 1);
                break;
            }
            const LineSpan& other = spans_[static_cast<std::size_t>(entry - 1)];
            if (sameName(QStringView(text_).mid(other.start, other.nameLength), name)) {
                entry = static_cast<std::int32_t>(i + 1); // the later line wins
                break;
            }
        }
    }
    indexed_ = true;
}

int NameValueList::find(QStringView name) const {
    if (!indexed_)
        buildIndex();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = foldedHash(name) & mask;; slot = (slot + 1) & mask) {
        const std::int32_t entry = slots_[slot];
        if (entry == 0)
            return -1;
        const LineSpan& s = spans_[static_cast<std::size_t>(entry - 1)];
        if (sameName(QStringView(text_).mid(s.start, s.nameLength), name))
            return entry - 1;
    }
}

QStringView NameValueList::value(QStringView name) const {
    const int i = find(name);
    return i < 0 ? QStringView() : valueAt(i);
}

QStringView NameValueList::nameAt(int i) const {
    const LineSpan& s = spanAt(i);
    return QStringView(text_).mid(s.start, s.nameLength < 0 ? s.end - s.start : s.nameLength);
}

QStringView NameValueList::valueAt(int i) const {
    const LineSpan& s = spanAt(i);
    if (s.nameLength < 0)
        return {};
    return QStringView(text_).mid(s.start + s.nameLength + 1, s.end - s.start - s.nameLength - 1);
}

void NameValueList::setValueAt(int i, QStringView value) {
    const LineSpan& s = spanAt(i);
    // The new value goes to the end of the buffer; its old text stays unused.
    // The loader replaces every value of one table once, so the buffer at most
    // doubles for that table, and the values stay back to back.
    const auto start = static_cast<std::int32_t>(text_.size());
    const QStringView name =
        QStringView(text_).mid(s.start, s.nameLength < 0 ? s.end - s.start : s.nameLength);
    const QString moved = name.toString();
    text_ += moved;
    text_ += QLatin1Char('=');
    text_ += value;
    spans_[static_cast<std::size_t>(i)] = {start, static_cast<std::int32_t>(text_.size()),
                                           static_cast<std::int32_t>(moved.size())};
    changed();
}

} // namespace lanmo::dictionary
