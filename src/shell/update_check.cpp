#include "shell/update_check.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include "net/curl_library.h"

namespace lanmo::shell {
namespace {

struct Fetched {
    long status = 0;
    QByteArray body;
    QString error;
};

size_t collect(char* data, size_t size, size_t count, void* out) {
    auto* body = static_cast<QByteArray*>(out);
    if (body->size() + static_cast<qsizetype>(size * count) > (1 << 20))
        return 0; // an information file is a few lines
    body->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

Fetched fetch(const QByteArray& url, const std::atomic<bool>& givenUp) {
    Fetched result;
    const net::CurlLibrary& library = net::Curl();
    const net::CurlApi* api = library.api();
    if (api == nullptr) {
        result.error = QString::fromStdString(library.error());
        return result;
    }
    CURL* curl = api->easy_init();
    if (!curl) {
        result.error = QStringLiteral("libcurl");
        return result;
    }
    api->easy_setopt(curl, CURLOPT_URL, url.constData());
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30000L);
    api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    api->easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    net::EndWhenGivenUp(*api, curl, givenUp);
    const CURLcode code = api->easy_perform(curl);
    if (code != CURLE_OK)
        result.error = QString::fromUtf8(api->easy_strerror(code));
    api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    api->easy_cleanup(curl);
    return result;
}

} // namespace

UpdateCheck::UpdateCheck(QString infoFileUrl, Handlers handlers, QObject* parent)
    : QObject(parent), infoFileUrl_(std::move(infoFileUrl)), handlers_(std::move(handlers)),
      self_(std::make_shared<UpdateCheck*>(this)) {
    stillChecking_.setSingleShot(true);
    stillChecking_.setInterval(kStillCheckingMs);
    connect(&stillChecking_, &QTimer::timeout, this, [this] {
        if (running_ && handlers_.stillChecking)
            handlers_.stillChecking();
    });
}

UpdateCheck::~UpdateCheck() {
    *self_ = nullptr;
    *givenUp_ = true;
}

QString UpdateCheck::NoNewVersionMessage() {
    return QStringLiteral("没有发现新的版本，\r\n您目前使用的已经是最新版本。");
}

QString UpdateCheck::StillCheckingMessage() {
    return QStringLiteral("正在检查更新，请稍候…\r\n检查结束后会告诉您结果。");
}

void UpdateCheck::Start() {
    if (running_) {
        if (handlers_.stillChecking)
            handlers_.stillChecking();
        return;
    }
    running_ = true;
    stillChecking_.start();
    emit runningChanged(true);
    QThreadPool::globalInstance()->start(
        [url = infoFileUrl_.toUtf8(), self = self_, givenUp = givenUp_] {
            const Fetched result = fetch(url, *givenUp);
            // Back on the user-interface thread, unless the check is gone.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, result] {
                    if (*self)
                        (*self)->Finish(static_cast<int>(result.status), result.body, result.error);
                },
                Qt::QueuedConnection);
        });
}

void UpdateCheck::Finish(int httpStatus, const QByteArray& body, const QString& error) {
    running_ = false;
    stillChecking_.stop();
    emit runningChanged(false);
    if (!error.isEmpty() || httpStatus != 200) {
        handlers_.notify(QStringLiteral("检查更新失败：无法取得更新信息，\r\n请稍后再试。"), true);
    } else if (const auto info = ParseUpdateInfo(body); !info) {
        handlers_.notify(QStringLiteral("检查更新失败：更新信息无法识别。"), true);
    } else if (info->date > ParseVersionDate(QString::fromLatin1(kVersionDate))) {
        if (handlers_.askToOpen(*info))
            handlers_.openInShell(info->url);
    } else {
        handlers_.notify(NoNewVersionMessage(), false);
    }
    emit finished();
}

} // namespace lanmo::shell
