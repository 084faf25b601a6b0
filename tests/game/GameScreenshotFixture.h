// The fixture of the game's offscreen pictures: a rendering engine over the real content, a fresh
// save and reset framework statics; Keep saves a picture when CRUSHLINE_SCREENSHOT_DIR is set.
#pragma once

#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/prefs/Prefs.h"
#include "tests/platform/render/OffscreenFixture.h"
#include "tests/support/FrameworkStatics.h"

#include <cstdlib>
#include <string>

namespace Testing {

class GameScreenshotFixture : public OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
        Platform::Prefs::DeleteAll();
    }
    void TearDown() override {
        ResetFrameworkStatics();
        OffscreenFixture::TearDown();
    }
    static void Keep(const Platform::PixelImage& image, const std::string& name) {
        if (const char* dir = std::getenv("CRUSHLINE_SCREENSHOT_DIR"))
            (void)image.SavePng(std::string(dir) + "/" + name);
    }
};

}  // namespace Testing
