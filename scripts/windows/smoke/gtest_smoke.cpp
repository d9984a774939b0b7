// GoogleTest as cross-built into the prefix, run under Wine: a UTF-8 file
// name round trip through std::filesystem, written from another thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

TEST(WindowsRuntime, WritesAndListsAChineseFileNameFromAThread) {
    const fs::path dir = fs::temp_directory_path() / "lanmo-gtest-smoke";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / fs::path(u8"岚墨.txt");
    std::thread writer([&] { std::ofstream(file) << "ok"; });
    writer.join();

    std::u8string listed;
    for (const auto& entry : fs::directory_iterator(dir))
        listed += entry.path().filename().u8string();
    std::string text;
    std::ifstream(file) >> text;
    fs::remove_all(dir);

    EXPECT_EQ(listed, u8"岚墨.txt");
    EXPECT_EQ(text, "ok");
}
