#pragma once

#include "dictionary/tables.h"
#include "lookup/choice_output.h"
#include "lookup/grid_model.h"
#include "lookup/lookup_panel.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace lanmo::lookup::testing {

using namespace Qt::StringLiterals;

// n distinct CJK characters starting at U+4E00 + first.
inline QString Chars(int n, int first = 0) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(char16_t(0x4E00 + first + i));
    return s;
}

inline QString Ch(int i) {
    return Chars(1, i);
}

// Remembers what a commit handed over.
struct RecordingOutput : ChoiceOutput {
    QStringList sent;
    QString lastChoice;
    void SendTextToTarget(const QString& text) override { sent.append(text); }
    void SetLastChoice(const QString& text) override { lastChoice = text; }
};

// All cells in reading order.
inline QStringList Cells(const GridModel& grid) {
    QStringList out;
    for (int r = 0; r < grid.geometry().rows; ++r)
        for (int c = 0; c < grid.geometry().columns; ++c)
            out.append(grid.cell(r, c));
    return out;
}

// The non-empty cells before the two markers, joined.
inline QString Shown(const GridModel& grid) {
    QStringList cells = Cells(grid);
    return cells.mid(0, cells.size() - 2).join(QString());
}

inline QString Markers(const GridModel& grid) {
    const QStringList cells = Cells(grid);
    return cells.size() < 2 ? QString() : cells[cells.size() - 2] + cells.back();
}

// Tables filled with small texts; the panel is made once they are set.
class LookupFixture {
public:
    LookupFixture() { tables.create(); }

    LookupPanel& Start(InputMode mode = kStrokeMode) {
        panel = std::make_unique<LookupPanel>(tables, output);
        panel->DictionaryLoaded();
        panel->SwitchIME(kStrokeMode);
        if (mode != kStrokeMode)
            panel->SwitchIME(mode);
        return *panel;
    }

    GridModel& Keys() { return panel->keyGrid(); }
    GridModel& Candidates() { return panel->candidateGrid(); }
    const LookupState& State() const { return panel->state(); }

    dictionary::Tables tables;
    RecordingOutput output;
    std::unique_ptr<LookupPanel> panel;
};

} // namespace lanmo::lookup::testing
