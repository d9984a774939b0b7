#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lanmo::lookup {

// A drop-down toggle button with the list it opens. The list is a child of
// the panel body; its rectangle is in body coordinates.
struct DropDown {
    QString caption;
    bool down = false;
    bool listVisible = false;
    QStringList items;
    int selected = -1;
    QRect listGeometry;
};

// The list under the button: its left and width are the button's, its top
// the button's bottom. The height stays.
QRect PlaceDropDown(const QRect& list, const QRect& button);

// Height that shows whole items only, at most what is available.
int FitListHeight(int itemHeight, int itemCount, int available, int margins);

// Items := lines of text; height fitted to the room under the list's top.
void FillDropDown(DropDown& list, QStringView text, int bodyHeight);

// Height fitted to the list's items and the room under its top.
void FitDropDown(DropDown& list, int bodyHeight);

} // namespace lanmo::lookup
