#include "platform/shared_library.h"

#include <utility>

namespace lanmo::platform {

SharedLibrary::~SharedLibrary() {
    close();
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), keep_(other.keep_),
      error_(std::move(other.error_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        keep_ = other.keep_;
        error_ = std::move(other.error_);
    }
    return *this;
}

} // namespace lanmo::platform
