#pragma once

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

namespace lanmo::feedback::testing {

// A real SMTP server on 127.0.0.1 (aiosmtpd) for the length of a test; every
// message it receives shows up as one parsed record.
class SmtpSink {
public:
    struct Options {
        // Offer STARTTLS with a self-signed certificate; no mail without it.
        bool startTls = false;
        // Demand a login with exactly these, when not empty.
        QString login;
        QString password;
        // Refuse this recipient as an unknown mailbox, when not empty.
        QString rejectedRecipient;
    };
    SmtpSink() : SmtpSink(Options{}) {}
    explicit SmtpSink(const Options& options);
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    bool running() const { return port_ != 0; }
    quint16 port() const { return port_; }
    // Records received so far, oldest first.
    std::vector<QJsonObject> messages() const;

private:
    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on at the moment.
quint16 ClosedPort();

} // namespace lanmo::feedback::testing
