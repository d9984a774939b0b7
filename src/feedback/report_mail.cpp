#include "feedback/report_mail.h"

#include <QStringList>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace lanmo::feedback {
namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60; // below 1 byte/s this long counts as failed

struct EasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MimeFree {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyFree>;
using Mime = std::unique_ptr<curl_mime, MimeFree>;
using List = std::unique_ptr<curl_slist, ListFree>;

void Append(List& list, const QByteArray& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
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

QByteArray ServerUrl(const QString& server) {
    return (server.contains(QStringLiteral("://")) ? server : QStringLiteral("smtp://") + server)
        .toUtf8();
}

// Asked by curl at least once a second, also while the server is silent.
int StopWhenGivenUp(void* givenUp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(givenUp)->load() ? 1 : 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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

QString SendReportMail(const ReportSettings& settings, const ReportMail& mail,
                       const std::atomic<bool>* givenUp) {
    InitCurlOnce();
    Easy easy(curl_easy_init());
    if (!easy)
        return QStringLiteral("无法初始化邮件发送。");
    CURL* curl = easy.get();
    char errorText[CURL_ERROR_SIZE] = {};

    const QByteArray url = ServerUrl(settings.Server);
    const QByteArray user = settings.Account.toUtf8();
    const QByteArray password = settings.Password.toUtf8();
    const QByteArray from = "<" + mail.From.toUtf8() + ">";
    List recipients;
    Append(recipients, "<" + mail.To.toUtf8() + ">");

    List headers;
    Append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    Append(headers, "From: " + mail.From.toUtf8());
    Append(headers, "To: " + mail.To.toUtf8());
    Append(headers, "Subject: " + HeaderText(mail.Subject));

    Mime mime(curl_mime_init(curl));
    const QByteArray html = mail.Html.toUtf8();
    curl_mimepart* body = curl_mime_addpart(mime.get());
    curl_mime_data(body, html.constData(), static_cast<size_t>(html.size()));
    curl_mime_type(body, "text/html; charset=UTF-8");
    curl_mime_encoder(body, "quoted-printable");
    const QByteArray picture = mail.Picture.toUtf8();
    if (!picture.isEmpty()) {
        curl_mimepart* attachment = curl_mime_addpart(mime.get());
        if (curl_mime_filedata(attachment, picture.constData()) != CURLE_OK)
            return QStringLiteral("无法附上图片“%1”。").arg(mail.Picture);
        curl_mime_encoder(attachment, "base64");
    }

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (givenUp) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenGivenUp);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, givenUp);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK)
        return {};
    const QString detail =
        QString::fromUtf8(errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
    return QStringLiteral("问题报告没有发出：%1").arg(detail.trimmed());
}

} // namespace lanmo::feedback
