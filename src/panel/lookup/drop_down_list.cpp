#include "panel/lookup/drop_down_list.h"

#include "lookup/area_geometry.h"
#include "lookup/drop_down.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace lanmo::panel::lookup {

namespace area = lanmo::lookup::area;

namespace {

// Whole items of the fixed height, text set off from the left edge, the
// chosen item and the one under the pointer marked.
class ItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const bool hovered = option.state & QStyle::State_MouseOver;
        if (selected)
            painter->fillRect(option.rect, QColor(0x2f, 0x6f, 0xd6));
        else if (hovered)
            painter->fillRect(option.rect, QColor(0xe3, 0xed, 0xfb));
        painter->setFont(option.font);
        painter->setPen(selected ? Qt::white : Qt::black);
        painter->drawText(option.rect.adjusted(5, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), area::kListItemHeight};
    }
};

} // namespace

DropDownList::DropDownList(QWidget* parent) : QListWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setItemDelegate(new ItemDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setMouseTracking(true);
    hide();
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit itemChosen(row(item)); });
}

void DropDownList::showList(const lanmo::lookup::DropDown& list) {
    if (list.items != items_) {
        items_ = list.items;
        clear();
        for (const QString& text : items_) {
            auto* item = new QListWidgetItem(text, this);
            item->setSizeHint(QSize(0, area::kListItemHeight));
        }
    }
    {
        const QSignalBlocker block(this);
        setCurrentRow(list.selected);
    }
    if (geometry() != list.listGeometry)
        setGeometry(list.listGeometry);
    setVisible(list.listVisible);
    if (list.listVisible) {
        raise();
        if (currentItem())
            scrollToItem(currentItem());
    }
}

} // namespace lanmo::panel::lookup
