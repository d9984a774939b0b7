#include "panel/load_dictionary.h"

#include "dictionary/load_error.h"
#include "dictionary/package_loader.h"

#include <QFile>

#include <cmath>

namespace lanmo::panel {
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

QByteArray readPackage(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw dictionary::LoadError("The dictionary package " + resource.toStdString() +
                                    " is missing from this build");
    return file.readAll();
}

} // namespace

QString LoadingCaption(int entry) {
    // The default rounding mode rounds halves to the even neighbour.
    const auto percent = static_cast<long>(std::nearbyint(entry * 100.0 / 15.0));
    return QStringLiteral("加载中……%1%").arg(percent);
}

void LoadDictionary(LoadDictionaryView& view, dictionary::Tables& tables,
                    shell::LoadState& loadState, const PackageSource& source) {
    view.ShowForLoading();
    view.SetPanelEnabled(false);
    EnableOnExit enable(view);
    loadState = shell::LoadState::Loading;

    const QByteArray package = readPackage(source.resource);
    dictionary::LoadPackage(
        package, source.password, tables,
        [&](int entry) {
            view.SetLogoCaption(LoadingCaption(entry));
            view.ProcessPendingMessages();
        },
        source.library);

    loadState = shell::LoadState::Loaded;
    view.SetLogoCaption(QStringLiteral("岚墨输入法"));
    view.FillCharacterLists();
}

} // namespace lanmo::panel
