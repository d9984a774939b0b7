#include "lookup/character_tip.h"

#include "dictionary/name_value_list.h"

#include <QChar>
#include <QStringList>

namespace lanmo::lookup {
namespace {

char32_t SingleCharacter(QStringView cell) {
    if (cell.size() == 1 && !cell.front().isSurrogate())
        return cell.front().unicode();
    if (cell.size() == 2 && cell[0].isHighSurrogate() && cell[1].isLowSurrogate())
        return QChar::surrogateToUcs4(cell[0], cell[1]);
    return 0;
}

} // namespace

QString CharacterTip(const dictionary::NameValueList& readings, QStringView cell) {
    const char32_t c = SingleCharacter(cell);
    if (c == 0 || readings.count() == 0)
        return {};
    const QString key = QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0');
    // "readings|strokes|name"; a character the table lacks has no field.
    const QStringList fields = readings.value(key).toString().split(u'|');
    const auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QString(); };
    const bool han = QChar::script(c) == QChar::Script_Han;

    QString tip = cell.toString();
    if (const QString said = field(0); !said.isEmpty())
        tip += QStringLiteral("\n读音：") + said.split(u' ').join(QStringLiteral("、"));
    else if (han)
        tip += QStringLiteral("\n读音：未收录");
    if (const QString strokes = field(1); !strokes.isEmpty())
        tip += QStringLiteral("\n笔画：") + strokes;
    if (const QString name = field(2); !name.isEmpty())
        tip += QStringLiteral("\n名称：") + name;
    else if (!han && field(0).isEmpty())
        tip += QStringLiteral("\n名称：未收录");
    return tip;
}

} // namespace lanmo::lookup
