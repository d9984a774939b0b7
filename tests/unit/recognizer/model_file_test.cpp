#include "recognizer/recognition_engine.h"
#include "recognizer/shape_classifier.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace lanmo::recognizer {
namespace {

namespace fs = std::filesystem;

class ModelFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A user folder with Chinese in its name, as on a Chinese Windows.
        folder_ = fs::temp_directory_path() / fs::path(u8"岚墨_模型") / std::to_string(getpid());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_.parent_path()); }

    fs::path folder_;
};

TEST_F(ModelFile, BothModelsOpenFromAFolderWithChineseInItsName) {
    const fs::path model = folder_ / "handwriting-lanmo.model";
    fs::copy_file(LANMO_TEST_MODEL, model);
    fs::copy_file(ShapeModelBeside(LANMO_TEST_MODEL), ShapeModelBeside(model));
    const RecognitionEngine original(LANMO_TEST_MODEL);
    const RecognitionEngine copied(model);
    // The shape model's characters are there too: it was found beside.
    EXPECT_EQ(copied.Characters(), original.Characters());
    EXPECT_GT(copied.Characters().size(), 1000u);
}

TEST_F(ModelFile, AModelCutShortIsRefusedWithItsPath) {
    std::ifstream in(LANMO_TEST_MODEL, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 100u);
    for (const std::size_t kept : {std::size_t(0), std::size_t(5), whole.size() - 1}) {
        SCOPED_TRACE(kept);
        const fs::path model = folder_ / "cut.model";
        std::ofstream(model, std::ios::binary | std::ios::trunc).write(whole.data(), kept);
        try {
            RecognitionEngine engine(model);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("岚墨_模型"), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
} // namespace lanmo::recognizer
