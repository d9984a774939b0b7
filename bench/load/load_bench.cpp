// Loads a dictionary package from memory into the tables, as the panel does
// at start. With --memory it prints the bytes the tables hold on the heap.

#include "build_config.h"
#include "dictionary/package_loader.h"
#include "dictionary/tables.h"

#include <QFile>
#include <QString>

#include <malloc.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool memory = argc > 2 && std::strcmp(argv[1], "--memory") == 0;
    const char* path = argv[argc - 1];
    QFile file(QString::fromLocal8Bit(path));
    if (argc < 2 || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: lanmo-load-bench [--memory] PACKAGE\n");
        return 2;
    }
    // The panel reads the package in place from its own mapped executable.
    const uchar* mapped = file.map(0, file.size());
    if (!mapped) {
        std::fprintf(stderr, "cannot map %s\n", path);
        return 2;
    }
    const QByteArray package =
        QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size());
    const QString password = qEnvironmentVariable(
        "LANMO_PACKAGE_PASSWORD", QString::fromUtf8(lanmo::config::kPackagePassword));
    lanmo::dictionary::Tables tables;
    // Heap chunks and the large blocks malloc maps on their own.
    auto inUse = [] {
        const auto m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const auto before = inUse();
    tables.create();
    try {
        lanmo::dictionary::LoadPackage(package, password, tables);
        // The panel builds each index on its first lookup, after start; the
        // memory figure counts them too.
        for (auto* t : {tables.StrokeCharacters.get(), tables.StrokeComponents.get(),
                        tables.ComponentStrokeCharacters.get(), tables.RadicalCharacters.get(),
                        tables.FourCornerCharacters.get(), tables.FollowUpCharacters.get(),
                        tables.RadicalRemainders.get()})
            if (memory)
                (void)t->value(u"1");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (memory)
        std::printf("%zu\n", inUse() - before);
    return 0;
}
