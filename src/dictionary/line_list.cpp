#include "dictionary/line_list.h"

#include <stdexcept>
#include <string>

namespace lanmo::dictionary {

void LineList::setText(QString text) {
    text_ = std::move(text);
    // Decoding reserves room for the worst case; the tables live for the whole
    // run, so they keep only what they use.
    text_.squeeze();
    spans_.clear();
    const QChar* data = text_.constData();
    const auto size = static_cast<std::int32_t>(text_.size());
    std::size_t lines = 1;
    for (std::int32_t i = 0; i < size; ++i)
        lines += data[i].unicode() == u'\n' || data[i].unicode() == u'\r';
    spans_.reserve(lines);
    std::int32_t start = 0;
    std::int32_t name = -1;
    for (std::int32_t i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'=' && name < 0) {
            name = i - start;
        } else if (c == u'\r' || c == u'\n') {
            spans_.push_back({start, i, name});
            if (c == u'\r' && i + 1 < size && data[i + 1].unicode() == u'\n')
                ++i;
            start = i + 1;
            name = -1;
        }
    }
    // A final line without a line break still counts; an empty text holds none.
    if (start < size)
        spans_.push_back({start, size, name});
    spans_.shrink_to_fit();
    changed();
}

void LineList::clear() {
    text_.clear();
    text_.squeeze();
    spans_.clear();
    spans_.shrink_to_fit();
    changed();
}

const LineSpan& LineList::spanAt(int i) const {
    if (i < 0 || i >= count())
        throw std::out_of_range("line " + std::to_string(i) + " of " + std::to_string(count()));
    return spans_[static_cast<std::size_t>(i)];
}

QStringView LineList::span(const LineSpan& s) const {
    return QStringView(text_).mid(s.start, s.end - s.start);
}

QStringView LineList::line(int i) const {
    return span(spanAt(i));
}

QString LineList::text() const {
    QString out;
    qsizetype total = 0;
    for (const auto& s : spans_)
        total += s.end - s.start + 2;
    out.reserve(total);
    for (const auto& s : spans_) {
        out += span(s);
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace lanmo::dictionary
