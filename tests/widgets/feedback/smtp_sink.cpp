#include "smtp_sink.h"

#include "wait_until.h"

#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>

namespace lanmo::feedback::testing {

SmtpSink::SmtpSink(const Options& options) {
    QStringList arguments{QStringLiteral(LANMO_SMTP_SINK), folder_.path()};
    if (options.startTls) {
        const QString cert = folder_.filePath(QStringLiteral("cert.pem"));
        const QString key = folder_.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                       "/CN=127.0.0.1", "-keyout", key, "-out", cert});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;
        arguments << "--tls" << cert << key;
    }
    if (!options.login.isEmpty())
        arguments << "--auth" << options.login << options.password;
    if (!options.rejectedRecipient.isEmpty())
        arguments << "--reject-rcpt" << options.rejectedRecipient;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_.waitForStarted(10000))
        return;
    WaitUntil([this] { return process_.canReadLine() || process_.state() != QProcess::Running; },
              30000);
    const QByteArray line = process_.readLine().trimmed();
    if (line.startsWith("port "))
        port_ = static_cast<quint16>(line.mid(5).toUInt());
}

SmtpSink::~SmtpSink() {
    process_.closeWriteChannel(); // the sink stops when its input ends
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

std::vector<QJsonObject> SmtpSink::messages() const {
    std::vector<QJsonObject> records;
    const QDir folder(folder_.path());
    for (const QString& name :
         folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            records.push_back(QJsonDocument::fromJson(file.readAll()).object());
    }
    return records;
}

quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // free again once the probe goes
}

} // namespace lanmo::feedback::testing
