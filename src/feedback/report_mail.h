#pragma once

#include "feedback/report_settings.h"

#include <QDateTime>
#include <QString>
#include <atomic>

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

// Sends over SMTP, upgrading to TLS whenever the server offers STARTTLS, and
// logs in with the account when the server asks for it. Blocks: call it off
// the user-interface thread. Returns the empty string on success, otherwise
// a message for the user (it never contains the password). Once `givenUp`
// turns true the transfer ends within about a second, as a failure.
QString SendReportMail(const ReportSettings& settings, const ReportMail& mail,
                       const std::atomic<bool>* givenUp = nullptr);

} // namespace lanmo::feedback
