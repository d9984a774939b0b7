#include "shell/update_info.h"

#include <QRegularExpression>
#include <QUrl>

namespace lanmo::shell {

QDate ParseVersionDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
}

std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray& bytes) {
    UpdateInfo info;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (name == QLatin1String("date"))
            info.date = ParseVersionDate(value);
        else if (name == QLatin1String("url"))
            info.url = value;
    }
    if (!info.date.isValid())
        return std::nullopt;
    // Only a web address is handed to the desktop to open, never a file or
    // a program named by the server.
    const QUrl url(info.url, QUrl::StrictMode);
    const bool web =
        url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    if (!web)
        info.url.clear();
    if (info.date > ParseVersionDate(QString::fromLatin1(kVersionDate)) && info.url.isEmpty())
        return std::nullopt;
    return info;
}

} // namespace lanmo::shell
