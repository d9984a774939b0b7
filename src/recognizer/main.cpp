// lanmo-recognizer: the handwriting recognition service for many panels.
#include "build_config.h"
#include "platform/stop_request.h"
#include "recognizer/recognition_service.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

void Usage(std::ostream& out) {
    out << "Usage: lanmo-recognizer [--listen ADDR:PORT] [--model FILE]\n"
           "Serves handwriting recognition for Lanmo panels over HTTP.\n"
           "  --listen   address to serve on (default 127.0.0.1:6231; [::1]:PORT for IPv6)\n"
           "  --model    Zinnia model (default: share/lanmo/handwriting-lanmo.model beside\n"
           "             the program's bin folder, else Debian's stock Chinese model)\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:6231";
    std::filesystem::path model = lanmo::recognizer::DefaultModelPath();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--listen" && i + 1 < argc) {
            listen = argv[++i];
        } else if (arg == "--model" && i + 1 < argc) {
            model = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        } else if (arg == "--version" || arg == "-v") {
            std::cout << "lanmo-recognizer " << lanmo::config::kVersion << "\n";
            return 0;
        } else {
            Usage(std::cerr);
            return 2;
        }
    }
    // Serve until asked to stop; the daemon's threads do the work.
    lanmo::platform::StopRequest stop;
    try {
        lanmo::recognizer::RecognitionService service(listen, model);
        std::cout << "serving " << service.url() << " with " << model.string() << std::endl;
        stop.Wait();
    } catch (const std::exception& error) {
        std::cerr << "lanmo-recognizer: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
