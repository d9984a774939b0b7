#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace lanmo::dictionary {

// A table's text split into lines: line i is [starts[i], starts[i + 1] - 1),
// exactly one line-break character lying between one line and the next.
// starts holds one entry more than there are lines.
struct LineText {
    QString text;
    std::vector<std::int32_t> starts;
};

// Splits text at CR LF, LF or CR. A CR LF pair is folded in place into one
// character, so that a line's end follows from the next line's start and a
// line costs four bytes of index. A final line without a break still counts;
// an empty text holds none. Runs on any thread.
LineText SplitLines(QString text);

// An ordered list of text lines addressed by a 0-based line number. All lines
// live in one UTF-16 buffer: a table of a few megabytes stays one allocation.
class LineList {
public:
    // Replaces the content with the lines of text (split at CR LF, LF or CR).
    void setText(QString text);
    // Replaces the content with lines split already.
    void setLines(LineText lines);
    void clear();

    int count() const { return starts_.empty() ? 0 : static_cast<int>(starts_.size() - 1); }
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
    // Line i without a range check.
    QStringView lineAt(std::size_t i) const {
        return QStringView(text_).mid(starts_[i], starts_[i + 1] - 1 - starts_[i]);
    }

private:
    QString text_;
    std::vector<std::int32_t> starts_;
};

} // namespace lanmo::dictionary
