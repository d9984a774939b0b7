#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace lanmo::faults {

// A 20-ms timer on the user-interface thread that keeps the longest wait
// between two of its ticks: a frozen interface shows as a long gap.
class LoopWatch {
public:
    LoopWatch() {
        clock_.start();
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longestGapMs_ = std::max(longestGapMs_, clock_.restart());
            ++ticks_;
        });
        timer_.start();
    }
    int ticks() const { return ticks_; }
    qint64 longestGapMs() const { return std::max(longestGapMs_, clock_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longestGapMs_ = 0;
    int ticks_ = 0;
};

} // namespace lanmo::faults
