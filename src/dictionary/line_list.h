#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace lanmo::dictionary {

// Where one line lies in a table's text: [start, end) with the name (if any)
// ending at start + nameLength.
struct LineSpan {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t nameLength = -1; // -1: the line carries no "="
};

// An ordered list of text lines addressed by a 0-based line number. All lines
// live in one UTF-16 buffer: a table of a few megabytes stays one allocation.
class LineList {
public:
    // Replaces the content with the lines of text (split at CR LF, LF or CR).
    void setText(QString text);
    void clear();

    int count() const { return static_cast<int>(spans_.size()); }
    // Line i; a number at or past the count throws std::out_of_range.
    QStringView line(int i) const;
    // The lines joined, each followed by CR LF.
    QString text() const;

    LineList() = default;
    virtual ~LineList() = default;
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;

protected:
    // Called after every change of the content.
    virtual void changed() {}
    QStringView span(const LineSpan& s) const;
    const LineSpan& spanAt(int i) const;

    friend class NameValueList;
    QString text_;
    std::vector<LineSpan> spans_;
};

} // namespace lanmo::dictionary
