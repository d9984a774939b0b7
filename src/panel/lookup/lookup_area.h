#pragma once

#include <QRect>
#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QToolButton;

namespace lanmo::lookup {
class LookupPanel;
}

namespace lanmo::panel::lookup {

class DropDownButton;
class DropDownList;
class GridView;

// The lookup area of the panel: the mode tabs, the input row, the stroke
// buttons, the four drop-down buttons with their lists and the two grids,
// each at its fixed place. It covers the panel body (place it at (0, 22) of
// the panel) and only shows what the lookup state says; every click goes to
// the lookup. No control takes the keyboard focus.
class LookupArea : public QWidget {
    Q_OBJECT

public:
    explicit LookupArea(lanmo::lookup::LookupPanel& panel, QWidget* parent = nullptr);

    // The input row: the panel adds its last-choice label and punctuation
    // buttons at x 182 and on.
    QWidget* inputRow() const { return inputRow_; }
    // The tab strip: its free area is a drag surface of the panel.
    QWidget* tabStrip() const { return tabStrip_; }
    // Where the handwriting pad lies in this widget, over the input row's
    // left part and the left column.
    static QRect handwritingPadRect();

    QAbstractButton* modeTab(int mode) const;
    QAbstractButton* searchButton() const;
    QAbstractButton* strokeButton(int digit) const;
    QAbstractButton* clearInputButton() const;
    QAbstractButton* clearAllButton() const;
    QLineEdit* editInput() const { return editInput_; }
    DropDownButton* radicalGroupButton() const { return radicalGroupButton_; }
    DropDownButton* remainderButton() const { return remainderButton_; }
    DropDownButton* specialCharButton() const { return specialCharButton_; }
    DropDownButton* languageButton() const { return languageButton_; }
    DropDownList* radicalGroupList() const { return radicalGroupList_; }
    DropDownList* remainderList() const { return remainderList_; }
    DropDownList* specialCharList() const { return specialCharList_; }
    DropDownList* languageList() const { return languageList_; }
    GridView* keyGridView() const { return keyGrid_; }
    GridView* candidateGridView() const { return candidateGrid_; }
    QWidget* leftColumn() const { return leftColumn_; }

signals:
    void searchClicked();

private:
    void buildTabs();
    void buildInputRow();
    void buildGridsArea();
    void buildLists();
    void showState();
    void layoutGridsArea();

    lanmo::lookup::LookupPanel& panel_;
    QWidget* tabStrip_ = nullptr;
    QButtonGroup* tabs_ = nullptr;
    QToolButton* search_ = nullptr;
    QWidget* inputRow_ = nullptr;
    QLineEdit* editInput_ = nullptr;
    QToolButton* clearInput_ = nullptr;
    QToolButton* clearAll_ = nullptr;
    DropDownButton* specialCharButton_ = nullptr;
    DropDownButton* languageButton_ = nullptr;
    QWidget* gridsArea_ = nullptr;
    QWidget* leftColumn_ = nullptr;
    QWidget* strokeRow_ = nullptr;
    std::array<QToolButton*, 5> strokeButtons_{};
    QWidget* radicalRow_ = nullptr;
    DropDownButton* radicalGroupButton_ = nullptr;
    DropDownButton* remainderButton_ = nullptr;
    GridView* keyGrid_ = nullptr;
    GridView* candidateGrid_ = nullptr;
    DropDownList* radicalGroupList_ = nullptr;
    DropDownList* remainderList_ = nullptr;
    DropDownList* specialCharList_ = nullptr;
    DropDownList* languageList_ = nullptr;
};

} // namespace lanmo::panel::lookup
