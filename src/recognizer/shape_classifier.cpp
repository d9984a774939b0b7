#include "recognizer/shape_classifier.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace lanmo::recognizer {
namespace {

static_assert(std::endian::native == std::endian::little, "the model is little-endian");

constexpr char kMagic[12] = {'L', 'A', 'N', 'M', 'O', 'S', 'H', 'A', 'P', 'E', '1', '\0'};
// Far more than any model needs; a damaged header cannot ask for gigabytes.
constexpr std::uint32_t kMaxDims = 1024;
constexpr std::uint32_t kMaxClasses = 100000;

class Reader {
public:
    explicit Reader(const std::filesystem::path& path) : in_(path, std::ios::binary) {
        if (!in_)
            Fail();
    }
    void Bytes(void* to, std::size_t size) {
        if (!in_.read(static_cast<char*>(to), std::streamsize(size)))
            Fail();
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        Bytes(&v, sizeof v);
        return v;
    }
    std::vector<float> Floats(std::size_t count) {
        std::vector<float> v(count);
        Bytes(v.data(), count * sizeof(float));
        return v;
    }
    bool AtEnd() { return in_.peek() == std::char_traits<char>::eof(); }
    [[noreturn]] static void Fail() { throw std::runtime_error("not a handwriting shape model"); }

private:
    std::ifstream in_;
};

} // namespace

ShapeClassifier::ShapeClassifier(const std::filesystem::path& path) {
    Reader in(path);
    char magic[sizeof kMagic];
    in.Bytes(magic, sizeof magic);
    const std::uint32_t features = in.U32();
    dims_ = in.U32();
    const std::uint32_t classes = in.U32();
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0 || features != kShapeFeatureCount ||
        dims_ == 0 || dims_ > kMaxDims || classes == 0 || classes > kMaxClasses)
        Reader::Fail();
    mean_ = in.Floats(features);
    projection_ = in.Floats(std::size_t(features) * dims_);
    prototypes_ = in.Floats(std::size_t(classes) * dims_);
    characters_.reserve(classes);
    for (std::uint32_t c = 0; c < classes; ++c) {
        unsigned char length = 0;
        in.Bytes(&length, 1);
        std::string character(length, '\0');
        in.Bytes(character.data(), length);
        characters_.push_back(std::move(character));
    }
    if (!in.AtEnd())
        Reader::Fail();
}

std::vector<ShapeClassifier::Match> ShapeClassifier::Classify(const ShapeFeatureVector& features,
                                                              std::size_t nbest) const {
    std::vector<float> z(dims_, 0.0f);
    for (std::size_t i = 0; i < kShapeFeatureCount; ++i) {
        const float centred = features[i] - mean_[i];
        if (centred == 0.0f)
            continue;
        const float* row = &projection_[i * dims_];
        for (std::size_t j = 0; j < dims_; ++j)
            z[j] += centred * row[j];
    }
    // The nbest nearest so far, farthest on top: no per-character storage,
    // so a query allocates little in whichever thread serves it.
    nbest = std::min(nbest, characters_.size());
    std::vector<std::pair<float, std::size_t>> nearest;
    nearest.reserve(nbest + 1);
    for (std::size_t c = 0; c < characters_.size() && nbest > 0; ++c) {
        const float* p = &prototypes_[c * dims_];
        float sum = 0;
        for (std::size_t j = 0; j < dims_; ++j) {
            const float d = z[j] - p[j];
            sum += d * d;
        }
        if (nearest.size() == nbest && sum >= nearest.front().first)
            continue;
        nearest.emplace_back(sum, c);
        std::push_heap(nearest.begin(), nearest.end());
        if (nearest.size() > nbest) {
            std::pop_heap(nearest.begin(), nearest.end());
            nearest.pop_back();
        }
    }
    std::sort_heap(nearest.begin(), nearest.end());
    std::vector<Match> matches;
    matches.reserve(nearest.size());
    for (const auto& [distance, c] : nearest)
        matches.push_back({characters_[c], distance});
    return matches;
}

std::filesystem::path ShapeModelBeside(const std::filesystem::path& zinniaModel) {
    return zinniaModel.parent_path() / "handwriting-shape.model";
}

} // namespace lanmo::recognizer
