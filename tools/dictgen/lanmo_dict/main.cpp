// lanmo-dict: prints what a table of the dictionary package holds, read
// through the program's own loader.
//
//   lanmo-dict [--package FILE] get TABLE NAME
//   lanmo-dict [--package FILE] line TABLE N
//   lanmo-dict [--package FILE] count TABLE
//   lanmo-dict [--package FILE] tip TEXT      what the pointer resting on TEXT shows
//   lanmo-dict [--package FILE] coverage      General Standard characters with readings
//
// Exit status 0 with the answer on standard output; 1 with nothing on
// standard output when the table has no such name or line; 2 on a usage
// error or a package that cannot be read.

#include "readings_coverage.h"
#include "table_query.h"

#include "build_config.h"
#include "dictionary/load_error.h"
#include "dictionary/package_loader.h"
#include "lookup/character_tip.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <optional>

using lanmo::dictgen::TableQuery;

namespace {

int usage() {
    std::fputs("usage: lanmo-dict [--package FILE] get TABLE NAME\n"
               "       lanmo-dict [--package FILE] line TABLE N\n"
               "       lanmo-dict [--package FILE] count TABLE\n"
               "       lanmo-dict [--package FILE] tip TEXT\n"
               "       lanmo-dict [--package FILE] coverage\n"
               "tables: ",
               stderr);
    std::fputs(TableQuery::tableNames().join(' ').toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    return 2;
}

int answer(const std::optional<QString>& text) {
    if (!text)
        return 1;
    std::fputs(text->toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString packageFile = QStringLiteral(LANMO_DEFAULT_PACKAGE);
    if (args.size() >= 2 && args.front() == "--package") {
        packageFile = args.at(1);
        args.remove(0, 2);
    }
    if (args.isEmpty())
        return usage();
    const QString command = args.front();
    const qsizetype wanted = command == "get"        ? 3
                             : command == "line"     ? 3
                             : command == "count"    ? 2
                             : command == "tip"      ? 2
                             : command == "coverage" ? 1
                                                     : 0;
    if (wanted == 0 || args.size() != wanted)
        return usage();
    const bool tableNamed = command == "get" || command == "line" || command == "count";
    if (tableNamed && !TableQuery::tableNames().contains(args.at(1))) {
        std::fprintf(stderr, "lanmo-dict: no table named %s\n", argv[argc - wanted + 1]);
        return 2;
    }

    QFile file(packageFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "lanmo-dict: cannot read %s\n", packageFile.toLocal8Bit().constData());
        return 2;
    }
    lanmo::dictionary::Tables tables;
    tables.create();
    try {
        lanmo::dictionary::LoadPackage(file.readAll(),
                                       QString::fromUtf8(lanmo::config::kPackagePassword), tables);
    } catch (const lanmo::dictionary::LoadError& e) {
        std::fprintf(stderr, "lanmo-dict: %s\n", e.what());
        return 2;
    }

    if (command == "tip") {
        const QString tip = lanmo::lookup::CharacterTip(*tables.CharacterReadings, args.at(1));
        return answer(tip.isEmpty() ? std::nullopt : std::optional(tip));
    }
    if (command == "coverage")
        return answer(ReadingsCoverage(*tables.CharacterReadings));
    const TableQuery query(tables);
    if (command == "get")
        return answer(query.get(args.at(1), args.at(2)));
    if (command == "line") {
        bool ok = false;
        const int n = args.at(2).toInt(&ok);
        return ok ? answer(query.line(args.at(1), n)) : usage();
    }
    const auto n = query.count(args.at(1));
    return answer(n ? std::optional(QString::number(*n)) : std::nullopt);
}
