#include "panel/lookup/lookup_area.h"

#include "lookup/area_geometry.h"
#include "lookup/lookup_panel.h"
#include "lookup/lookup_texts.h"
#include "panel/lookup/drop_down_button.h"
#include "panel/lookup/drop_down_list.h"
#include "panel/lookup/glyph_icons.h"
#include "panel/lookup/grid_view.h"
#include "panel/lookup/lookup_style.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace lanmo::panel::lookup {

namespace area = lanmo::lookup::area;
using lanmo::lookup::GridModel;
using lanmo::lookup::LookupPanel;

namespace {

struct TabSpec {
    const char16_t* caption;
    const char* name;
};
constexpr std::array<TabSpec, 6> kTabs{{{u"笔画", "sSpeedButtonBh"},
                                        {u"部首", "sSpeedButtonBs"},
                                        {u"拼音", "sSpeedButtonPy"},
                                        {u"四角", "sSpeedButtonSj"},
                                        {u"字符", "sSpeedButtonSp"},
                                        {u"手写", "sSpeedButtonHw"}}};

QToolButton* FlatButton(QWidget* parent, const QString& objectName, const QRect& place) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setGeometry(place);
    return button;
}

// Cells plus frame and the scroll bars they need, at most the region.
QSize GridSize(const GridView& view, const QSize& region) {
    using lanmo::lookup::ScrollBars;
    const auto& g = view.gridModel().geometry();
    const int frame = 2 * view.frameWidth();
    const int barWidth = view.verticalScrollBar()->sizeHint().width();
    const int barHeight = view.horizontalScrollBar()->sizeHint().height();
    const bool canV = g.scrollBars == ScrollBars::Vertical || g.scrollBars == ScrollBars::Both;
    const bool canH = g.scrollBars == ScrollBars::Horizontal || g.scrollBars == ScrollBars::Both;
    const int w = g.columns * g.columnWidth + frame;
    const int h = g.rows * g.rowHeight + frame;
    bool needV = canV && h > region.height();
    const bool needH = canH && w + (needV ? barWidth : 0) > region.width();
    needV = canV && h + (needH ? barHeight : 0) > region.height();
    return {std::min(w + (needV ? barWidth : 0), region.width()),
            std::min(h + (needH ? barHeight : 0), region.height())};
}

// A long input keeps its end in view, whole: the strokes typed last are the
// ones the user looks at; the start gives way to "…".
QString InputBoxText(const QString& text, const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    // QLineEdit keeps a margin of 2 on either side of its text.
    const int room = contents.width() - 4;
    return box.fontMetrics().elidedText(text, Qt::ElideLeft, room);
}

} // namespace

LookupArea::LookupArea(LookupPanel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("LookupArea"));
    setAttribute(Qt::WA_StyledBackground);
    setFont(LookupFont(13));
    setStyleSheet(LookupStyleSheet());
    setFixedSize(area::kBodySize);
    buildTabs();
    buildInputRow();
    buildGridsArea();
    buildLists();
    connect(&panel_, &LookupPanel::controlsChanged, this, &LookupArea::showState);
    for (GridModel* model : {&panel_.keyGrid(), &panel_.candidateGrid()}) {
        connect(model, &GridModel::geometryChanged, this, &LookupArea::layoutGridsArea);
        connect(model, &GridModel::modelReset, this, &LookupArea::layoutGridsArea);
        connect(model, &GridModel::visibleChanged, this, &LookupArea::layoutGridsArea);
    }
    showState();
}

QRect LookupArea::handwritingPadRect() {
    return area::kHandwritingPad;
}

void LookupArea::buildTabs() {
    tabStrip_ = new QWidget(this);
    tabStrip_->setObjectName(QStringLiteral("UniTabControl1"));
    tabStrip_->setGeometry(area::kTabStrip);
    tabs_ = new QButtonGroup(this);
    tabs_->setExclusive(true);
    for (int mode = 0; mode < int(kTabs.size()); ++mode) {
        QToolButton* tab =
            FlatButton(tabStrip_, QStringLiteral("ModeTab"),
                       QRect(QPoint(mode * area::kTabSpacing, area::kTabTop), area::kTabSize));
        tab->setAccessibleName(QString::fromLatin1(kTabs[std::size_t(mode)].name));
        tab->setText(QString::fromUtf16(kTabs[std::size_t(mode)].caption));
        tab->setCheckable(true);
        tabs_->addButton(tab, mode);
    }
    connect(tabs_, &QButtonGroup::idClicked, this, [this](int mode) {
        panel_.SwitchIMETab(mode);
        showState(); // a click on the active tab keeps it down
    });
    search_ = FlatButton(tabStrip_, QStringLiteral("SearchButton"),
                         QRect(QPoint(6 * area::kTabSpacing, area::kTabTop), area::kTabSize));
    search_->setAccessibleName(QStringLiteral("sSpeedButtonSearch"));
    search_->setText(QStringLiteral("搜索"));
    connect(search_, &QToolButton::clicked, this, &LookupArea::searchClicked);
}

