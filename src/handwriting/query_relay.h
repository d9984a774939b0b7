#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <functional>

namespace lanmo::handwriting {

class TFrameHandWriting;

// Shared by the pad and its queries running on workers: hands a reply to the
// pad's thread while the pad lives, and tells the fetches when it is gone.
struct QueryRelay {
    explicit QueryRelay(TFrameHandWriting* pad) : pad_(pad) {}

    void Detach() {
        QMutexLocker lock(&mutex_);
        pad_ = nullptr;
        detached_ = true;
    }
    bool Detached() const { return detached_; }

    // Runs `deliver(pad)` on the pad's thread by a queued call; nothing if the
    // pad is gone. The call is queued under the lock, so the pad cannot die
    // in between; a queued call to a pad deleted later is discarded by Qt.
    void Post(std::function<void(TFrameHandWriting*)> deliver);

private:
    QMutex mutex_;
    TFrameHandWriting* pad_;
    std::atomic<bool> detached_ = false;
};

} // namespace lanmo::handwriting
