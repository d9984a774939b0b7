#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <cstdint>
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

    // The pad's newest ink: a query made for older ink is overtaken, and its
    // reply would be thrown away.
    void SetLatestInk(std::uint64_t generation) { latestInk_ = generation; }
    bool Overtaken(std::uint64_t generation) const { return generation != latestInk_; }

    // Queries handed to the workers and not yet begun.
    void QueryQueued() { ++waiting_; }
    // A worker takes up a query; returns how many still wait behind it.
    int QueryBegun() { return --waiting_; }

    // Runs `deliver(pad)` on the pad's thread by a queued call; nothing if the
    // pad is gone. The call is queued under the lock, so the pad cannot die
    // in between; a queued call to a pad deleted later is discarded by Qt.
    void Post(std::function<void(TFrameHandWriting*)> deliver);

private:
    QMutex mutex_;
    TFrameHandWriting* pad_;
    std::atomic<bool> detached_ = false;
    std::atomic<std::uint64_t> latestInk_ = 0;
    std::atomic<int> waiting_ = 0;
};

} // namespace lanmo::handwriting