void LookupArea::buildInputRow() {
    inputRow_ = new QWidget(this);
    inputRow_->setObjectName(QStringLiteral("UniPanelInput"));
    inputRow_->setGeometry(area::kInputRow);

    editInput_ = new QLineEdit(inputRow_);
    editInput_->setObjectName(QStringLiteral("UniEditInput"));
    editInput_->setGeometry(area::kEditInput);
    editInput_->setReadOnly(true);
    editInput_->setFocusPolicy(Qt::NoFocus);
    editInput_->setContextMenuPolicy(Qt::NoContextMenu);
    editInput_->setFont(LookupFont(14));

    clearInput_ = FlatButton(inputRow_, QStringLiteral("UniButtonClearInput"), area::kClearInput);
    clearInput_->setIcon(ClearInputIcon());
    clearInput_->setIconSize(QSize(18, 18));
    clearInput_->setToolTip(QStringLiteral("退格"));
    connect(clearInput_, &QToolButton::clicked, this, [this] { panel_.ClearInputClick(); });

    clearAll_ = FlatButton(inputRow_, QStringLiteral("UniButtonClearAll"), area::kClearAll);
    clearAll_->setIcon(ClearAllIcon());
    clearAll_->setIconSize(QSize(18, 18));
    clearAll_->setToolTip(QStringLiteral("重新开始"));
    connect(clearAll_, &QToolButton::clicked, this, [this] { panel_.ClearAllClick(); });

    specialCharButton_ = new DropDownButton(inputRow_);
    specialCharButton_->setAccessibleName(QStringLiteral("ButtonListSpecialChar"));
    specialCharButton_->setGeometry(area::kSpecialCharButton);
    connect(specialCharButton_, &QPushButton::clicked, this,
            [this] { panel_.SpecialCharButtonClick(); });
    languageButton_ = new DropDownButton(inputRow_);
    languageButton_->setAccessibleName(QStringLiteral("ButtonListLanguage"));
    languageButton_->setGeometry(area::kLanguageButton);
    connect(languageButton_, &QPushButton::clicked, this, [this] { panel_.LanguageButtonClick(); });
}

void LookupArea::buildGridsArea() {
    gridsArea_ = new QWidget(this);
    gridsArea_->setObjectName(QStringLiteral("UniPanelZi"));
    gridsArea_->setGeometry(area::kGridsArea);

    leftColumn_ = new QWidget(gridsArea_);
    leftColumn_->setObjectName(QStringLiteral("UniPanelBsInput"));

    strokeRow_ = new QWidget(leftColumn_);
    strokeRow_->setObjectName(QStringLiteral("UniPanelInputBh"));
    const QStringView glyphs(lanmo::lookup::texts::kStrokeGlyphs);
    // The strokes by their names, for whoever does not know the glyphs.
    const QStringView names(u"横竖撇点折");
    for (int i = 0; i < 5; ++i) {
        QToolButton* button = FlatButton(strokeRow_, QStringLiteral("StrokeButton"),
                                         QRect(i * area::kStrokeButtonSize, 0,
                                               area::kStrokeButtonSize, area::kStrokeButtonSize));
        button->setAutoRaise(false);
        button->setAccessibleName(QStringLiteral("UniButton%1").arg(i + 1));
        button->setText(glyphs.mid(i, 1).toString());
        button->setToolTip(names.mid(i, 1).toString());
        button->setFont(LookupFont(16));
        connect(button, &QToolButton::clicked, this,
                [this, i] { panel_.StrokeButtonClick(i + 1); });
        strokeButtons_[std::size_t(i)] = button;
    }

    radicalRow_ = new QWidget(leftColumn_);
    radicalRow_->setObjectName(QStringLiteral("UniPanelInputBs"));
    radicalGroupButton_ = new DropDownButton(radicalRow_);
    radicalGroupButton_->setAccessibleName(QStringLiteral("ButtonListBs"));
    radicalGroupButton_->setGeometry(area::kRadicalGroupButton);
    connect(radicalGroupButton_, &QPushButton::clicked, this,
            [this] { panel_.RadicalGroupButtonClick(); });
    remainderButton_ = new DropDownButton(radicalRow_);
    remainderButton_->setAccessibleName(QStringLiteral("ButtonListNo_Bs"));
    remainderButton_->setGeometry(area::kRemainderButton);
    connect(remainderButton_, &QPushButton::clicked, this,
            [this] { panel_.RemainderButtonClick(); });

    keyGrid_ = new GridView(panel_.keyGrid(), leftColumn_);
    keyGrid_->setAccessibleName(QStringLiteral("UniStringGridBs"));
    connect(keyGrid_, &GridView::cellClicked, this, [this] { panel_.KeyGridClick(); });
    candidateGrid_ = new GridView(panel_.candidateGrid(), gridsArea_);
    candidateGrid_->setAccessibleName(QStringLiteral("UniStringGridZi"));
    connect(candidateGrid_, &GridView::cellClicked, this, [this] { panel_.CandidateGridClick(); });
}

