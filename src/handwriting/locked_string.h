#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>

namespace lanmo::handwriting {

// A string whose every read, append and reset takes its own lock.
class TLockedString {
public:
    QString Get() const {
        QMutexLocker lock(&mutex_);
        return text_;
    }
    void Set(const QString& text) {
        QMutexLocker lock(&mutex_);
        text_ = text;
    }
    void Append(const QString& text) {
        QMutexLocker lock(&mutex_);
        text_ += text;
    }
    bool IsEmpty() const {
        QMutexLocker lock(&mutex_);
        return text_.isEmpty();
    }

private:
    mutable QMutex mutex_;
    QString text_;
};

} // namespace lanmo::handwriting
