#pragma once

#include "feedback/report_settings.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <optional>

namespace lanmo::feedback {

// One problem report as it goes out.
struct ReportMail {
    QString Subject;
    QString From;
    QString To;
    QString Html;    // the HTML body
    QString Picture; // path of the one attachment, or empty
};

// "[yyyy-MM-dd-HH-mm-ss]" followed by the account, in local time.
QString ReportSubject(const QDateTime& now, const QString& account);

// The memo as the recipient should read it: markup characters escaped so
// that "a<b" arrives as written, each line break kept as a break.
QString ReportHtml(const QString& memoText);

ReportMail ComposeReport(const ReportSettings& settings, const QString& memoText,
                         const QString& picture, const QDateTime& now);

// Why a report did not go out, in the classes the user can act on.
enum class ReportFailureKind {
    NoMailLibrary,     // libcurl cannot be loaded
    PictureUnreadable, // the attached file cannot be read
    BadServerAddress,  // the settings' server is no SMTP address
    HostNotFound,
    CannotConnect,
    TimedOut,
    Tls,
    LoginDenied,
    SenderRejected,
    RecipientRejected,
    NotAMailServer, // a reply that is no SMTP
    ConnectionLost,
    Other,
};

struct ReportFailure {
    ReportFailureKind kind = ReportFailureKind::Other;
    // The transport's own words, for the technical detail line; never the
    // password.
    QString detail;
};

// The class of a libcurl failure, from its code and its error text (which
// tells a refused recipient from a refused sender).
ReportFailureKind ClassifyCurlFailure(int curlCode, const QString& errorText);

// What happened and what the user can do about it, in Chinese.
QString FailureMessage(const ReportFailure& failure, const ReportSettings& settings,
                       const QString& picture);

// Sends over SMTP, upgrading to TLS whenever the server offers STARTTLS, and
// logs in with the account when the server asks for it. Blocks: call it off
// the user-interface thread. Returns nothing on success. Once `givenUp`
// turns true the transfer ends within about a second, as a failure.
std::optional<ReportFailure> SendReportMail(const ReportSettings& settings, const ReportMail& mail,
                                            const std::atomic<bool>* givenUp = nullptr);

} // namespace lanmo::feedback
