#include "panel/lookup/grid_view.h"

#include "lookup/grid_model.h"
#include "panel/lookup/lookup_style.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace lanmo::panel::lookup {

using lanmo::lookup::GridModel;
using lanmo::lookup::ScrollBars;

namespace {

// Shrinks the font of a text that would not fit its cell (a syllable beside
// its character in the narrow syllable view) instead of cutting it off.
class FittingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem fitted(option);
        const QString text = index.data(Qt::DisplayRole).toString();
        const int room = option.rect.width() - 2;
        const int wide = QFontMetrics(option.font).horizontalAdvance(text);
        if (wide > room && room > 0) {
            const qreal size = option.font.pixelSize() > 0 ? option.font.pixelSize()
                                                           : QFontInfo(option.font).pixelSize();
            fitted.font.setPixelSize(std::max(8, int(size * room / wide)));
        }
        QStyledItemDelegate::paint(painter, fitted, index);
    }
};

} // namespace

GridView::GridView(GridModel& model, QWidget* parent) : QTableView(parent), model_(model) {
    setModel(&model_);
    setItemDelegate(new FittingDelegate(this));
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setMouseTracking(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
    }
    connect(&model_, &GridModel::geometryChanged, this, &GridView::applyGeometry);
    connect(&model_, &GridModel::modelReset, this, &GridView::applyGeometry);
    connect(&model_, &GridModel::visibleChanged, this, &GridView::applyVisibility);
    applyGeometry();
    applyVisibility();
}

void GridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    const bool left = event->button() == Qt::LeftButton && at.isValid();
    pressedRow_ = left ? at.row() : -1;
    pressedColumn_ = left ? at.column() : -1;
    QTableView::mousePressEvent(event);
}

// Qt turns a second press within the double-click interval into a double
// click, after which the item view reports no click: here it is a press.
void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// The click is acted on before the view's own release handling: what it
// types should not wait for the view's repaint.
void GridView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    const bool click = event->button() == Qt::LeftButton && pressedRow_ >= 0 && at.isValid() &&
                       at.row() == pressedRow_ && at.column() == pressedColumn_;
    pressedRow_ = pressedColumn_ = -1;
    if (click) {
        model_.select(at.row(), at.column());
        emit cellClicked();
    }
    QTableView::mouseReleaseEvent(event);
}

void GridView::applyGeometry() {
    const auto& g = model_.geometry();
    horizontalHeader()->setDefaultSectionSize(g.columnWidth);
    verticalHeader()->setDefaultSectionSize(g.rowHeight);
    for (int c = 0; c < g.columns; ++c)
        horizontalHeader()->resizeSection(c, g.columnWidth);
    for (int r = 0; r < g.rows; ++r)
        verticalHeader()->resizeSection(r, g.rowHeight);
    const bool horizontal =
        g.scrollBars == ScrollBars::Horizontal || g.scrollBars == ScrollBars::Both;
    const bool vertical = g.scrollBars == ScrollBars::Vertical || g.scrollBars == ScrollBars::Both;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QFont font = LookupFontPoints(g.fontSize);
    if (font != this->font())
        setFont(font);
    scrollToTop();
}

void GridView::applyVisibility() {
    setVisible(model_.visible());
}

} // namespace lanmo::panel::lookup
