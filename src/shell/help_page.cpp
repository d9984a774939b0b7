#include "shell/help_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace lanmo::shell {

QString PrivateTempFolder() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir() || !QFileInfo(base).isWritable())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = QDir(base).filePath(QStringLiteral("lanmo"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString ExtractResourceToTemp(const QString& name, const QString& extension, bool overwrite,
                              const QString& folder) {
    const QString path = QDir(folder).filePath(name + QLatin1Char('.') + extension);
    if (QFileInfo::exists(path) && !overwrite)
        return path;
    QFile resource(QStringLiteral(":/") + name);
    if (!resource.open(QIODevice::ReadOnly))
        throw std::runtime_error("The resource " + name.toStdString() + " is missing");
    const QByteArray bytes = resource.readAll();
    if (bytes.isEmpty())
        return {};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("Cannot write " + path.toStdString());
    return path;
}

} // namespace lanmo::shell
