#pragma once

// Real programs to type into: xterm running a shell that writes its input to
// a file, and the Qt line edit of line_edit_target.cpp.

#include "child_process.h"
#include "x_session.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lanmo::e2e {

class Target {
public:
    virtual ~Target() = default;
    Window Client() const { return client_; }
    // Waits until the target has received exactly this line, ended by Return.
    virtual bool ReceivedLine(const std::string& expected) = 0;
    // What arrived so far, for failure messages.
    virtual std::string Received() = 0;

protected:
    Window client_ = 0;
};

class XtermTarget : public Target {
public:
    // raw: every key reaches the file at once (no line editing, no echo).
    explicit XtermTarget(XSession& session, bool raw = false);
    ~XtermTarget() override;
    const std::filesystem::path& File() const { return file_; }
    bool ReceivedLine(const std::string& expected) override;
    std::string Received() override;

private:
    std::filesystem::path file_;
    std::unique_ptr<ChildProcess> process_;
};

class LineEditTarget : public Target {
public:
    explicit LineEditTarget(XSession& session);
    bool ReceivedLine(const std::string& expected) override;
    std::string Received() override { return text_; }
    // The line edit's text now, without waiting.
    const std::string& CurrentText();

private:
    void ReadAvailable(std::chrono::milliseconds timeout);
    std::unique_ptr<ChildProcess> process_;
    std::string text_;
    int returns_ = 0;
};

std::unique_ptr<Target> StartTarget(const std::string& kind, XSession& session);

} // namespace lanmo::e2e