void LookupArea::buildLists() {
    // Children of the body, so that they can reach past the rows that hold
    // their buttons.
    radicalGroupList_ = new DropDownList(this);
    radicalGroupList_->setAccessibleName(QStringLiteral("ListBoxBs"));
    connect(radicalGroupList_, &DropDownList::itemChosen, this,
            [this](int item) { panel_.RadicalGroupListClick(item); });
    remainderList_ = new DropDownList(this);
    remainderList_->setAccessibleName(QStringLiteral("ListBoxNo_Bs"));
    connect(remainderList_, &DropDownList::itemChosen, this,
            [this](int item) { panel_.RemainderListClick(item); });
    specialCharList_ = new DropDownList(this);
    specialCharList_->setAccessibleName(QStringLiteral("ListBoxSpecialChar"));
    connect(specialCharList_, &DropDownList::itemChosen, this,
            [this](int item) { panel_.SpecialCharListClick(item); });
    languageList_ = new DropDownList(this);
    languageList_->setAccessibleName(QStringLiteral("ListBoxLanguage"));
    connect(languageList_, &DropDownList::itemChosen, this,
            [this](int item) { panel_.LanguageListClick(item); });
}

QAbstractButton* LookupArea::modeTab(int mode) const {
    return tabs_->button(mode);
}

QAbstractButton* LookupArea::searchButton() const {
    return search_;
}

QAbstractButton* LookupArea::strokeButton(int digit) const {
    return digit >= 1 && digit <= 5 ? strokeButtons_[std::size_t(digit - 1)] : nullptr;
}

QAbstractButton* LookupArea::clearInputButton() const {
    return clearInput_;
}

QAbstractButton* LookupArea::clearAllButton() const {
    return clearAll_;
}

void LookupArea::showState() {
    const auto& controls = panel_.controls();
    if (QAbstractButton* tab = tabs_->button(lanmo::lookup::TagOf(panel_.state().CurrentMode)))
        tab->setChecked(true);

    editInput_->setVisible(controls.editInputVisible);
    const QString shown = InputBoxText(controls.editText, *editInput_);
    if (editInput_->text() != shown)
        editInput_->setText(shown);
    editInput_->setToolTip(shown == controls.editText ? QString() : controls.editText);
    clearInput_->setVisible(controls.clearInputVisible);
    clearAll_->setVisible(controls.clearAllVisible);

    const auto showButton = [](DropDownButton* button, const lanmo::lookup::DropDown& list) {
        button->setCaption(list.caption);
        button->setChecked(list.down);
    };
    specialCharButton_->setVisible(controls.specialCharButtonVisible);
    languageButton_->setVisible(controls.languageButtonVisible);
    showButton(specialCharButton_, panel_.specialCharList());
    showButton(languageButton_, panel_.languageList());
    showButton(radicalGroupButton_, panel_.radicalGroupList());
    showButton(remainderButton_, panel_.remainderList());

    radicalGroupList_->showList(panel_.radicalGroupList());
    remainderList_->showList(panel_.remainderList());
    specialCharList_->showList(panel_.specialCharList());
    languageList_->showList(panel_.languageList());

    leftColumn_->setVisible(controls.leftColumnVisible);
    strokeRow_->setVisible(controls.strokeRowVisible);
    radicalRow_->setVisible(controls.radicalRowVisible);
    layoutGridsArea();
}

void LookupArea::layoutGridsArea() {
    const auto& controls = panel_.controls();
    const int height = area::kGridsArea.height();
    leftColumn_->setGeometry(0, 0, area::kLeftColumnWidth, height);
    int top = 0;
    for (QWidget* row : {strokeRow_, radicalRow_}) {
        if (!row->isHidden()) {
            row->setGeometry(0, top, area::kLeftColumnWidth, area::kInputRowHeight);
            top += area::kInputRowHeight;
        }
    }
    // The key grid takes the rest of the column; its frame hugs the cells.
    const QSize keyRegion(area::kLeftColumnWidth, height - top);
    keyGrid_->setGeometry(QRect(QPoint(0, top), GridSize(*keyGrid_, keyRegion)));

    const int left = controls.leftColumnVisible ? area::kLeftColumnWidth : 0;
    const QSize region(area::kGridsArea.width() - left, height);
    const QSize size = GridSize(*candidateGrid_, region);
    candidateGrid_->setGeometry(left + (region.width() - size.width()) / 2, 0, size.width(),
                                size.height());
}

} // namespace lanmo::panel::lookup
