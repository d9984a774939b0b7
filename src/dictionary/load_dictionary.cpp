#include "dictionary/load_dictionary.h"

#include "dictionary/load_error.h"
#include "dictionary/package_loader.h"
#include "platform/memory_hints.h"

#include <QFile>
#include <QResource>

#include <cmath>

namespace lanmo::dictionary {
namespace {

// Enables the panel again however loading ends.
class EnableOnExit {
public:
    explicit EnableOnExit(LoadDictionaryView& view) : view_(view) {}
    ~EnableOnExit() { view_.SetPanelEnabled(true); }
    EnableOnExit(const EnableOnExit&) = delete;
    EnableOnExit& operator=(const EnableOnExit&) = delete;

private:
    LoadDictionaryView& view_;
};

struct Package {
    QByteArray bytes;
    bool inPlace = false; // the executable's own mapped pages
};

// The package as the program carries it: a resource is read in place, without
// a copy; a file (tests, tools) is read into memory.
Package readPackage(const QString& resource) {
    if (resource.startsWith(QLatin1Char(':'))) {
        const QResource carried(resource);
        if (carried.isValid() && carried.compressionAlgorithm() == QResource::NoCompression)
            return {QByteArray::fromRawData(reinterpret_cast<const char*>(carried.data()),
                                            static_cast<qsizetype>(carried.size())),
                    true};
    }
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw LoadError("The dictionary package " + resource.toStdString() +
                        " is missing from this build");
    return {file.readAll()};
}

} // namespace

QString LoadingCaption(int entry) {
    // The default rounding mode rounds halves to the even neighbour.
    const auto percent = static_cast<long>(std::nearbyint(entry * 100.0 / 15.0));
    return QStringLiteral("加载中……%1%").arg(percent);
}

void LoadDictionary(LoadDictionaryView& view, Tables& tables, LoadState& loadState,
                    const PackageSource& source) {
    view.ShowForLoading();
    view.SetPanelEnabled(false);
    EnableOnExit enable(view);
    loadState = LoadState::Loading;

    const Package package = readPackage(source.resource);
    LoadPackage(
        package.bytes, source.password, tables,
        [&](int entry) {
            view.SetLogoCaption(LoadingCaption(entry));
            view.ProcessPendingMessages();
        },
        source.library);
    // Read once: the package's pages inside the executable need not stay.
    if (package.inPlace)
        platform::ReleaseMappedPages(package.bytes.constData(),
                                     static_cast<std::size_t>(package.bytes.size()));

    // Unpacking used large buffers (the decoder's dictionary among them):
    // give the freed memory back to the system.
    platform::ReturnFreedMemory();
    loadState = LoadState::Loaded;
    view.SetLogoCaption(QStringLiteral("岚墨输入法"));
    view.FillCharacterLists();
}

} // namespace lanmo::dictionary
