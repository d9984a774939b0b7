// Accuracy and speed of handwriting recognition on a generated test set:
// (a) Zinnia given the true strokes, (b) the service given the pad's flat ink,
// stroke by stroke as the pad sends it.
#include "recognizer/recognition_service.h"

#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace lanmo::recognizer;

namespace {

struct Sample {
    std::string character; // UTF-8
    std::vector<std::vector<InkPoint>> strokes;
};

std::vector<Sample> ReadTestSet(const std::string& path) {
    std::vector<Sample> samples;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        Sample sample{line.substr(0, tab), {}};
        std::stringstream strokes(line.substr(tab + 1));
        std::string stroke;
        while (std::getline(strokes, stroke, '|')) {
            std::stringstream points(stroke);
            std::vector<InkPoint> ink;
            int x = 0;
            int y = 0;
            char comma = 0;
            while (points >> x >> comma >> y)
                ink.push_back({x, y});
            sample.strokes.push_back(ink);
        }
        samples.push_back(sample);
    }
    return samples;
}

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One request the way the pad makes it: a new connection each time.
std::string Post(const std::string& url, const std::string& body) {
    std::string reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return reply;
}

// The candidates of a reply as UTF-8 characters (BMP only, as the models hold).
std::vector<std::string> Candidates(const std::string& reply) {
    std::vector<std::string> out;
    const auto start = reply.find("\"s\":\"");
    if (start == std::string::npos)
        return out;
    for (auto i = start + 5; i + 6 <= reply.size() && reply.compare(i, 2, "\\u") == 0; i += 6) {
        const auto unit = static_cast<unsigned>(std::stoul(reply.substr(i + 2, 4), nullptr, 16));
        std::string utf8;
        if (unit < 0x80) {
            utf8 += static_cast<char>(unit);
        } else if (unit < 0x800) {
            utf8 += static_cast<char>(0xC0 | (unit >> 6));
            utf8 += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (unit >> 12));
            utf8 += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (unit & 0x3F));
        }
        out.push_back(utf8);
    }
    return out;
}

struct Score {
    int top1 = 0;
    int top10 = 0;
    void Add(const std::vector<std::string>& candidates, const std::string& truth) {
        for (std::size_t i = 0; i < candidates.size() && i < 10; ++i) {
            if (candidates[i] == truth) {
                top1 += i == 0;
                ++top10;
                break;
            }
        }
    }
};

double Percent(int part, std::size_t whole) {
    return whole ? 100.0 * part / double(whole) : 0.0;
}

void TrueStrokes(const std::vector<Sample>& samples, const std::string& model, Score& score) {
    RecognitionEngine engine(model);
    for (const Sample& sample : samples) {
        std::vector<InkPoint> points;
        StrokeEnds ends;
        for (const auto& stroke : sample.strokes) {
            points.insert(points.end(), stroke.begin(), stroke.end());
            ends.push_back(points.size());
        }
        score.Add(engine.Recognize(points, ends, 10), sample.character);
    }
}

std::string InkText(const std::vector<std::vector<InkPoint>>& strokes, std::size_t count) {
    std::string text;
    for (std::size_t s = 0; s < count; ++s) {
        for (const InkPoint& p : strokes[s]) {
            if (!text.empty())
                text += 'a';
            text += std::to_string(p.x) + "a" + std::to_string(p.y);
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::string testSet;
    std::string model = LANMO_BUILD_MODEL;
    std::string compare;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        (arg == "--test" ? testSet : arg == "--model" ? model : compare) = argv[i + 1];
    }
    const std::vector<Sample> samples = ReadTestSet(testSet);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::cerr << samples.size() << " samples, model " << model << "\n";

    Score exact;
    TrueStrokes(samples, model, exact);

    // Through the service, every stroke sent as the pad sends it.
    Score flat;
    Score cold; // only the whole ink, as if no earlier request had arrived
    std::size_t queries = 0;
    double queryMs = 0;
    {
        RecognitionService service("127.0.0.1:0", model);
        for (const Sample& sample : samples) {
            std::string reply;
            for (std::size_t s = 1; s <= sample.strokes.size(); ++s) {
                const auto start = std::chrono::steady_clock::now();
                reply = Post(service.url(), "type=1&wd=" + InkText(sample.strokes, s));
                queryMs += std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - start)
                               .count();
                ++queries;
            }
            flat.Add(Candidates(reply), sample.character);
        }
    }
    {
        RecognitionService service("127.0.0.1:0", model);
        for (const Sample& sample : samples)
            cold.Add(Candidates(Post(service.url(), "type=1&wd=" + InkText(sample.strokes,
                                                                           sample.strokes.size()))),
                     sample.character);
    }
    if (!compare.empty()) {
        Score other;
        TrueStrokes(samples, compare, other);
        std::printf("top1_true_stock: %.1f\ntop10_true_stock: %.1f\n",
                    Percent(other.top1, samples.size()), Percent(other.top10, samples.size()));
    }
    std::printf("top1_flat_cold: %.1f\ntop10_flat_cold: %.1f\n", Percent(cold.top1, samples.size()),
                Percent(cold.top10, samples.size()));
    std::printf("top1_true: %.1f\ntop10_true: %.1f\n", Percent(exact.top1, samples.size()),
                Percent(exact.top10, samples.size()));
    std::printf("top1_flat: %.1f\ntop10_flat: %.1f\n", Percent(flat.top1, samples.size()),
                Percent(flat.top10, samples.size()));
    std::printf("query_ms: %.2f\n", queries ? queryMs / double(queries) : 0.0);
    return 0;
}
