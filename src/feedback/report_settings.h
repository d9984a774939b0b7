#pragma once

#include <QString>
#include <optional>

namespace lanmo::feedback {

// The mail account problem reports go through. It never sits in the
// program: an administrator or the user puts it into the settings file.
struct ReportSettings {
    QString Server;    // smtp://host[:port], smtps://host[:port] or a bare host name
    QString Account;   // logs in; also the sender and part of the subject
    QString Password;  // never logged or shown
    QString Recipient; // where reports go
};

// Reads group [report] (server, account, password, recipient) of the
// settings file "lanmo/lanmo.ini", the user's copy first, then the system's.
// Empty when any of the four is missing, or holds a line break that would
// spill into the mail's header.
std::optional<ReportSettings> LoadReportSettings();

// The user's settings file, for telling where the account goes.
QString ReportSettingsFile();

} // namespace lanmo::feedback
