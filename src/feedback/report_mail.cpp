#include "feedback/report_mail.h"

#include "net/curl_library.h"

#include <QStringList>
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

QByteArray ServerUrl(const QString& server) {
    return (server.contains(QStringLiteral("://")) ? server : QStringLiteral("smtp://") + server)
        .toUtf8();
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
    const net::CurlLibrary& library = net::Curl();
    const CurlApi* api = library.api();
    if (api == nullptr)
        return QStringLiteral("问题报告没有发出：%1").arg(QString::fromStdString(library.error()));
    Easy easy(api->easy_init(), EasyFree{api});
    if (!easy)
        return QStringLiteral("无法初始化邮件发送。");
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
        if (api->mime_filedata(attachment, picture.constData()) != CURLE_OK)
            return QStringLiteral("无法附上图片“%1”。").arg(mail.Picture);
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
        return {};
    const QString detail =
        QString::fromUtf8(errorText[0] != '\0' ? errorText : api->easy_strerror(result));
    return QStringLiteral("问题报告没有发出：%1").arg(detail.trimmed());
}

} // namespace lanmo::feedback
