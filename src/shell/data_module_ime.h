#pragma once

#include "dictionary/load_state.h"
#include "dictionary/tables.h"
#include "platform/window_handle.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>

namespace lanmo::endpoint {
class TDataModuleHTTPServer;
}
namespace lanmo::platform {
class SystemServices;
}

namespace lanmo::shell {

class ImageList16;
class TrayMenu;
class UpdateCheck;

// The panel's operations the module's commands lead to; set once the panel
// exists.
struct PanelCommands {
    std::function<void()> ShowPanelTopmost;
    std::function<void()> ClosePanel;
    // Ends this run so that the panel starts again (at a new size).
    std::function<void()> StartAgain;
};

// Records each step of start-up and shutdown, for those who need to see the
// order (tests); empty by default.
using Trace = std::function<void(std::string_view step)>;

// The application module: the process-wide state (the dictionary tables,
// LoadState, UIThreadId) and, with its own issue, the tray icon.
class TDataModuleIME {
public:
    // An empty updateInfoUrl checks the build's update server.
    TDataModuleIME(endpoint::TDataModuleHTTPServer& httpServer, platform::SystemServices& system,
                   Trace trace = {}, const QString& updateInfoUrl = {});
    ~TDataModuleIME();
    TDataModuleIME(const TDataModuleIME&) = delete;
    TDataModuleIME& operator=(const TDataModuleIME&) = delete;

    // Runs once right after construction. A failure of the protocol
    // registration or of the endpoint is thrown only after the tables and
    // LoadState exist, so the panel can still be built and load.
    void DataModuleCreate();
    void DataModuleDestroy();

    void setPanelCommands(PanelCommands commands) { panel_ = std::move(commands); }
    // The help button and "使用帮助": the help page, written once to a
    // private folder, opened in the browser.
    void OpenHelp();
    void OpenInShell(const QString& target);

    // The tray menu, opened from the panel's head.
    void PopupMenuAt(QPoint globalPosition);
    // The notice on a desktop without a tray: where the menu is instead.
    static QString NoTrayMessage();

    // Tray menu handlers.
    void TrayIconIMEClick();
    void mSoft_UpgraderClick();
    void mShowHomePageClick();
    void mBugreportClick();
    void mTrayExitClick();
    // "大小": the size is remembered and the panel starts again at it.
    void ResizePanel(int percent);

    const ImageList16& ImageListMain16() const { return *images_; }
    TrayMenu* Tray() const { return tray_.get(); }
    UpdateCheck* AutoUpgrader() const { return upgrader_.get(); }

    dictionary::Tables& tables() { return tables_; }
    dictionary::LoadState& loadState() { return loadState_; }
    // The user-interface thread, recorded at creation (on Windows the id by
    // which the route's tracker, made on the same thread, tells our windows).
    platform::ThreadId UIThreadId() const { return uiThreadId_; }

    static constexpr std::uint16_t kEndpointPort = 6226;

private:
    endpoint::TDataModuleHTTPServer& httpServer_;
    platform::SystemServices& system_;
    Trace trace_;
    PanelCommands panel_;
    std::unique_ptr<ImageList16> images_;
    std::unique_ptr<TrayMenu> tray_;
    std::unique_ptr<UpdateCheck> upgrader_;
    dictionary::Tables tables_;
    dictionary::LoadState loadState_ = dictionary::LoadState::NotLoaded;
    platform::ThreadId uiThreadId_ = 0;
};

} // namespace lanmo::shell
