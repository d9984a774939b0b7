// Handwriting accuracy, speed and memory of the running recognition service,
// fed the way the pad feeds it: for every stroke the flat ink of all strokes
// so far, one new connection each. Beside that, Zinnia given the true strokes
// in-process, and how many General Standard characters the model can answer.
#include "recognizer/recognition_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lanmo::recognizer;

namespace {

struct Sample {
    std::string set;
    std::string character; // UTF-8
    std::vector<std::vector<InkPoint>> strokes;
};

// Lines of testink.py: set, tab, character, tab, "x,y x,y|x,y ...".
std::vector<Sample> ReadTestSet(const std::string& path) {
    std::vector<Sample> samples;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        const auto tab2 = line.find('\t', tab + 1);
        Sample sample{line.substr(0, tab), line.substr(tab + 1, tab2 - tab - 1), {}};
        std::stringstream strokes(line.substr(tab2 + 1));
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

// One request the way the pad makes it: a new connection each time. A reply
// other than 200 (too many strokes, say) has no candidates; no reply at all
// means the service is gone, and the figures would be wrong.
std::string Post(const std::string& url, const std::string& body) {
    std::string reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK)
        throw std::runtime_error(std::string("no reply from ") + url + ": " +
                                 curl_easy_strerror(code));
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

constexpr std::size_t kMissed = 1000;

std::size_t Rank(const std::vector<std::string>& candidates, const std::string& truth) {
    const auto found = std::find(candidates.begin(), candidates.end(), truth);
    return found == candidates.end() ? kMissed : std::size_t(found - candidates.begin());
}

struct Score {
    std::size_t samples = 0;
    std::size_t top1 = 0;
    std::size_t top3 = 0;
    std::size_t top10 = 0;
    void Add(std::size_t rank) {
        ++samples;
        top1 += rank < 1;
        top3 += rank < 3;
        top10 += rank < 10;
    }
    static double Percent(std::size_t hits, std::size_t whole) {
        return whole ? 100.0 * double(hits) / double(whole) : 0.0;
    }
};

// The body the pad sends for strokes 1..count, with their ends unless an
// older pad is imitated.
std::string InkText(const std::vector<std::vector<InkPoint>>& strokes, std::size_t count,
                    bool withEnds) {
    std::string text(kRequestPrefix);
    std::string ends;
    std::size_t points = 0;
    for (std::size_t s = 0; s < count; ++s) {
        for (const InkPoint& p : strokes[s]) {
            if (points++ != 0)
                text += 'a';
            text += std::to_string(p.x) + "a" + std::to_string(p.y);
        }
        ends += (ends.empty() ? "" : "a") + std::to_string(points);
    }
    if (withEnds)
        text += std::string(kStrokeEndsField) + ends;
    return text;
}

Score TrueStrokes(const std::vector<const Sample*>& samples, const std::string& model) {
    RecognitionEngine engine(model);
    Score score;
    for (const Sample* sample : samples) {
        std::vector<InkPoint> points;
        StrokeEnds ends;
        for (const auto& stroke : sample->strokes) {
            points.insert(points.end(), stroke.begin(), stroke.end());
            ends.push_back(points.size());
        }
        score.Add(Rank(engine.Recognize(points, ends, 10), sample->character));
    }
    return score;
}

// Resident memory of a process in MB, from one line of /proc/PID/status.
double MemoryMb(const std::string& pid, const std::string& field) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0; // kB
    }
    throw std::runtime_error("no " + field + " for process " + pid);
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::set<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::set<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            lines.insert(line);
    return lines;
}

struct Options {
    std::string testSet;
    std::string url;     // the running service
    std::string coldUrl; // another one that has seen none of the ink
    std::string pid;     // of the service at url
    std::string model = LANMO_BUILD_MODEL;
    std::string compare; // another model for the true strokes
    std::string characters;
    std::string ends = "yes"; // "no": the flat ink alone, as pads before the ends field
};

