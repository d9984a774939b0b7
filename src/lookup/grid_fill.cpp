#include "dictionary/tables.h"
#include "lookup/change_scope.h"
#include "lookup/characters.h"
#include "lookup/lookup_panel.h"
#include "lookup/lookup_texts.h"
#include "lookup/table_access.h"

namespace lanmo::lookup {
namespace {

// Set for the whole of a fill, cleared however the fill ends: clicks that
// the grid raises while it is refilled are ignored.
class FillFlag {
public:
    explicit FillFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~FillFlag() { flag_ = false; }
    FillFlag(const FillFlag&) = delete;
    FillFlag& operator=(const FillFlag&) = delete;

private:
    bool& flag_;
};

void ApplyGridLayout(GridModel& grid, const GridLayout& mode) {
    GridGeometry g = grid.geometry();
    g.scrollBars = mode.scrollBars;
    g.columns = mode.columns;
    g.columnWidth = mode.columnWidth;
    g.rowHeight = mode.rowHeight;
    g.fontSize = mode.fontSize;
    grid.setGeometry(g);
}

int RowsFor(qsizetype count, int columns) {
    return int(count / columns + (count % columns ? 1 : 0));
}

} // namespace

void LookupPanel::SetPageText(QStringView value, std::uint8_t page, const GridLayout& grid) {
    // Reuses the buffer of the last page: a refill allocates nothing here.
    state_.PageText.resize(0);
    state_.PageText.append(PageOf(value, page, grid.pageStride, grid.pageFetch));
}

void LookupPanel::FillGrid(GridModel& grid, const GridLayout& mode, bool bFull, PageFlags flags) {
    const QString& text = state_.PageText;
    const int columns = grid.geometry().columns;
    const qsizetype n = CharacterCount(text);
    if (bFull) {
        grid.setRows(RowsFor(n, columns));
        grid.fillCharacters(text);
        return;
    }
    grid.setRows(mode.rows);
    const int cellCount = mode.rows * columns;
    flags.hasPrev = flags.page > 0;
    // An 8-bit page number ends at its last page: the rest of a longer value
    // is not offered rather than wrapping to page 0.
    flags.hasNext = n == mode.pageFetch && flags.page < kLastPage;
    grid.beginFill();
    grid.putCharacters(text, cellCount - 2);
    grid.putCell(cellCount - 2, flags.hasPrev ? texts::kMarkerPrev : texts::kMarkerNoPrev);
    grid.putCell(cellCount - 1, flags.hasNext ? texts::kMarkerNext : texts::kMarkerNoNext);
    grid.endFill();
    state_.PageText.resize(0);
}

void LookupPanel::ShowGrid_Bs(bool bFull) {
    ChangeScope scope(*this);
    FillFlag filling(state_.FillingKeyGrid);
    const GridLayout& mode = layout().keyGrid;
    keyGrid_.select(0, 0);
    keyGrid_.setVisible(true);
    ApplyGridLayout(keyGrid_, mode);
    switch (state_.CurrentMode) {
    case kStrokeMode:
        if (state_.ChosenComponent.isEmpty())
            SetPageText(ValueOf(tables_.StrokeComponents, state_.StrokeKeys), state_.KeyPage, mode);
        break;
    case kRadicalMode:
        SetPageText(LineOf(tables_.RadicalGroups, radicalGroups_.selected), state_.KeyPage, mode);
        break;
    case kPinyinMode:
        DrawInitialsView();
        return;
    default:
        break;
    }
    if (state_.PageText.isEmpty()) {
        ResetKeyGrid();
        return;
    }
    FillGrid(keyGrid_, mode, bFull, {state_.KeyPage, state_.KeyHasPrev, state_.KeyHasNext});
}

void LookupPanel::ShowGrid_Zi(bool bFull) {
    ChangeScope scope(*this);
    FillFlag filling(state_.FillingCandidateGrid);
    syllableViewShown_ = false;
    const GridLayout& mode = layout().candidateGrid;
    candidateGrid_.select(0, 0);
    candidateGrid_.setVisible(true);
    ApplyGridLayout(candidateGrid_, mode);
    const std::uint8_t page = state_.CandidatePage;
    QString& text = state_.PageText;
    if (!state_.ChosenText.isEmpty()) {
        if (state_.CurrentMode != kCharacterMode)
            SetPageText(ValueOf(tables_.FollowUpCharacters, state_.ChosenText), page, mode);
    } else {
        switch (state_.CurrentMode) {
        case kStrokeMode: {
            const QString& c = state_.ChosenComponent;
            const QString& s = state_.StrokeKeys;
            if (!c.isEmpty() && !s.isEmpty())
                SetPageText(ValueOf(tables_.ComponentStrokeCharacters, c + s), page, mode);
            else if (!c.isEmpty())
                SetPageText(ValueOf(tables_.RadicalCharacters, c), page, mode);
            else if (!s.isEmpty())
                SetPageText(ValueOf(tables_.StrokeCharacters, s), page, mode);
            break;
        }
        case kRadicalMode:
            SetPageText(
                ValueOf(tables_.RadicalCharacters, state_.ChosenComponent + state_.RemainderChoice),
                page, mode);
            break;
        case kPinyinMode:
            if (state_.PinyinSyllable == kNoSyllable) {
                if (state_.PinyinInitial != 0) {
                    if (!DrawSyllableView())
                        ResetCandidateGrid();
                    return;
                }
            } else {
                SetPageText(SyllableCharacters(state_.PinyinSyllable), page, mode);
            }
            break;
        case kFourCornerMode:
            SetPageText(ValueOf(tables_.FourCornerCharacters, state_.FourCornerCode), page, mode);
            break;
        default:
            break;
        }
    }
    if (text.isEmpty()) {
        ResetCandidateGrid();
        return;
    }
    FillGrid(candidateGrid_, mode, bFull,
             {state_.CandidatePage, state_.CandidateHasPrev, state_.CandidateHasNext});
}

void LookupPanel::DrawInitialsView() {
    const int columns = keyGrid_.geometry().columns;
    keyGrid_.setRows(RowsFor(texts::kInitialCount, columns));
    const QStringView pairs(texts::kInitialsView);
    keyGrid_.beginFill();
    for (int i = 1; i <= texts::kInitialCount; ++i)
        keyGrid_.putCell(i - 1, pairs.mid(2 * i - 2, 2));
    keyGrid_.endFill();
}

QStringView LookupPanel::SyllableLine(int line) const {
    return LineOf(tables_.PinyinSyllables, line);
}

QStringView LookupPanel::SyllableCharacters(int line) const {
    return LineOf(tables_.SyllableCharacters, line);
}

bool LookupPanel::DrawSyllableView() {
    const int initial = state_.PinyinInitial;
    if (initial < 1 || initial > texts::kInitialCount)
        return false;
    const int first = texts::kSyllableOffsets[std::size_t(initial - 1)];
    const int end = texts::kSyllableOffsets[std::size_t(initial)];
    // Short syllable tables break the line alignment: show nothing rather
    // than a wrong or missing line.
    if (LineCount(tables_.PinyinSyllables) < end || LineCount(tables_.SyllableCharacters) < end)
        return false;
    const int n = end - first;
    // Two wide columns, so that the character keeps the candidates' size and
    // the longest syllable ("zhuang") fits beside it at that size too.
    GridGeometry g = candidateGrid_.geometry();
    g.scrollBars = ScrollBars::Vertical;
    g.columns = kSyllableColumns;
    g.columnWidth = kSyllableColumnWidth;
    g.rowHeight = kSyllableRowHeight;
    g.fontSize = layout().candidateGrid.fontSize;
    g.rows = RowsFor(n, kSyllableColumns);
    candidateGrid_.setGeometry(g);
    candidateGrid_.beginFill();
    for (int k = 0; k < n; ++k)
        candidateGrid_.putCell(k, FirstCharacter(SyllableCharacters(first + k)),
                               SyllableLine(first + k));
    candidateGrid_.endFill();
    syllableViewShown_ = true;
    return true;
}

} // namespace lanmo::lookup
