#pragma once

#include "shell/update_info.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace lanmo::shell {

// "检查更新": fetches the update information file off the user-interface
// thread and tells the user what it found. One check at a time; a check
// that takes a while, or a second request during one, is never silent.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        // A later version: asks whether to open its download page.
        std::function<bool(const UpdateInfo&)> askToOpen;
        std::function<void(const QString& url)> openInShell;
        // No later version, or the check failed: a short notice.
        std::function<void(const QString& message, bool failed)> notify;
        // The check is still under way kStillCheckingMs after it began, or
        // was asked for again while it runs.
        std::function<void()> stillChecking;
    };

    static constexpr int kStillCheckingMs = 1000;

    UpdateCheck(QString infoFileUrl, Handlers handlers, QObject* parent = nullptr);
    ~UpdateCheck() override;

    // While a check runs, only tells that it is under way.
    void Start();
    bool running() const { return running_; }

    static QString NoNewVersionMessage();
    static QString StillCheckingMessage();

signals:
    void runningChanged(bool running);
    void finished();

private:
    void Finish(int httpStatus, const QByteArray& body, const QString& error);

    QString infoFileUrl_;
    Handlers handlers_;
    bool running_ = false;
    QTimer stillChecking_;
    // Lets a transfer that outlives this object drop its result.
    std::shared_ptr<UpdateCheck*> self_;
    // Set when this object goes: the transfer ends early instead of holding
    // the process at exit, where the global pool waits for its tasks.
    std::shared_ptr<std::atomic<bool>> givenUp_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace lanmo::shell
