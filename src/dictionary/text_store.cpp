#include "dictionary/text_store.h"

#include "dictionary/load_error.h"
#include "dictionary/utf8_text.h"

#include <string>

namespace lanmo::dictionary {

void JoinTextStore(NameValueList& remainders, const QByteArray& store) {
    // The lines are built anew rather than split again: a value taken from
    // the store may hold line breaks of its own.
    LineText joined;
    joined.text.reserve(store.size() + 16 * static_cast<qsizetype>(remainders.count()));
    joined.starts.reserve(static_cast<std::size_t>(remainders.count()) + 1);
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
        joined.starts.push_back(static_cast<std::int32_t>(joined.text.size()));
        joined.text += remainders.nameAt(k);
        joined.text += u'=';
        joined.text += DecodeUtf8(QByteArrayView(store).sliced(pos, static_cast<qsizetype>(n)));
        joined.text += u'\n';
        pos += static_cast<qsizetype>(n);
    }
    if (pos != store.size())
        throw LoadError("The dictionary package is damaged: the remaining-strokes index does not "
                        "cover its text store");
    if (!joined.starts.empty())
        joined.starts.push_back(static_cast<std::int32_t>(joined.text.size()));
    joined.text.squeeze();
    remainders.setLines(std::move(joined));
}

} // namespace lanmo::dictionary
