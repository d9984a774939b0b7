#include "dictionary/tables.h"
#include "lookup/area_geometry.h"
#include "lookup/change_scope.h"
#include "lookup/characters.h"
#include "lookup/lookup_panel.h"
#include "lookup/lookup_texts.h"
#include "lookup/table_access.h"

namespace lanmo::lookup {

void LookupPanel::StrokeButtonClick(int digit) {
    if (digit < 1 || digit > 5 || state_.CurrentMode != kStrokeMode)
        return;
    ChangeScope scope(*this);
    state_.StrokeKeys += QChar(u'0' + digit);
    ShowEditInput();
}

void LookupPanel::ShowEditInputStrokes() {
    state_.ChosenText.clear();
    QString input = state_.ChosenComponent;
    const QStringView glyphs(texts::kStrokeGlyphs);
    for (const QChar d : std::as_const(state_.StrokeKeys)) {
        const int i = d.unicode() - u'1';
        if (i >= 0 && i < glyphs.size())
            input += glyphs[i];
    }
    controls_.editText = input;
    if (!state_.ChosenComponent.isEmpty()) {
        state_.CandidatePage = 0;
        ShowGrid_Zi(false);
    } else if (!state_.StrokeKeys.isEmpty()) {
        state_.KeyPage = 0;
        ShowGrid_Bs(false);
        state_.CandidatePage = 0;
        ShowGrid_Zi(false);
    }
}

void LookupPanel::ApplyComponent() {
    ChangeScope scope(*this);
    if (state_.CurrentMode == kRadicalMode) {
        remainders_.caption = QString::fromUtf16(texts::kRemainderButton);
        remainders_.items = SplitLines(ValueOf(tables_.RadicalRemainders, state_.ChosenComponent));
        remainders_.selected = remainders_.items.isEmpty() ? -1 : 0;
        FitDropDown(remainders_, area::kBodySize.height());
    }
    state_.CandidatePage = 0;
    state_.ChosenText.clear();
    state_.RemainderChoice.clear();
    ShowGrid_Zi(false);
}

void LookupPanel::RadicalGroupListClick(int item) {
    if (item >= 0 && item < radicalGroups_.items.size())
        radicalGroups_.selected = item;
    const int selected = radicalGroups_.selected;
    if (selected < 0 || selected >= radicalGroups_.items.size())
        return;
    ChangeScope scope(*this);
    CloseList(ListPart::RadicalGroupList);
    radicalGroups_.caption = radicalGroups_.items[selected];
    remainders_.caption = QString::fromUtf16(texts::kRemainderButton);
    ClearRemainders();
    state_.KeyPage = 0;
    ShowGrid_Bs(false);
}

void LookupPanel::RemainderListClick(int item) {
    ChangeScope scope(*this);
    if (item >= 0 && item < remainders_.items.size())
        remainders_.selected = item;
    state_.CandidatePage = 0;
    state_.ChosenText.clear();
    state_.RemainderChoice.clear();
    const int selected = remainders_.selected;
    if (selected >= 0 && selected < remainders_.items.size()) {
        CloseList(ListPart::RemainderList);
        remainders_.caption = remainders_.items[selected];
        state_.RemainderChoice = remainders_.items[selected];
    }
    ShowGrid_Zi(false);
}

} // namespace lanmo::lookup
