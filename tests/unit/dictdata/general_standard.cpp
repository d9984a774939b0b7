#include "general_standard.h"

#include "source_files.h"

#include <string>

namespace lanmo::dictdata {

const QHash<QString, int>& GeneralStandardLevels() {
    static const QHash<QString, int> levels = [] {
        QHash<QString, int> out;
        dictgen::forEachLine(
            std::string(LANMO_UNICODE_DATA_DIR) + "/Unihan_OtherMappings.txt.bz2",
            [&](std::string_view line) {
                const auto tab = line.find('\t');
                if (tab == std::string_view::npos || line.substr(tab + 1, 5) != "kTGH\t")
                    return;
                const uint code = QString::fromLatin1(line.substr(2, tab - 2)).toUInt(nullptr, 16);
                const auto colon = line.find(':', tab);
                const int number = QString::fromLatin1(line.substr(colon + 1)).trimmed().toInt();
                const char32_t c[] = {static_cast<char32_t>(code)};
                out.insert(QString::fromUcs4(c, 1), number <= 3500 ? 1 : number <= 6500 ? 2 : 3);
            });
        return out;
    }();
    return levels;
}

} // namespace lanmo::dictdata
