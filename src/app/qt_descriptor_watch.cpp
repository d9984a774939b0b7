#include "app/qt_descriptor_watch.h"

#include <QSocketNotifier>

namespace lanmo::app {

namespace {

class NotifierWatching final : public platform::DescriptorWatch::Watching {
public:
    NotifierWatching(int fd, std::function<void()> readable)
        : notifier_(new QSocketNotifier(fd, QSocketNotifier::Read)) {
        QObject::connect(notifier_, &QSocketNotifier::activated,
                         [readable = std::move(readable)] { readable(); });
    }
    ~NotifierWatching() override {
        // The owner may end the watch from inside the notifier's own signal.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
    }
    NotifierWatching(const NotifierWatching&) = delete;
    NotifierWatching& operator=(const NotifierWatching&) = delete;

private:
    QSocketNotifier* notifier_;
};

} // namespace

std::unique_ptr<platform::DescriptorWatch::Watching>
QtDescriptorWatch::Watch(int fd, std::function<void()> readable) {
    return std::make_unique<NotifierWatching>(fd, std::move(readable));
}

} // namespace lanmo::app
