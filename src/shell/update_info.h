#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace lanmo::shell {

// The update information file on the update server, UTF-8 lines of
// name=value ('#' starts a comment line):
//   date=07/03/2012                        release date, month/day/year
//   url=http://host/soft/im/download/...   the download page
struct UpdateInfo {
    QDate date;
    QString url;
};

inline constexpr char kVersionDate[] = "07/03/2012";
inline constexpr char kInfoFilePath[] = "/soft/im/download/info.txt";

// A date written month/day/year; invalid for anything else.
QDate ParseVersionDate(const QString& text);
// nullopt when the file has no valid date, or a later date without an
// http or https download address.
std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray& bytes);

} // namespace lanmo::shell
