#include "lookup/lookup_panel.h"

#include "dictionary/tables.h"
#include "lookup/area_geometry.h"
#include "lookup/change_scope.h"
#include "lookup/character_tip.h"
#include "lookup/lookup_texts.h"
#include "lookup/table_access.h"

namespace lanmo::lookup {

LookupPanel::LookupPanel(const dictionary::Tables& tables, ChoiceOutput& output, QObject* parent)
    : QObject(parent), tables_(tables), output_(output) {
    radicalGroups_.caption = QString::fromUtf16(texts::kRadicalButton);
    for (const char16_t* item : texts::kRadicalGroups)
        radicalGroups_.items.append(QString::fromUtf16(item));
    remainders_.caption = QString::fromUtf16(texts::kRemainderButton);
    specialChars_.caption = QString::fromUtf16(texts::kSpecialCharButton);
    languages_.caption = QString::fromUtf16(texts::kLanguageButton);
    keyGrid_.setTipSource(
        [this](int row, int column) { return CellTip(keyGrid_, layout().keyGrid, row, column); });
    candidateGrid_.setTipSource([this](int row, int column) {
        return CellTip(candidateGrid_, layout().candidateGrid, row, column);
    });
    ApplyModeLayout();
}

QString LookupPanel::CellTip(const GridModel& grid, const GridLayout& mode, int row,
                             int column) const {
    if (!tables_.CharacterReadings || (mode.pageStride != 0 && IsMarkerCell(mode, row, column)))
        return {};
    return CharacterTip(*tables_.CharacterReadings, grid.cellView(row, column));
}

void LookupPanel::setHandwritingHook(std::function<void(bool)> hook) {
    handwritingHook_ = std::move(hook);
}

void LookupPanel::setHandwritingClear(std::function<void()> clear) {
    handwritingClear_ = std::move(clear);
}

void LookupPanel::DictionaryLoaded() {
    ChangeScope scope(*this);
    const QPoint row = area::kInputRow.topLeft();
    specialChars_.listGeometry =
        PlaceDropDown(specialChars_.listGeometry, area::kSpecialCharButton.translated(row));
    FillDropDown(specialChars_, tables_.SpecialCharSetNames, area::kBodySize.height());
    languages_.listGeometry =
        PlaceDropDown(languages_.listGeometry, area::kLanguageButton.translated(row));
    FillDropDown(languages_, tables_.LanguageNames, area::kBodySize.height());
}

void LookupPanel::SwitchIMETab(int tag) {
    if (tag < 0 || tag >= kModeCount || tag == TagOf(state_.CurrentMode))
        return;
    SwitchIME(ModeOfTag(tag));
}

void LookupPanel::SwitchIME(InputMode mode) {
    if (TagOf(mode) >= kModeCount)
        return;
    ChangeScope scope(*this);
    LeaveMode(state_.CurrentMode);
    state_.CurrentMode = mode;
    ApplyModeLayout();
    GridGeometry g = candidateGrid_.geometry();
    g.columns = layout().candidateGrid.columns;
    g.rows = layout().candidateGrid.rows;
    candidateGrid_.setGeometry(g);
    ResetLookup();
    EnterMode(mode);
}

void LookupPanel::LeaveMode(InputMode mode) {
    switch (mode) {
    case kRadicalMode:
        radicalGroups_.listVisible = remainders_.listVisible = false;
        radicalGroups_.down = remainders_.down = false;
        break;
    case kCharacterMode:
        specialChars_.listVisible = languages_.listVisible = false;
        specialChars_.down = languages_.down = false;
        break;
    case kHandwritingMode:
        if (handwritingHook_)
            handwritingHook_(false);
        break;
    default:
        break;
    }
}

void LookupPanel::ApplyModeLayout() {
    const ModeColumn& m = layout();
    controls_.specialCharButtonVisible = m.specialCharButtonVisible;
    controls_.languageButtonVisible = m.languageButtonVisible;
    controls_.editInputVisible = m.editInputVisible;
    controls_.clearInputVisible = m.clearInputVisible;
    controls_.clearAllVisible = m.clearAllVisible;
    controls_.leftColumnVisible = m.leftColumnVisible;
    if (!m.leftColumnVisible)
        return;
    controls_.strokeRowVisible = m.strokeRowVisible;
    controls_.radicalRowVisible = m.radicalRowVisible;
    keyGrid_.setVisible(m.keyGridVisible);
    if (m.keyGridVisible) {
        GridGeometry g = keyGrid_.geometry();
        g.columns = m.keyGrid.columns;
        g.rows = m.keyGrid.rows;
        keyGrid_.setGeometry(g);
    }
}

void LookupPanel::EnterMode(InputMode mode) {
    switch (mode) {
    case kRadicalMode: {
        radicalGroups_.caption = QString::fromUtf16(texts::kRadicalButton);
        radicalGroups_.selected = 0;
        radicalGroups_.listGeometry = PlaceDropDown(radicalGroups_.listGeometry,
                                                    RadicalButtonRect(area::kRadicalGroupButton));
        FitDropDown(radicalGroups_, area::kBodySize.height());
        remainders_.caption = QString::fromUtf16(texts::kRemainderButton);
        ClearRemainders();
        remainders_.listGeometry =
            PlaceDropDown(remainders_.listGeometry, RadicalButtonRect(area::kRemainderButton));
        break;
    }
    case kPinyinMode:
        ShowGrid_Bs(false);
        break;
    case kFourCornerMode:
        state_.PageText = QString::fromUtf16(texts::kFourCornerKeypad);
        ShowGrid_Bs(true);
        break;
    case kCharacterMode:
        state_.PageText = LineOf(tables_.LanguageAlphabets, 0).toString();
        ShowGrid_Zi(true);
        break;
    case kHandwritingMode:
        if (handwritingHook_)
            handwritingHook_(true);
        break;
    default:
        break;
    }
}

QRect LookupPanel::RadicalButtonRect(const QRect& inRow) const {
    const int rowTop =
        area::kGridsArea.top() +
        (controls_.strokeRowVisible && controls_.leftColumnVisible ? area::kInputRowHeight : 0);
    return inRow.translated(area::kGridsArea.left(), rowTop);
}

void LookupPanel::ResetKeyGrid() {
    const GridLayout& k = layout().keyGrid;
    GridGeometry g = keyGrid_.geometry();
    g.columns = k.columns;
    g.columnWidth = k.columnWidth;
    g.rowHeight = k.rowHeight;
    g.rows = k.rows;
    keyGrid_.setGeometry(g);
    keyGrid_.clearCells();
    keyGrid_.select(0, 0);
}

void LookupPanel::ResetCandidateGrid() {
    const GridLayout& c = layout().candidateGrid;
    GridGeometry g = candidateGrid_.geometry();
    g.columns = c.columns;
    g.columnWidth = c.columnWidth;
    g.rowHeight = c.rowHeight;
    if (syllableViewShown_) {
        // The syllable list sized the grid itself: the mode's cells return.
        g.rows = c.rows;
        g.scrollBars = c.scrollBars;
        g.fontSize = c.fontSize;
    }
    candidateGrid_.setGeometry(g);
    candidateGrid_.clearCells();
    candidateGrid_.select(0, 0);
    syllableViewShown_ = false;
}

void LookupPanel::ResetInputState() {
    ChangeScope scope(*this);
    state_.StrokeKeys.clear();
    state_.ChosenComponent.clear();
    state_.RemainderChoice.clear();
    state_.PinyinInitial = 0;
    state_.PinyinSyllable = kNoSyllable;
    state_.FourCornerCode.clear();
    controls_.editText.clear();
    if (state_.CurrentMode < kPinyinMode)
        ResetKeyGrid();
    if (state_.CurrentMode == kRadicalMode) {
        radicalGroups_.caption = QString::fromUtf16(texts::kRadicalButton);
        remainders_.caption = QString::fromUtf16(texts::kRemainderButton);
        ClearRemainders();
    }
}

void LookupPanel::ClearRemainders() {
    remainders_.items.clear();
    remainders_.selected = -1;
    FitDropDown(remainders_, area::kBodySize.height());
    // A list left without items closes, as it could not have opened empty.
    remainders_.listVisible = false;
    remainders_.down = false;
}

void LookupPanel::ResetLookup() {
    ChangeScope scope(*this);
    ResetInputState();
    if (state_.CurrentMode < kPinyinMode)
        ResetKeyGrid();
    ResetCandidateGrid();
    state_.ChosenText.clear();
}

void LookupPanel::ShowEditInput() {
    ChangeScope scope(*this);
    switch (state_.CurrentMode) {
    case kStrokeMode:
    case kRadicalMode:
        ShowEditInputStrokes();
        break;
    case kPinyinMode:
        ShowEditInputPinyin();
        break;
    case kFourCornerMode:
        ShowEditInputFourCorner();
        break;
    default:
        break;
    }
}

void LookupPanel::ClearInputClick() {
    ChangeScope scope(*this);
    switch (state_.CurrentMode) {
    case kStrokeMode:
        if (!state_.StrokeKeys.isEmpty())
            state_.StrokeKeys.chop(1);
        else
            ResetLookup();
        break;
    case kPinyinMode:
        // A syllable list without its initial offers nothing to choose:
        // it goes. Characters of a chosen syllable stay typeable.
        if (syllableViewShown_)
            ResetCandidateGrid();
        ResetInputState();
        ShowGrid_Bs(true);
        break;
    case kFourCornerMode:
        if (!state_.FourCornerCode.isEmpty())
            state_.FourCornerCode.chop(1);
        else
            ResetLookup();
        break;
    default:
        break;
    }
    ShowEditInput();
}

void LookupPanel::ClearAllClick() {
    SwitchIME(state_.CurrentMode);
}

void LookupPanel::CommitChoice() {
    ChangeScope scope(*this);
    ResetInputState();
    const QString chosen = state_.ChosenText;
    output_.SendTextToTarget(chosen);
    output_.SetLastChoice(chosen);
    if (state_.CurrentMode != kCharacterMode) {
        state_.CandidatePage = 0;
        ShowGrid_Zi(false);
    }
}

void LookupPanel::HandwritingResult(const QString& text) {
    // Overtaken by a mode switch: the candidates belong to a pad no longer shown.
    if (state_.CurrentMode != kHandwritingMode)
        return;
    ChangeScope scope(*this);
    state_.PageText = text;
    state_.ChosenText.clear();
    // A fresh result starts on its first page: a "▲" over it would lead nowhere.
    state_.CandidatePage = 0;
    ShowGrid_Zi(false);
}

} // namespace lanmo::lookup
