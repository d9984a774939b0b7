#pragma once

#include <stdexcept>
#include <string>

namespace lanmo::dictionary {

// A package that cannot be read: missing or wrong library, wrong password,
// damaged archive or damaged content. The message is for the user.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace lanmo::dictionary
