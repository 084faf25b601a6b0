// Fixture of the framework runtime tests: a fresh engine with a scratch content folder that a test
// fills with a build list, scenes and assets, and the framework's service statics cleared.
#pragma once

#include "core/runtime/boot/Settings.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace Testing {

class RuntimeTest : public EngineTest {
protected:
    RuntimeTest() {
        ResetStatics();
        _scratch =
            std::filesystem::temp_directory_path() / ("crushline-runtime-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_scratch);
        std::filesystem::create_directories(_scratch);
        Platform::ContentRoot::SetDir(_scratch);
    }
    ~RuntimeTest() override {
        ResetStatics();
        Platform::ContentRoot::ResetDir();
        std::error_code ec;
        std::filesystem::remove_all(_scratch, ec);
    }

    static void ResetStatics() { ResetFrameworkStatics(); }

    /// Writes a file of the scratch content folder.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = _scratch / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    /// A build of `count` empty scenes named Scene0.. with one root object each.
    void WriteBuild(int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            Write("scenes/Scene" + std::to_string(i) + ".json",
                  R"({"objects": [{"name": "Root)" + std::to_string(i) + R"("}]})");
            list += (i ? ", " : "") + std::string("\"scenes/Scene") + std::to_string(i) + ".json\"";
        }
        Write("build.json", "{\"scenes\": [" + list + "]}");
        Platform::SceneLoader::Instance().ReloadBuild();
    }

    /// Makes the scene service on its own object.
    Core::SceneManager& MakeSceneManager() {
        return Platform::SceneObject::Create("SceneManager").AddComponent<Core::SceneManager>();
    }

    const std::filesystem::path& Scratch() const { return _scratch; }

private:
    std::filesystem::path _scratch;
};

}  // namespace Testing
