#pragma once

#include "recognizer/recognition_engine.h"
#include "recognizer/stroke_boundaries.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct MHD_Daemon;

namespace lanmo::recognizer {

// Candidates per reply: more than the candidate grid's first page needs.
inline constexpr std::size_t kReplyCandidates = 20;
// Largest body served: the prefix plus the most points, each at most
// "a182a182", and the most stroke ends, each at most "a16384". A larger one
// is answered 413.
inline constexpr std::size_t kMaxRequestBody =
    kRequestPrefix.size() + 8 * kMaxInkPoints + kStrokeEndsField.size() + 6 * kMaxStrokes;

struct ServiceReply {
    unsigned status = 400;
    std::string body; // empty for errors
};

// Recognition over the pad's wire protocol: POST "/" with "type=1&wd=" + ink,
// and "&ends=" + stroke ends from Lanmo's own pad; without them the ends are
// recovered from earlier requests and guessed by the gap rule.
// 200 with the candidates; 413 for a body over kMaxRequestBody; 400 for any
// other method or a body that is not such ink, has more than kMaxInkPoints
// points or more than kMaxStrokes strokes; 404 for other paths.
class RecognitionHandler {
public:
    explicit RecognitionHandler(const std::filesystem::path& modelPath);
    ServiceReply Handle(std::string_view method, std::string_view path, std::string_view body);

private:
    // Further jumps tried as stroke starts when no earlier ink is known.
    static constexpr std::size_t kSplitsToTry = 3;
    StrokeEnds SearchStrokeEnds(const FlatInk& ink, const StrokeEnds& byGaps);

    RecognitionEngine engine_;
    StrokeBoundaryCache boundaries_;
};

// The HTTP server on libmicrohttpd's threads (one per connection, bounded).
class RecognitionService {
public:
    // Binds `address` ("127.0.0.1:6231", "[::1]:0"; port 0 picks a free one).
    // Throws std::runtime_error when the model or the address is unusable.
    RecognitionService(const std::string& address, const std::filesystem::path& modelPath);
    ~RecognitionService();
    RecognitionService(const RecognitionService&) = delete;
    RecognitionService& operator=(const RecognitionService&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://host:port/", the address the pad posts to.
    std::string url() const { return url_; }

private:
    RecognitionHandler handler_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
    std::string url_;
};

// The service the panel starts for itself: loopback, a free port, the
// default model unless another is given.
std::unique_ptr<RecognitionService>
StartLocalRecognitionService(const std::filesystem::path& modelPath = DefaultModelPath());

} // namespace lanmo::recognizer
