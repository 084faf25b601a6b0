// Fixture of the content tests: a fresh engine whose content folder is the sample content under
// tests/data/content, or a scratch folder a test fills with files of its own.
#pragma once

#include "platform/content/AssetStore.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/TemplateStore.h"
#include "tests/platform/content/ContentProbe.h"
#include "tests/support/EngineTest.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace Testing {

class ContentTest : public EngineTest {
protected:
    ContentTest() {
        Platform::ContentRoot::SetDir(std::filesystem::path(CRUSHLINE_TEST_DATA_DIR) / "content");
        ContentProbe::Log().clear();
    }
    ~ContentTest() override {
        Platform::ContentRoot::ResetDir();
        std::error_code ec;
        if (!_scratch.empty()) std::filesystem::remove_all(_scratch, ec);
    }

    /// Switches to an empty scratch content folder.
    void UseScratchContent() {
        _scratch =
            std::filesystem::temp_directory_path() / ("crushline-content-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_scratch);
        std::filesystem::create_directories(_scratch);
        Platform::ContentRoot::SetDir(_scratch);
        Platform::SceneLoader::Instance().ReloadBuild();
    }
    /// Writes a file of the scratch content folder.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = _scratch / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    Platform::SceneLoader& Loader() { return Platform::SceneLoader::Instance(); }

    /// Loads a build index synchronously and steps the frame that brings it in.
    Platform::Scene& LoadNow(int buildIndex, Platform::LoadSceneMode mode = Platform::LoadSceneMode::Additive) {
        auto op = Loader().LoadScene(buildIndex, mode);
        StepFrames(1);
        EXPECT_TRUE(op->IsDone());
        EXPECT_FALSE(op->Failed()) << op->Error();
        EXPECT_NE(op->GetScene(), nullptr);
        return *op->GetScene();
    }

private:
    std::filesystem::path _scratch;
};

}  // namespace Testing