int Run(const Options& options) {
    const std::vector<Sample> samples = ReadTestSet(options.testSet);
    const bool withEnds = options.ends != "no";
    std::map<std::string, std::vector<const Sample*>> sets;
    for (const Sample& sample : samples)
        sets[sample.set].push_back(&sample);
    std::cerr << samples.size() << " samples, model " << options.model << "\n";

    // A few answers first, so that the memory is what a user's service holds.
    const std::vector<const Sample*>& plain = sets["plain"];
    if (plain.empty())
        throw std::runtime_error("no plain samples in " + options.testSet);
    for (std::size_t s = 1; s <= plain.front()->strokes.size(); ++s)
        Post(options.url, InkText(plain.front()->strokes, s, withEnds));
    const double rssMb = options.pid.empty() ? 0 : MemoryMb(options.pid, "VmRSS");

    std::map<std::string, Score> scores;
    std::vector<double> plainMs;
    std::vector<std::string> simpleMisses;
    std::vector<std::string> cleanRanks;
    std::map<std::string, std::size_t> worstFormRank; // by character, over the forms
    std::map<std::string, std::string> formMisses;
    for (const auto& [name, members] : sets) {
        Score& score = scores[name];
        for (const Sample* sample : members) {
            std::string reply;
            for (std::size_t s = 1; s <= sample->strokes.size(); ++s) {
                const std::string body = InkText(sample->strokes, s, withEnds);
                const auto start = std::chrono::steady_clock::now();
                reply = Post(options.url, body);
                const std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - start;
                if (name == "plain")
                    plainMs.push_back(took.count());
            }
            const std::vector<std::string> candidates = Candidates(reply);
            const std::size_t rank = Rank(candidates, sample->character);
            score.Add(rank);
            if (name == "clean")
                cleanRanks.push_back(sample->character + " " +
                                     (rank == kMissed ? "-" : std::to_string(rank + 1)));
            if (name.rfind("form_", 0) == 0) {
                std::size_t& worst = worstFormRank[sample->character];
                worst = std::max(worst, rank);
                if (rank >= 3) {
                    std::string shown;
                    for (std::size_t i = 0; i < candidates.size() && i < 3; ++i)
                        shown += candidates[i];
                    formMisses[sample->character] += " " + name.substr(5) + " (" + shown + ")";
                }
            }
            if (name.rfind("simple_", 0) == 0 && rank >= 3) {
                std::string shown;
                for (std::size_t i = 0; i < candidates.size() && i < 3; ++i)
                    shown += candidates[i];
                simpleMisses.push_back(sample->character + " " + name.substr(7) + " (" +
                                       std::to_string(sample->strokes.size()) +
                                       " strokes): top 3 " + shown);
            }
        }
    }
    for (const std::string& miss : simpleMisses)
        std::cerr << "simple miss: " << miss << "\n";
    if (!cleanRanks.empty()) {
        std::cerr << "clean ranks:";
        for (const std::string& r : cleanRanks)
            std::cerr << " " << r;
        std::cerr << "\n";
    }
    for (const auto& [character, misses] : formMisses)
        std::cerr << "form miss: " << character << misses << "\n";

    if (!options.coldUrl.empty()) {
        Score cold; // only the whole ink, as if no earlier request had arrived
        for (const Sample* sample : plain)
            cold.Add(Rank(Candidates(Post(options.coldUrl,
                                          InkText(sample->strokes, sample->strokes.size(), false))),
                          sample->character));
        std::printf("top1_flat_cold: %.1f\ntop10_flat_cold: %.1f\n",
                    Score::Percent(cold.top1, cold.samples),
                    Score::Percent(cold.top10, cold.samples));
    }
    if (!options.compare.empty()) {
        const Score other = TrueStrokes(plain, options.compare);
        std::printf("top1_true_stock: %.1f\ntop10_true_stock: %.1f\n",
                    Score::Percent(other.top1, other.samples),
                    Score::Percent(other.top10, other.samples));
    }
    const Score exact = TrueStrokes(plain, options.model);
    std::printf("top1_true: %.1f\ntop10_true: %.1f\n", Score::Percent(exact.top1, exact.samples),
                Score::Percent(exact.top10, exact.samples));
    for (const auto& [name, score] : scores)
        if (name != "plain")
            std::printf("top1_%s: %.1f\n", name.c_str(), Score::Percent(score.top1, score.samples));
    for (const auto& [name, score] : scores)
        if (name.rfind("form_", 0) == 0 || name.rfind("simple_", 0) == 0)
            std::printf("top10_%s: %.1f\n", name.c_str(),
                        Score::Percent(score.top10, score.samples));
    if (!options.pid.empty())
        std::printf("rss_peak_mb: %.1f\n", MemoryMb(options.pid, "VmHWM"));

    std::size_t coverage = 0;
    if (!options.characters.empty()) {
        const std::set<std::string> listed = ReadLines(options.characters);
        RecognitionEngine engine(options.model);
        for (const std::string& character : engine.Characters())
            coverage += listed.count(character);
    }

    // The goal figures, last.
    std::printf("top1_plain: %.1f\n",
                Score::Percent(scores["plain"].top1, scores["plain"].samples));
    for (const char* name :
         {"plain", "swapped", "reversed", "joined", "straight", "corners", "sparse", "cursive"})
        if (scores.count(name))
            std::printf("top10_%s: %.1f\n", name,
                        Score::Percent(scores[name].top10, scores[name].samples));
    if (scores.count("clean"))
        std::printf("clean_first: %zu of %zu\n", scores["clean"].top1, scores["clean"].samples);
    if (!worstFormRank.empty()) {
        std::size_t allForms = 0;
        for (const auto& [character, worst] : worstFormRank)
            allForms += worst < 3;
        std::printf("forms_top3: %zu of %zu\n", allForms, worstFormRank.size());
    }
    std::printf("simple_top3_misses: %zu\n", simpleMisses.size());
    std::printf("query_ms: %.2f\n", Median(plainMs));
    if (!options.pid.empty())
        std::printf("rss_mb: %.1f\n", rssMb);
    if (!options.characters.empty())
        std::printf("coverage: %zu\n", coverage);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::map<std::string, std::string*> known = {
            {"--test", &options.testSet},          {"--url", &options.url},
            {"--cold-url", &options.coldUrl},      {"--pid", &options.pid},
            {"--model", &options.model},           {"--compare", &options.compare},
            {"--characters", &options.characters}, {"--ends", &options.ends}};
        const auto found = known.find(arg);
        if (found == known.end()) {
            std::cerr << "hwbench: unknown option " << arg << "\n";
            return 2;
        }
        *found->second = argv[i + 1];
    }
    if (options.testSet.empty() || options.url.empty()) {
        std::cerr << "usage: hwbench --test FILE --url URL [--cold-url URL] [--pid PID]\n"
                     "               [--model FILE] [--compare FILE] [--characters FILE]\n"
                     "               [--ends yes|no]\n";
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::cerr << "hwbench: " << error.what() << "\n";
        return 1;
    }
}
