#include "panel/lookup/lookup_style.h"

#include "panel/chinese_font.h"

namespace lanmo::panel::lookup {
namespace {

QFont BaseFont() {
    QFont font = ChineseFont();
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

QFont LookupFont(int pixelSize) {
    QFont font = BaseFont();
    font.setPixelSize(pixelSize);
    return font;
}

QFont LookupFontPoints(int pointSize) {
    QFont font = BaseFont();
    font.setPointSize(pointSize);
    return font;
}

QString LookupStyleSheet() {
    return QStringLiteral(R"(
QWidget#LookupArea { background: #eef2f7; }
QToolButton {
    border: 1px solid transparent; border-radius: 3px;
    background: transparent; color: #1f2a3a;
}
QToolButton:hover { background: #dde7f5; border-color: #c5d3e8; }
QToolButton:pressed { background: #c6d6ee; }
QToolButton#ModeTab:checked {
    background: #2f6fd6; border-color: #2a62bd; color: white;
}
QToolButton#StrokeButton {
    background: white; border-color: #c3ccd9;
}
QToolButton#StrokeButton:hover { background: #e6eefb; border-color: #8fb0e3; }
QPushButton#DropDownButton {
    background: white; border: 1px solid #b7c1cf; border-radius: 2px;
    color: #1f2a3a; text-align: left; padding: 0 16px 0 5px;
}
QPushButton#DropDownButton:hover { border-color: #8fb0e3; }
QPushButton#DropDownButton:checked { background: #dde7f5; border-color: #2f6fd6; }
QLineEdit {
    background: white; border: 1px solid #b7c1cf; border-radius: 2px;
    color: #1f2a3a; padding: 0 3px;
}
QTableView {
    background: white; border: 1px solid #b7c1cf; gridline-color: #dbe1ea;
    color: #101820;
}
QTableView::item:hover { background: #e3edfb; color: #0b4aa8; }
QListWidget {
    background: white; color: black; border: 1px solid #8a96a8;
    padding: 1px 0;
}
QScrollBar:vertical { width: 12px; }
QScrollBar:horizontal { height: 12px; }
)");
}

} // namespace lanmo::panel::lookup
