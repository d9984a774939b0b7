#include "dictionary/tables.h"
#include "lookup/change_scope.h"
#include "lookup/lookup_panel.h"
#include "lookup/lookup_texts.h"

namespace lanmo::lookup {

void LookupPanel::ChooseInitial() {
    const int initial =
        keyGrid_.selectedRow() * keyGrid_.geometry().columns + keyGrid_.selectedColumn() + 1;
    if (initial < 1 || initial > texts::kInitialCount)
        return;
    state_.PinyinInitial = std::uint16_t(initial);
    state_.PinyinSyllable = kNoSyllable;
    ShowEditInput();
}

void LookupPanel::ShowEditInputPinyin() {
    if (state_.PinyinSyllable == kNoSyllable) {
        if (state_.PinyinInitial == 0) {
            controls_.editText.clear();
            return;
        }
        controls_.editText =
            QStringView(texts::kInitials).mid(state_.PinyinInitial - 1, 1).toString();
    } else {
        controls_.editText = SyllableLine(state_.PinyinSyllable).toString();
    }
    state_.ChosenText.clear();
    state_.CandidatePage = 0;
    ShowGrid_Zi(false);
}

void LookupPanel::ChooseSyllable() {
    const int initial = state_.PinyinInitial;
    const int first = texts::kSyllableOffsets[std::size_t(initial - 1)];
    const int k = candidateGrid_.selectedRow() * candidateGrid_.geometry().columns +
                  candidateGrid_.selectedColumn();
    if (k < 0 || first + k >= texts::kSyllableOffsets[std::size_t(initial)])
        return;
    state_.PinyinSyllable = std::uint16_t(first + k);
    state_.PinyinInitial = 0;
    ShowEditInput();
}

void LookupPanel::AddKeypadDigit() {
    const int row = keyGrid_.selectedRow();
    state_.FourCornerCode += keyGrid_.cell(row - row % 2, keyGrid_.selectedColumn());
    ShowEditInput();
}

void LookupPanel::ShowEditInputFourCorner() {
    state_.ChosenText.clear();
    controls_.editText = state_.FourCornerCode;
    if (!state_.FourCornerCode.isEmpty()) {
        state_.CandidatePage = 0;
        ShowGrid_Zi(false);
    }
}

} // namespace lanmo::lookup
