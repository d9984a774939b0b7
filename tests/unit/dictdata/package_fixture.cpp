#include "package_fixture.h"

#include "build_config.h"
#include "dictionary/package_loader.h"

#include <QFile>

#include <memory>
#include <stdexcept>

namespace lanmo::dictdata {

QString PackageFile() {
    return QStringLiteral(LANMO_PACKAGE_FILE);
}

const dictionary::Tables& BuiltTables() {
    static const std::unique_ptr<dictionary::Tables> tables = [] {
        QFile file(PackageFile());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + PackageFile().toStdString());
        auto t = std::make_unique<dictionary::Tables>();
        t->create();
        dictionary::LoadPackage(file.readAll(), QString::fromUtf8(config::kPackagePassword), *t);
        return t;
    }();
    return *tables;
}

QStringList Characters(QStringView value) {
    QStringList out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const qsizetype n = value[i].isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        out << value.mid(i, n).toString();
        i += n - 1;
    }
    return out;
}

} // namespace lanmo::dictdata
