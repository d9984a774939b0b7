#pragma once

#include "dictionary/load_state.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace lanmo::dictionary {

struct Tables;

// What the loader needs of the panel while it loads.
class LoadDictionaryView {
public:
    virtual ~LoadDictionaryView() = default;
    virtual void ShowForLoading() = 0;
    virtual void SetPanelEnabled(bool enabled) = 0;
    virtual void SetLogoCaption(const QString& caption) = 0;
    // Lets the user interface repaint between entries.
    virtual void ProcessPendingMessages() = 0;
    // The two drop-down lists of the character mode take their items.
    virtual void FillCharacterLists() = 0;
};

struct PackageSource {
    QString resource = QStringLiteral(":/IME");
    QString password;
    std::string library; // empty: the installed 7-Zip library
};

// "加载中……" + p + "%", p = round-half-even(i × 100 / 15).
QString LoadingCaption(int entry);

// Fills the tables from the package with the progress on the panel. Throws
// LoadError (or std::exception) after cleaning up: the panel is enabled
// again on every path and a failed load leaves LoadState at Loading.
void LoadDictionary(LoadDictionaryView& view, Tables& tables, LoadState& loadState,
                    const PackageSource& source);

} // namespace lanmo::dictionary
