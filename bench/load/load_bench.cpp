// Loads a dictionary package from memory into the tables, as the panel does
// at start. With --memory it prints the bytes the tables hold on the heap;
// --lanes N unpacks on N threads instead of the loader's default.

#include "build_config.h"
#include "dictionary/package_loader.h"
#include "dictionary/tables.h"

#include <QFile>
#include <QString>

#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    bool memory = false;
    std::size_t lanes = 0;
    int arg = 1;
    for (; arg + 1 < argc; ++arg) {
        if (std::strcmp(argv[arg], "--memory") == 0)
            memory = true;
        else if (std::strcmp(argv[arg], "--lanes") == 0 && arg + 2 < argc)
            lanes = std::strtoul(argv[++arg], nullptr, 10);
        else
            break;
    }
    const char* path = argv[argc - 1];
    QFile file(QString::fromLocal8Bit(path));
    if (argc < 2 || arg != argc - 1 || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: lanmo-load-bench [--memory] [--lanes N] PACKAGE\n");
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
        lanmo::dictionary::LoadPackage(package, password, tables, {}, {}, lanes);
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
