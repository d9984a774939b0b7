#include "dictionary/line_list.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace lanmo::dictionary {

LineText SplitLines(QString text) {
    LineText out;
    if (text.size() >= std::numeric_limits<std::int32_t>::max())
        throw std::length_error("a table's text is too long");
    const auto size = static_cast<std::int32_t>(text.size());
    QChar* data = text.data();
    std::size_t lines = 1;
    for (std::int32_t i = 0; i < size; ++i)
        lines += data[i].unicode() == u'\n' || data[i].unicode() == u'\r';
    out.starts.reserve(lines + 1);
    // Characters move left by one for every CR LF folded so far.
    std::int32_t to = 0;
    out.starts.push_back(0);
    for (std::int32_t from = 0; from < size; ++from, ++to) {
        const char16_t c = data[from].unicode();
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && from + 1 < size && data[from + 1].unicode() == u'\n')
                ++from;
            out.starts.push_back(to + 1);
        }
        data[to] = data[from];
    }
    text.truncate(to);
    // A final line without a break ends where the text does.
    if (out.starts.back() < to)
        out.starts.push_back(to + 1);
    if (out.starts.size() == 1)
        out.starts.clear();
    // Decoding may leave room for the worst case; the tables live for the
    // whole run, so they keep only what they use.
    text.squeeze();
    out.starts.shrink_to_fit();
    out.text = std::move(text);
    return out;
}

void LineList::setText(QString text) {
    setLines(SplitLines(std::move(text)));
}

void LineList::setLines(LineText lines) {
    text_ = std::move(lines.text);
    starts_ = std::move(lines.starts);
    changed();
}

void LineList::clear() {
    setLines({});
}

QStringView LineList::line(int i) const {
    if (i < 0 || i >= count())
        throw std::out_of_range("line " + std::to_string(i) + " of " + std::to_string(count()));
    return lineAt(static_cast<std::size_t>(i));
}

QString LineList::text() const {
    QString out;
    const auto lines = static_cast<std::size_t>(count());
    out.reserve(lines ? starts_.back() - 1 + 2 * static_cast<qsizetype>(lines) : 0);
    for (std::size_t i = 0; i < lines; ++i) {
        out += lineAt(i);
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace lanmo::dictionary
