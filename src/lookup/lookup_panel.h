#pragma once

#include "lookup/choice_output.h"
#include "lookup/drop_down.h"
#include "lookup/grid_model.h"
#include "lookup/input_mode.h"
#include "lookup/lookup_state.h"
#include "lookup/mode_layout.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>

namespace lanmo::dictionary {
struct Tables;
}

namespace lanmo::lookup {

// The lookup area's state machine: six input modes filling the key grid and
// the candidate grid from the dictionary tables, with paging, click routing,
// the drop-down lists and the commit of a chosen candidate. No widgets: the
// panel shows the models and forwards clicks here.
class LookupPanel : public QObject {
    Q_OBJECT

public:
    // The tables are filled by the loader before the first SwitchIME and only
    // read here; both references must outlive this object.
    LookupPanel(const dictionary::Tables& tables, ChoiceOutput& output, QObject* parent = nullptr);

    const LookupState& state() const { return state_; }
    const InputControls& controls() const { return controls_; }
    GridModel& keyGrid() { return keyGrid_; }
    GridModel& candidateGrid() { return candidateGrid_; }
    const DropDown& radicalGroupList() const { return radicalGroups_; }
    const DropDown& remainderList() const { return remainders_; }
    const DropDown& specialCharList() const { return specialChars_; }
    const DropDown& languageList() const { return languages_; }

    // Called with true on entering handwriting mode (show the pad, creating
    // it the first time) and with false on leaving it (clear and hide it).
    void setHandwritingHook(std::function<void(bool active)> hook);
    // Called when a candidate is chosen in handwriting mode: the pad drops
    // the strokes it holds.
    void setHandwritingClear(std::function<void()> clear);
    // The pad's recognised characters. A result that arrives after the user
    // left handwriting mode is dropped.
    void HandwritingResult(const QString& text);

    // End of loading: the two lists of the character mode get their items.
    void DictionaryLoaded();

    // Mode switch.
    void SwitchIMETab(int tag);
    void SwitchIME(InputMode mode);
    void ResetInputState();
    void ResetKeyGrid();
    void ResetCandidateGrid();
    void ResetLookup();
    void ShowEditInput();
    void ClearInputClick();
    void ClearAllClick();

    // Grids.
    void ShowGrid_Bs(bool bFull);
    void ShowGrid_Zi(bool bFull);
    void KeyGridClick();
    void CandidateGridClick();
    // Select the cell, then click: what a click on a grid does.
    void ClickKeyCell(int row, int column);
    void ClickCandidateCell(int row, int column);
    void CommitChoice();

    // Strokes and radicals; digit 1..5.
    void StrokeButtonClick(int digit);
    void ApplyComponent();
    void RadicalGroupListClick(int item);
    void RemainderListClick(int item);

    // Characters mode.
    void SpecialCharListClick(int item);
    void LanguageListClick(int item);

    // Drop-down buttons (each toggles, then the list rules run).
    void RadicalGroupButtonClick();
    void RemainderButtonClick();
    void SpecialCharButtonClick();
    void LanguageButtonClick();
    bool IfListFull(bool down) const;

signals:
    // Something outside the grid models changed: visibility, captions, the
    // input box, the lists or the mode.
    void controlsChanged();

private:
    class ChangeScope;
    enum class ListPart {
        RadicalGroupButton,
        RemainderButton,
        RadicalGroupList,
        RemainderList,
        SpecialCharButton,
        LanguageButton,
        SpecialCharList,
        LanguageList
    };

    const ModeColumn& layout() const { return ModeLayout(state_.CurrentMode); }
    void LeaveMode(InputMode mode);
    void EnterMode(InputMode mode);
    void ApplyModeLayout();

    // Fill steps shared by both grids.
    struct PageFlags {
        std::uint8_t& page;
        bool& hasPrev;
        bool& hasNext;
    };
    void FillGrid(GridModel& grid, const GridLayout& mode, bool bFull, PageFlags flags);
    void SetPageText(QStringView value, std::uint8_t page, const GridLayout& grid);
    bool IsMarker(const GridModel& grid, const GridLayout& mode) const;
    static bool IsMarkerCell(const GridLayout& mode, int row, int column);
    // Readings of the character in a cell; none for the paging markers.
    QString CellTip(const GridModel& grid, const GridLayout& mode, int row, int column) const;
    void MarkerClick(const GridModel& grid, PageFlags flags, bool key);
    void DrawInitialsView();
    bool DrawSyllableView();

    void ShowEditInputStrokes();
    void ShowEditInputPinyin();
    void ShowEditInputFourCorner();
    void ChooseInitial();
    void ChooseSyllable();
    void AddKeypadDigit();
    QStringView SyllableLine(int line) const;
    QStringView SyllableCharacters(int line) const;

    // The binding rules of the two radio groups, as a sequence of notices.
    void Notify(ListPart part);
    void NotifyRadicalGroup(ListPart clicked);
    void NotifyCharacterGroup(ListPart clicked);
    void CloseList(ListPart list);
    void ClearRemainders();
    QRect RadicalButtonRect(const QRect& inRow) const;

    const dictionary::Tables& tables_;
    ChoiceOutput& output_;
    LookupState state_;
    InputControls controls_;
    GridModel keyGrid_;
    GridModel candidateGrid_;
    DropDown radicalGroups_;
    DropDown remainders_;
    DropDown specialChars_;
    DropDown languages_;
    std::function<void(bool)> handwritingHook_;
    std::function<void()> handwritingClear_;
    int changeDepth_ = 0;
    // The candidate grid shows the syllable list of an initial.
    bool syllableViewShown_ = false;
};

} // namespace lanmo::lookup
