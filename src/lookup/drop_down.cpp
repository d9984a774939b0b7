#include "lookup/drop_down.h"

#include "lookup/area_geometry.h"
#include "lookup/characters.h"

#include <algorithm>

namespace lanmo::lookup {

QRect PlaceDropDown(const QRect& list, const QRect& button) {
    return QRect(button.left(), button.top() + button.height(), button.width(), list.height());
}

int FitListHeight(int itemHeight, int itemCount, int available, int margins) {
    if (itemHeight <= 0)
        return margins;
    if (available >= margins + itemHeight * itemCount)
        return margins + itemHeight * itemCount;
    return margins + itemHeight * (std::max(available - margins, 0) / itemHeight);
}

void FitDropDown(DropDown& list, int bodyHeight) {
    const int available = bodyHeight - list.listGeometry.top();
    list.listGeometry.setHeight(FitListHeight(area::kListItemHeight, int(list.items.size()),
                                              available, area::kListMargins));
}

void FillDropDown(DropDown& list, QStringView text, int bodyHeight) {
    list.items = SplitLines(text);
    FitDropDown(list, bodyHeight);
}

} // namespace lanmo::lookup
