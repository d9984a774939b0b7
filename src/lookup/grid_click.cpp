#include "lookup/change_scope.h"
#include "lookup/lookup_panel.h"

namespace lanmo::lookup {

bool LookupPanel::IsMarker(const GridModel& grid, const GridLayout& mode) const {
    return IsMarkerCell(mode, grid.selectedRow(), grid.selectedColumn());
}

bool LookupPanel::IsMarkerCell(const GridLayout& mode, int row, int column) {
    return row == mode.rows - 1 && column >= mode.columns - 2 && column < mode.columns;
}

void LookupPanel::MarkerClick(const GridModel& grid, PageFlags flags, bool key) {
    const int columns = key ? layout().keyGrid.columns : layout().candidateGrid.columns;
    if (grid.selectedColumn() == columns - 2) {
        if (flags.hasPrev)
            --flags.page;
    } else if (flags.hasNext) {
        ++flags.page;
    }
    // Without a page behind the marker this redraws the same page.
    if (key)
        ShowGrid_Bs(false);
    else
        ShowGrid_Zi(false);
}

void LookupPanel::KeyGridClick() {
    if (state_.FillingKeyGrid)
        return;
    const QStringView t = keyGrid_.selectedText();
    if (t.isEmpty())
        return;
    ChangeScope scope(*this);
    switch (state_.CurrentMode) {
    case kStrokeMode:
    case kRadicalMode:
        if (IsMarker(keyGrid_, layout().keyGrid)) {
            MarkerClick(keyGrid_, {state_.KeyPage, state_.KeyHasPrev, state_.KeyHasNext}, true);
            return;
        }
        state_.ChosenComponent = t.toString();
        controls_.editText = state_.ChosenComponent;
        state_.StrokeKeys.clear();
        ApplyComponent();
        break;
    case kPinyinMode:
        ChooseInitial();
        break;
    case kFourCornerMode:
        AddKeypadDigit();
        break;
    default:
        break;
    }
}

void LookupPanel::CandidateGridClick() {
    if (state_.FillingCandidateGrid)
        return;
    const QStringView t = candidateGrid_.selectedText();
    if (t.isEmpty())
        return;
    ChangeScope scope(*this);
    const InputMode mode = state_.CurrentMode;
    if (mode == kPinyinMode && syllableViewShown_) {
        // A syllable list kept after its initial was cleared offers no
        // syllable: its cells are not characters to type.
        if (state_.PinyinSyllable == kNoSyllable && state_.PinyinInitial != 0)
            ChooseSyllable();
        return;
    }
    if (mode == kCharacterMode) {
        state_.ChosenText = t.toString();
        CommitChoice();
        return;
    }
    if (IsMarker(candidateGrid_, layout().candidateGrid)) {
        MarkerClick(candidateGrid_,
                    {state_.CandidatePage, state_.CandidateHasPrev, state_.CandidateHasNext},
                    false);
        return;
    }
    if (mode == kHandwritingMode && handwritingClear_)
        handwritingClear_();
    state_.ChosenText = t.toString();
    CommitChoice();
}

void LookupPanel::ClickKeyCell(int row, int column) {
    keyGrid_.select(row, column);
    KeyGridClick();
}

void LookupPanel::ClickCandidateCell(int row, int column) {
    candidateGrid_.select(row, column);
    CandidateGridClick();
}

} // namespace lanmo::lookup
