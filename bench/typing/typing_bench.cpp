// Time from the call that types a text to its last byte arriving in the
// target (xterm in raw mode writing its input to a file, then a Qt line edit
// printing its text), for 1 and for 10 characters, through our X11 backend
// and through `xdotool type` at the smallest delay that still types every
// character right, in the same run.
// Trials are 250 ms apart, as clicks of a person are. If no delay makes
// xdotool right in every trial, the largest one tried is timed.

#include "platform/text_output.h"
#include "platform/x11/x11_text_route.h"
#include "targets.h"
#include "x_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

using namespace lanmo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTrials = 15;

std::string Utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Fresh CJK characters for every trial.
struct Texts {
    char32_t next = 0x4E00;
    std::u32string Take(int count) {
        std::u32string text;
        for (int i = 0; i < count; ++i)
            text += next++;
        return text;
    }
};

std::u16string Utf16(const std::u32string& text) {
    std::u16string out;
    for (const char32_t cp : text)
        out += static_cast<char16_t>(cp); // all in the BMP here
    return out;
}

std::string Utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t cp : text)
        out += Utf8(cp);
    return out;
}

std::uintmax_t Size(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::file_size(file, ignored);
}

std::string ReadFrom(const std::filesystem::path& file, std::uintmax_t offset) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a target has received since Begin().
class Sink {
public:
    virtual ~Sink() = default;
    virtual std::string Name() const = 0;
    virtual void Begin() = 0;
    virtual std::string Got() = 0;
};

// xterm in raw mode: every byte reaches the file at once.
class FileSink : public Sink {
public:
    explicit FileSink(std::filesystem::path file) : file_(std::move(file)) {}
    std::string Name() const override { return "xterm"; }
    void Begin() override { offset_ = Size(file_); }
    std::string Got() override { return ReadFrom(file_, offset_); }

private:
    std::filesystem::path file_;
    std::uintmax_t offset_ = 0;
};

// The Qt line edit, which prints its whole text after every change.
class LineEditSink : public Sink {
public:
    explicit LineEditSink(e2e::LineEditTarget& target) : target_(target) {}
    std::string Name() const override { return "qt"; }
    void Begin() override { base_ = target_.CurrentText(); }
    std::string Got() override {
        const std::string& text = target_.CurrentText();
        return text.starts_with(base_) ? text.substr(base_.size()) : text;
    }

private:
    e2e::LineEditTarget& target_;
    std::string base_;
};

struct Trial {
    double ms;
    bool right;
};

// Runs send() and waits until the target has received as many bytes as
// expected (a lost character never comes: give up a second after sending),
// then checks them.
template <typename Send> Trial Measure(Sink& sink, const std::string& expected, Send send) {
    sink.Begin();
    const auto start = Clock::now();
    send();
    const auto deadline = Clock::now() + 1s;
    while (sink.Got().size() < expected.size() && Clock::now() < deadline)
        std::this_thread::sleep_for(50us);
    const auto end = Clock::now();
    std::this_thread::sleep_for(30ms); // anything extra arrives now, and counts as wrong
    return {std::chrono::duration<double, std::milli>(end - start).count(), sink.Got() == expected};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Result {
    double medianMs = 0;
    int errors = 0;
};

using TextSource = std::function<std::u32string()>;

Result RunOurs(platform::TextOutput& output, Sink& sink, const TextSource& next) {
    std::vector<double> times;
    Result result;
    for (int i = 0; i < kTrials; ++i) {
        const std::u32string text = next();
        const Trial trial =
            Measure(sink, Utf8(text), [&] { output.SendTextToTarget(Utf16(text)); });
        times.push_back(trial.ms);
        result.errors += !trial.right;
        std::this_thread::sleep_for(250ms);
    }
    result.medianMs = Median(times);
    return result;
}

// Times xdotool typing fresh texts; stops at the first wrong text unless
// all trials are wanted.
Result RunXdotool(e2e::XSession& session, Sink& sink, const TextSource& next, int delayMs) {
    std::vector<double> times;
    Result result;
    for (int i = 0; i < kTrials && result.errors == 0; ++i) {
        const std::string text = Utf8(next());
        const Trial trial = Measure(sink, text, [&] {
            e2e::ChildProcess xdotool(
                {"xdotool", "type", "--delay", std::to_string(delayMs), "--", text}, session.Env());
            xdotool.WaitExit();
        });
        times.push_back(trial.ms);
        result.errors += !trial.right;
        std::this_thread::sleep_for(250ms);
    }
    result.medianMs = Median(times);
    return result;
}

void RunCases(e2e::XSession& session, platform::TextOutput& output, Sink& sink, Texts& texts,
              double& worstRatio, int& ourErrors) {
    struct Case {
        const char* name;
        TextSource next;
        bool goal; // counted in typing_vs_xdotool
    };
    // One character the panel typed before (it stays bound) and ten new
    // ones (each needs a keycode rebound) are the goal figures; a single new
    // character is reported beside them.
    const Case cases[] = {
        {"chars_1", [] { return std::u32string(U"字"); }, true},
        {"chars_10", [&] { return texts.Take(10); }, true},
        {"chars_1_new", [&] { return texts.Take(1); }, false},
    };
    for (const Case& c : cases) {
        const Result ours = RunOurs(output, sink, c.next);
        ourErrors += ours.errors;

        // The smallest delay at which every trial comes out right; its
        // trials are the ones timed.
        int delay = -1;
        Result theirs;
        for (const int candidate : {0, 1, 2, 5, 10, 20, 40, 60, 80, 120, 160}) {
            theirs = RunXdotool(session, sink, c.next, candidate);
            if (theirs.errors == 0) {
                delay = candidate;
                break;
            }
        }
        const double ratio = ours.medianMs / theirs.medianMs;
        if (c.goal)
            worstRatio = std::max(worstRatio, ratio);
        const std::string name = sink.Name() + "_" + c.name;
        std::printf("%s_ours_median_ms: %.2f\n", name.c_str(), ours.medianMs);
        std::printf("%s_ours_errors: %d\n", name.c_str(), ours.errors);
        std::printf("%s_xdotool_delay_ms: %s\n", name.c_str(),
                    delay < 0 ? "none types it right" : std::to_string(delay).c_str());
        std::printf("%s_xdotool_median_ms: %.2f\n", name.c_str(), theirs.medianMs);
        std::printf("%s_ratio: %.3f\n", name.c_str(), ratio);
        std::fflush(stdout);
    }
}

} // namespace

int main() {
    e2e::XSession session;
    platform::x11::X11Options options;
    options.displayName = session.DisplayName();
    auto windows = platform::x11::X11TextRoute::Open(options);
    if (!windows) {
        std::fprintf(stderr, "cannot open the X11 backend\n");
        return 1;
    }
    platform::TextOutput output(*windows);
    Texts texts;
    double worstRatio = 0;
    int ourErrors = 0;
    {
        e2e::XtermTarget xterm(session, true);
        output.SendTextToTarget(u"字"); // bound from now on, as after its first use
        std::this_thread::sleep_for(300ms);
        FileSink sink(xterm.File());
        RunCases(session, output, sink, texts, worstRatio, ourErrors);
    }
    {
        e2e::LineEditTarget edit(session);
        LineEditSink sink(edit);
        RunCases(session, output, sink, texts, worstRatio, ourErrors);
    }
    std::printf("typing_vs_xdotool: %.3f\n", worstRatio);
    std::printf("typing_errors: %d\n", ourErrors);
    return 0;
}
