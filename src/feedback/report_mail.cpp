#include "feedback/report_mail.h"

#include "net/curl_library.h"

#include <QStringList>
#include <QUrl>
#include <memory>

namespace lanmo::feedback {
namespace {

using net::CurlApi;

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60; // below 1 byte/s this long counts as failed

struct EasyFree {
    const CurlApi* api;
    void operator()(CURL* easy) const { api->easy_cleanup(easy); }
};
struct MimeFree {
    const CurlApi* api;
    void operator()(curl_mime* mime) const { api->mime_free(mime); }
};
struct ListFree {
    const CurlApi* api;
    void operator()(curl_slist* list) const { api->slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyFree>;
using Mime = std::unique_ptr<curl_mime, MimeFree>;
using List = std::unique_ptr<curl_slist, ListFree>;

void Append(List& list, const QByteArray& line) {
    curl_slist* grown = list.get_deleter().api->slist_append(list.get(), line.constData());
    if (grown != nullptr) {
        (void)list.release();
        list.reset(grown);
    }
}

// RFC 2047 for header text that is not plain ASCII.
QByteArray HeaderText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return "=?UTF-8?B?" + utf8.toBase64() + "?=";
    }
    return utf8;
}

QString ServerAddress(const QString& server) {
    return server.contains(QStringLiteral("://")) ? server : QStringLiteral("smtp://") + server;
}

QByteArray ServerUrl(const QString& server) {
    return ServerAddress(server).toUtf8();
}

// "host:port" as the user would recognise it; the settings' text when it is
// no address at all.
QString ServerName(const QString& server) {
    const QUrl url(ServerAddress(server));
    if (!url.isValid() || url.host().isEmpty())
        return server;
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

} // namespace

QString ReportSubject(const QDateTime& now, const QString& account) {
    return QLatin1Char('[') + now.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")) +
           QLatin1Char(']') + account;
}

QString ReportHtml(const QString& memoText) {
    QString text = memoText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>\r\n"));
}

ReportMail ComposeReport(const ReportSettings& settings, const QString& memoText,
                         const QString& picture, const QDateTime& now) {
    return {ReportSubject(now, settings.Account), settings.Account, settings.Recipient,
            ReportHtml(memoText), picture};
}

std::optional<ReportFailure> SendReportMail(const ReportSettings& settings, const ReportMail& mail,
                                            const std::atomic<bool>* givenUp) {
    const net::CurlLibrary& library = net::Curl();
    const CurlApi* api = library.api();
    if (api == nullptr)
        return ReportFailure{ReportFailureKind::NoMailLibrary,
                             QString::fromStdString(library.error())};
    Easy easy(api->easy_init(), EasyFree{api});
    if (!easy)
        return ReportFailure{ReportFailureKind::Other, QStringLiteral("curl_easy_init failed")};
    CURL* curl = easy.get();
    char errorText[CURL_ERROR_SIZE] = {};

    const QByteArray url = ServerUrl(settings.Server);
    const QByteArray user = settings.Account.toUtf8();
    const QByteArray password = settings.Password.toUtf8();
    const QByteArray from = "<" + mail.From.toUtf8() + ">";
    List recipients(nullptr, ListFree{api});
    Append(recipients, "<" + mail.To.toUtf8() + ">");

    List headers(nullptr, ListFree{api});
    Append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    Append(headers, "From: " + mail.From.toUtf8());
    Append(headers, "To: " + mail.To.toUtf8());
    Append(headers, "Subject: " + HeaderText(mail.Subject));

    Mime mime(api->mime_init(curl), MimeFree{api});
    const QByteArray html = mail.Html.toUtf8();
    curl_mimepart* body = api->mime_addpart(mime.get());
    api->mime_data(body, html.constData(), static_cast<size_t>(html.size()));
    api->mime_type(body, "text/html; charset=UTF-8");
    api->mime_encoder(body, "quoted-printable");
    const QByteArray picture = mail.Picture.toUtf8();
    if (!picture.isEmpty()) {
        curl_mimepart* attachment = api->mime_addpart(mime.get());
        if (const CURLcode code = api->mime_filedata(attachment, picture.constData());
            code != CURLE_OK)
            return ReportFailure{ReportFailureKind::PictureUnreadable,
                                 QString::fromUtf8(api->easy_strerror(code))};
        api->mime_encoder(attachment, "base64");
    }

    api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api->easy_setopt(curl, CURLOPT_URL, url.constData());
    api->easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    api->easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    api->easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    api->easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    api->easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    api->easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
    api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    api->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (givenUp)
        net::EndWhenGivenUp(*api, curl, *givenUp);

    const CURLcode result = api->easy_perform(curl);
    if (result == CURLE_OK)
        return std::nullopt;
    const QString text =
        QString::fromUtf8(errorText[0] != '\0' ? errorText : api->easy_strerror(result)).trimmed();
    return ReportFailure{ClassifyCurlFailure(result, text),
                         QStringLiteral("%1 (curl %2)").arg(text).arg(static_cast<int>(result))};
}

ReportFailureKind ClassifyCurlFailure(int curlCode, const QString& errorText) {
    switch (curlCode) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return ReportFailureKind::BadServerAddress;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        return ReportFailureKind::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return ReportFailureKind::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return ReportFailureKind::TimedOut;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return ReportFailureKind::LoginDenied;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return ReportFailureKind::Tls;
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
        return ReportFailureKind::PictureUnreadable;
    case CURLE_WEIRD_SERVER_REPLY:
        return ReportFailureKind::NotAMailServer;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        // libcurl reports the server's refusal of an address as a send error
        // whose text names the command.
        if (errorText.startsWith(QLatin1String("RCPT failed")))
            return ReportFailureKind::RecipientRejected;
        if (errorText.startsWith(QLatin1String("MAIL failed")))
            return ReportFailureKind::SenderRejected;
        return ReportFailureKind::ConnectionLost;
    default:
        return ReportFailureKind::Other;
    }
}

QString FailureMessage(const ReportFailure& failure, const ReportSettings& settings,
                       const QString& picture) {
    const QString server = ServerName(settings.Server);
    switch (failure.kind) {
    case ReportFailureKind::NoMailLibrary:
        return QStringLiteral("本机缺少发送邮件所需的 libcurl 库，问题报告无法发出。"
                              "请安装 libcurl4 后再试。");
    case ReportFailureKind::PictureUnreadable:
        return QStringLiteral("无法读取附加的图片“%1”。请移除它或另选一张，然后再提交。")
            .arg(picture);
    case ReportFailureKind::BadServerAddress:
        return QStringLiteral("设置中的邮件服务器地址“%1”无法使用。请检查 [report] 中的 server。")
            .arg(settings.Server);
    case ReportFailureKind::HostNotFound:
        return QStringLiteral("找不到邮件服务器 %1。请检查网络连接和 [report] 中的 server。")
            .arg(server);
    case ReportFailureKind::CannotConnect:
        return QStringLiteral("无法连接到邮件服务器 %1。请检查网络连接，或稍后再试。").arg(server);
    case ReportFailureKind::TimedOut:
        return QStringLiteral("邮件服务器 %1 长时间没有回应。请检查网络连接，或稍后再试。")
            .arg(server);
    case ReportFailureKind::Tls:
        return QStringLiteral("无法与邮件服务器 %1 建立安全连接：证书无法验证或加密协商失败。"
                              "请检查 server 是否写对，或请管理员检查服务器的证书。")
            .arg(server);
    case ReportFailureKind::LoginDenied:
        return QStringLiteral("邮件服务器拒绝登录。请检查 [report] 中的 account 和 password。");
    case ReportFailureKind::SenderRejected:
        return QStringLiteral("邮件服务器不接受发件人 %1。请检查 [report] 中的 account。")
            .arg(settings.Account);
    case ReportFailureKind::RecipientRejected:
        return QStringLiteral("邮件服务器不接受收件人 %1。请检查 [report] 中的 recipient。")
            .arg(settings.Recipient);
    case ReportFailureKind::NotAMailServer:
        return QStringLiteral("邮件服务器 %1 拒绝了这封邮件，或它的回答无法识别。请稍后再试；"
                              "如果总是这样，请检查 [report] 中的 server 和端口。")
            .arg(server);
    case ReportFailureKind::ConnectionLost:
        return QStringLiteral("与邮件服务器 %1 的连接中断了。请稍后再试。").arg(server);
    case ReportFailureKind::Other:
        break;
    }
    return QStringLiteral("问题报告没有发出。请稍后再试。");
}

} // namespace lanmo::feedback
