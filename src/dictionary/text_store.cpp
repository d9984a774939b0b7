#include "dictionary/text_store.h"

#include "dictionary/load_error.h"

#include <string>

namespace lanmo::dictionary {

void JoinTextStore(NameValueList& remainders, const QByteArray& store) {
    qsizetype pos = 0;
    for (int k = 0; k < remainders.count(); ++k) {
        const QStringView length = remainders.valueAt(k);
        bool ok = !length.isEmpty();
        for (QChar c : length)
            ok = ok && c >= u'0' && c <= u'9';
        const qlonglong n = ok ? length.toLongLong(&ok) : 0;
        if (!ok || n < 1 || n > store.size() - pos)
            throw LoadError("The dictionary package is damaged: bad length \"" +
                            length.toString().toStdString() + "\" in line " +
                            std::to_string(k + 1) + " of the remaining-strokes index");
        remainders.setValueAt(
            k, QString::fromUtf8(store.constData() + pos, static_cast<qsizetype>(n)));
        pos += static_cast<qsizetype>(n);
    }
    if (pos != store.size())
        throw LoadError("The dictionary package is damaged: the remaining-strokes index does not "
                        "cover its text store");
}

} // namespace lanmo::dictionary
