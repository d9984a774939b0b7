#include "panel/lookup/drop_down_list.h"

#include "lookup/area_geometry.h"
#include "lookup/drop_down.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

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
        const QRect text = TextRect(option.rect);
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, text.width()));
    }

    static QRect TextRect(const QRect& item) { return item.adjusted(5, 0, -2, 0); }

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
    const QRect place = FittedPlace(list);
    if (geometry() != place)
        setGeometry(place);
    setVisible(list.listVisible);
    if (list.listVisible) {
        raise();
        if (currentItem())
            scrollToItem(currentItem());
    }
}

QRect DropDownList::FittedPlace(const lanmo::lookup::DropDown& list) {
    // As wide as its button, or wider where an item's name needs it; kept
    // inside the parent by moving left. What still does not fit is cut
    // with an ellipsis and shown whole as the item's tooltip.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& text : items_)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const QRect probe(0, 0, widest, area::kListItemHeight);
    const int textMargins = probe.width() - ItemDelegate::TextRect(probe).width();
    const bool scrolls = int(items_.size()) * area::kListItemHeight >
                         list.listGeometry.height() - area::kListMargins;
    const int needed = widest + textMargins + 2 * frameWidth() +
                       (scrolls ? verticalScrollBar()->sizeHint().width() : 0);
    QRect place = list.listGeometry;
    place.setWidth(std::max(place.width(), needed));
    if (const QWidget* parent = parentWidget()) {
        place.setWidth(std::min(place.width(), parent->width()));
        if (place.right() >= parent->width())
            place.moveRight(parent->width() - 1);
    }
    const int room = place.width() - textMargins - 2 * frameWidth() -
                     (scrolls ? verticalScrollBar()->sizeHint().width() : 0);
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* entry = item(i);
        entry->setToolTip(metrics.horizontalAdvance(entry->text()) > room ? entry->text()
                                                                          : QString());
    }
    return place;
}

} // namespace lanmo::panel::lookup
