// Any bytes as a table entry: split into lines, looked up by name.

#include "dictionary/line_list.h"
#include "dictionary/name_value_list.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    lanmo::dictionary::NameValueList list;
    list.setText(text);
    for (int i = 0; i < list.count(); ++i) {
        const QStringView name = list.nameAt(i);
        // The name of a line always finds a value: its own or a later line's.
        if (list.line(i).contains(u'=') && list.value(name).data() == nullptr &&
            !list.valueAt(i).isEmpty())
            __builtin_trap();
        (void)list.valueAt(i);
    }
    (void)list.value(text.left(8));
    (void)list.text();
    return 0;
}
