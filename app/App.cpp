#include "app/App.h"

#include "app/ContentGate.h"

#include "platform/content/ContentRoot.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Random.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

namespace Crushline::App {
namespace {

struct Options {
    bool Headless = false;
    int64_t Frames = -1;
    std::optional<uint64_t> Seed;
    float FrameSeconds = 1.f / 60.f;
    std::string LogLevel = "info";
    std::string ContentDir;
    bool CheckContent = false;
};

int RunHeadless(const Options& options) {
    Platform::Engine engine;
    int64_t frames = options.Frames < 0 ? 600 : options.Frames;
    for (int64_t i = 0; i < frames; ++i) engine.RunFrame(options.FrameSeconds);
    Platform::Log::Info("ran {} frames headless", frames);
    return 0;
}

}  // namespace

int Main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Crushline: steer the crusher, flatten zombies, sell the loot, buy upgrades."};
    cli.add_flag("--headless", options.Headless, "Run without a window or GPU (fixed frame length)");
    cli.add_option("--frames", options.Frames, "Run this many frames, then exit (headless default 600)");
    cli.add_option("--seed", options.Seed, "Seed the random generator so that a run can be replayed");
    cli.add_option("--frame-seconds", options.FrameSeconds, "Frame length of a headless run in seconds")
        ->check(CLI::Range(0.001f, 0.25f));
    cli.add_option("--log-level", options.LogLevel, "debug, info, warning, error or off");
    cli.add_option("--content-dir", options.ContentDir, "Read scenes, templates and settings from this folder");
    cli.add_flag("--check-content", options.CheckContent,
                 "Load every content file, report every error found and exit (1 when there is any)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    Platform::Log::SetLevel(Platform::Log::ParseLevel(options.LogLevel));
    if (options.Seed) Platform::Random::Seed(*options.Seed);
    if (!options.ContentDir.empty()) Platform::ContentRoot::SetDir(options.ContentDir);
    if (options.CheckContent) return ReportContentProblems(std::cout, true) == 0 ? 0 : 1;
    // Bad content stops the start with its messages before the save file is opened.
    if (ReportContentProblems(std::cerr, false) > 0) return 2;
    if (!options.Headless) {
        std::cerr << "crushline: the window backend is not built yet; run with --headless\n";
        return 1;
    }
    return RunHeadless(options);
}

}  // namespace Crushline::App
