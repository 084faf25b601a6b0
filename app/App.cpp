#include "app/App.h"

#include "app/AutoplayDriver.h"
#include "app/ContentGate.h"
#include "app/ExitSignals.h"
#include "app/GameStart.h"
#include "app/Recording.h"
#include "app/WindowRun.h"

#include "core/runtime/boot/BootFailure.h"
#include "core/runtime/boot/InitializeSettingsManager.h"
#include "core/runtime/boot/Initializer.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/pause/GamePause.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "game/world/RunState.h"
#include "game/zombies/RandomizeGroupTool.h"

#include "platform/audio/AudioService.h"
#include "platform/cache/DerivedCache.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Random.h"
#include "platform/loop/Time.h"
#include "platform/loop/WorkerDelay.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/window/Window.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Crushline::App {
namespace {

struct Options {
    bool Headless = false;
    int64_t Frames = -1;
    std::optional<uint64_t> Seed;
    float FrameSeconds = 1.f / 60.f;
    std::string LogLevel = "info";
    std::string DataDir;
    std::string ContentDir;
    std::string CacheDir;
    bool NoCache = false;
    bool CheckContent = false;
    std::string Screenshot;
    int64_t AtFrame = 1;
    std::optional<int> StartLevel;
    bool NetworkProbe = false;
    bool Cheats = false;
    std::string InputFile;
    std::string StateOut;
    std::string RecordFile;
    std::string ReplayFile;
    std::vector<std::string> Tool;
    std::string Scene;
    bool Autoplay = false;
    int Levels = 0;
    double StuckAfter = 300;
    bool UntilStartScreen = false;
    int ReportEvery = 0;
    int WorkerDelayMs = 0;
};

// The pointer and key events of a run, fed frame by frame: the --input script (or the replayed
// recording); with --record every event queued is kept, and written at exit with the seed, the
// frame length and the saved progress the run started from.
class RunInput {
public:
    RunInput(std::vector<Platform::InputScriptEvent> script, bool recording)
        : _script(std::move(script)), _recording(recording) {}

    /// Queues the events of `frame` into `input` (and keeps them when recording): the script's,
    /// then the autoplay driver's.
    void QueueFrame(int64_t frame, Platform::InputState& input) {
        for (; _next < _script.size() && _script[_next].Frame <= frame; ++_next) Queue(_script[_next], frame, input);
        if (!_driver) return;
        _driven.clear();
        _driver->Decide(frame, _driven);
        for (const Platform::InputScriptEvent& e : _driven) Queue(e, frame, input);
    }

    /// Lets the driver add its events to every frame from now on (null: none).
    void SetDriver(AutoplayDriver* driver) { _driver = driver; }

    /// The recording's start: the seed and the saved progress as the first frame will find them.
    void BeginRecording(uint64_t seed, float frameSeconds, bool cheats) {
        _record.Seed = seed;
        _record.FrameSeconds = frameSeconds;
        _record.Cheats = cheats;
        _record.StartPrefs = Platform::Prefs::Store().Values();
    }

    /// Writes the recording of `frames` frames; false with a message when it cannot be written.
    bool WriteRecording(const std::string& file, int64_t frames) {
        if (!_recording) return true;
        _record.Frames = frames;
        std::string error;
        if (_record.Save(file, error)) return true;
        std::cerr << "crushline: --record " << error << "\n";
        return false;
    }

private:
    void Queue(Platform::InputScriptEvent event, int64_t frame, Platform::InputState& input) {
        Platform::InputScript::Queue(event, input);
        if (!_recording) return;
        event.Frame = frame;
        event.Line = 0;
        _record.Events.push_back(std::move(event));
    }

    std::vector<Platform::InputScriptEvent> _script;
    size_t _next = 0;
    AutoplayDriver* _driver = nullptr;
    std::vector<Platform::InputScriptEvent> _driven;
    bool _recording = false;
    Recording _record;
};

// Writes the state of the run as one JSON object; false (with a message) when the file cannot be written.
bool WriteStateOut(const Options& options) {
    if (options.StateOut.empty()) return true;
    const std::string text = RunState::Collect().ToJson() + "\n";
    std::ofstream out(options.StateOut, std::ios::binary | std::ios::trunc);
    if (out << text && out.flush()) return true;
    std::cerr << "crushline: cannot write the state to " << options.StateOut << "\n";
    return false;
}

// The player's data folder: --data-dir when given, else the default (which may throw when no home exists).
std::filesystem::path DataFolder(const Options& options) {
    return options.DataDir.empty() ? Platform::Prefs::DefaultFolder() : std::filesystem::path(options.DataDir);
}

// Stores --start-level as the saved level, then asks for the boot scene (build index 0), which the
// engine opens at the start of the first frame. A restart (`firstBoot` false) boots again from what
// the save holds: the start level and the recording's start belong to the run's first boot only.
void OpenBootScene(const Options& options, RunInput& input, uint64_t seed, bool firstBoot = true) {
    ApplyPhysicsSettings();
    if (!firstBoot) Core::Settings::Initializer::Initializer::SetIsInitialized(false);
    if (!options.Scene.empty()) PlaceSceneInLevelOrder(options.Scene);
    if (options.StartLevel && firstBoot) Core::PrefsContainer::SetLevel(*options.StartLevel);
    if (!options.RecordFile.empty() && firstBoot) input.BeginRecording(seed, options.FrameSeconds, options.Cheats);
    if (options.NetworkProbe)
        if (auto* init = Core::Settings::Settings::GetSettingsObject<Core::Settings::InitializeSettingsManager>())
            init->NetworkConnection = true;
    // A debug run switches both gates of the cheat menu on for this run only.
    if (options.Cheats)
        if (auto* init = Core::Settings::Settings::GetSettingsObject<Core::Settings::InitializeSettingsManager>()) {
            init->CheatManager = true;
            init->IsIncludeCheatManagerInBuild = true;
        }
    Platform::SceneLoader& loader = Platform::SceneLoader::Instance();
    if (loader.SceneCount() > 0) (void)loader.LoadScene(0, Platform::LoadSceneMode::Single);
}

// Opens the saved progress: the data folder, or for a replay or a --scene run without --data-dir a
// store in memory (neither may touch the player's save); a replay's holds what the recording started from.
void OpenPrefs(const Options& options, const std::optional<Recording>& replay) {
    if ((!replay && options.Scene.empty()) || !options.DataDir.empty()) Platform::Prefs::Open(DataFolder(options));
    if (!replay) return;
    Platform::PrefsStore& store = Platform::Prefs::Store();
    store.DeleteAll();
    for (const auto& [key, value] : replay->StartPrefs) {
        if (const auto* i = std::get_if<int32_t>(&value))
            store.SetInt(key, *i);
        else if (const auto* f = std::get_if<float>(&value))
            store.SetFloat(key, *f);
        else if (const auto* text = std::get_if<std::string>(&value))
            store.SetString(key, *text);
    }
}

// The end of a headless run: the recording, the failure report, the state and the last save.
int FinishHeadless(const Options& options, RunInput& input, int64_t ran, const AutoplayDriver* driver) {
    using Core::Settings::Initializer::BootFailure;
    const bool recorded = input.WriteRecording(options.RecordFile, ran);
    // A boot that failed is a failed run: the game never came up.
    if (BootFailure::HasFailed()) {
        std::cerr << "crushline: boot failed: " << BootFailure::Error() << "\n";
        return 1;
    }
    if (ExitSignals::Requested()) Platform::Log::Info("exit requested by signal {}", ExitSignals::Signal());
    Platform::Log::Info("ran {} frames headless", ran);
    const bool stateWritten = WriteStateOut(options);
    // The autoplay's run succeeds only when every level asked for was finished.
    bool played = true;
    if (driver) {
        driver->PrintSummary(std::cout);
        played = driver->Finished() || options.Levels == 0;
        if (!played && !driver->Stuck())
            std::cout << "autoplay: stopped after " << ran << " frames before its levels were finished\n";
    }
    // The normal exit path: what the last frame left unsaved reaches the file before the engine goes.
    return Platform::Prefs::Save() && stateWritten && recorded && played ? 0 : 1;
}

// The saved progress of a run whose game asked to start afresh, handed to the next engine: the file
// is written now and read again; a store in memory (a replay) is copied over.
class RestartHandover {
public:
    RestartHandover() : _folder(Platform::Prefs::Folder()), _values(Platform::Prefs::Store().Values()) {
        if (!Platform::Prefs::Save()) Platform::Log::Warning("restart: the progress could not be saved");
        Platform::Log::Info("the game starts afresh");
    }
    /// Opens the same store in the live (new) engine.
    void Reopen() const {
        if (_folder) {
            Platform::Prefs::Open(*_folder);
            return;
        }
        Platform::PrefsStore& store = Platform::Prefs::Store();
        for (const auto& [key, value] : _values) {
            if (const auto* i = std::get_if<int32_t>(&value))
                store.SetInt(key, *i);
            else if (const auto* f = std::get_if<float>(&value))
                store.SetFloat(key, *f);
            else if (const auto* text = std::get_if<std::string>(&value))
                store.SetString(key, *text);
        }
    }

private:
    std::optional<std::filesystem::path> _folder;
    Platform::PrefsValues _values;
};

int RunHeadless(const Options& options, RunInput& input, uint64_t seed, const std::optional<Recording>& replay) {
    using Core::Settings::Initializer::BootFailure;
    // The autoplay runs until its levels are done or it is stuck (--frames caps it when given).
    std::optional<AutoplayDriver> driver;
    if (options.Autoplay) {
        driver.emplace(AutoplayOptions{options.Levels, options.StuckAfter, &std::cout, options.ReportEvery});
        input.SetDriver(&*driver);
    }
    const int64_t frames = options.Frames >= 0 ? options.Frames : driver ? INT64_MAX : 600;
    int64_t ran = 0;
    std::optional<RestartHandover> handover;
    // The frames are counted across restarts, so that scripted input keeps its frame numbers.
    for (bool firstBoot = true;; firstBoot = false) {
        auto engine = std::make_unique<Platform::Engine>();
        engine->AddService<Core::GamePause>();
        if (handover)
            handover->Reopen();
        else
            OpenPrefs(options, replay);
        OpenBootScene(options, input, seed, firstBoot);
        for (; ran < frames && !ExitSignals::Requested() && !BootFailure::HasFailed() && !engine->QuitRequested() &&
               !engine->RestartRequested() && !(driver && driver->Done()) &&
               !(options.UntilStartScreen && StartScreenShown());
             ++ran) {
            input.QueueFrame(ran, engine->Input());
            engine->RunFrame(options.FrameSeconds);
        }
        if (!engine->RestartRequested() || ran >= frames || ExitSignals::Requested())
            return FinishHeadless(options, input, ran, driver ? &*driver : nullptr);
        handover.emplace();
    }
}

// The window (or, for --screenshot, offscreen) run: same save handling as the headless run.
int RunDrawn(const Options& options, RunInput& input, uint64_t seed) {
    std::optional<RestartHandover> handover;
    // In the window the driver plays on for a person to watch; it stops steering once done or stuck.
    std::optional<AutoplayDriver> driver;
    if (options.Autoplay) {
        driver.emplace(AutoplayOptions{options.Levels, options.StuckAfter, &std::cout, options.ReportEvery});
        input.SetDriver(&*driver);
    }
    for (bool firstBoot = true;; firstBoot = false) {
        Platform::Engine engine;
        // A window run plays through the sound device (silent, with a warning, when there is none).
        engine.AddService<Platform::AudioService>(options.Screenshot.empty() ? Platform::AudioBackend::Device
                                                                             : Platform::AudioBackend::Null);
        engine.AddService<Core::GamePause>();
        if (handover)
            handover->Reopen();
        else
            OpenPrefs(options, std::nullopt);
        OpenBootScene(options, input, seed, firstBoot);
        WindowRunOptions run;
        run.Failure = [] { return Core::Settings::Initializer::BootFailure::Error(); };
        run.Frames = options.Frames;
        run.ScreenshotFile = options.Screenshot;
        run.AtFrame = options.AtFrame;
        run.FrameSeconds = options.FrameSeconds;
        run.QueueInput = [&input](int64_t frame, Platform::InputState& state) { input.QueueFrame(frame, state); };
        // A recorded window run steps by the fixed frame length, so that its replay matches it.
        run.FixedFrames = !options.RecordFile.empty();
        int code = RunWindow(engine, run, [] { return ExitSignals::Requested(); });
        if (code == NoDisplayExitCode) return code;
        // The game asked to start afresh (a reset of the progress): a new engine boots in a new window.
        if (engine.RestartRequested() && code == 0 && !ExitSignals::Requested() && options.Screenshot.empty() &&
            options.RecordFile.empty()) {
            handover.emplace();
            continue;
        }
        if (ExitSignals::Requested()) Platform::Log::Info("exit requested by signal {}", ExitSignals::Signal());
        const bool recorded = input.WriteRecording(options.RecordFile, Platform::Time::FrameCount());
        const bool stateWritten = WriteStateOut(options);
        if (driver) driver->PrintSummary(std::cout);
        return Platform::Prefs::Save() && stateWritten && recorded ? code : 1;
    }
}

// The derived-data cache of the run: --cache-dir, else the player's cache folder, none with
// --no-cache. Entries are told apart by the executable file, so a rebuilt game makes its own.
void OpenDerivedCache(const Options& options) {
    if (options.NoCache) {
        Platform::DerivedCache::SetFolder(std::nullopt);
        return;
    }
    Platform::DerivedCache::SetFolder(options.CacheDir.empty() ? Platform::DerivedCache::DefaultFolder()
                                                               : std::filesystem::path(options.CacheDir));
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string stamp = ec ? std::string("unknown") : exe.string();
    if (!ec) {
        stamp += ";" + std::to_string(std::filesystem::file_size(exe, ec));
        stamp += ";" + std::to_string(std::filesystem::last_write_time(exe, ec).time_since_epoch().count());
    }
    Platform::DerivedCache::SetProgramStamp(stamp);
}

// The content tools: each edits authored files and exits without starting the game.
int RunTool(const std::vector<std::string>& tool, std::optional<uint64_t> seed) {
    if (seed) Platform::Random::Seed(*seed);
    const std::span<const std::string> args(tool.data() + 1, tool.size() - 1);
    if (tool.front() == RandomizeGroupTool::Name) return RandomizeGroupTool::Run(args, std::cout, std::cerr);
    std::cerr << "crushline: --tool " << tool.front() << ": no such tool (known: " << RandomizeGroupTool::Name << ")\n";
    return 2;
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
    cli.add_option("--data-dir", options.DataDir,
                   "Folder for the saved progress (default $XDG_DATA_HOME/crushline or ~/.local/share/crushline)");
    cli.add_option("--content-dir", options.ContentDir, "Read scenes, templates and settings from this folder");
    cli.add_option("--cache-dir", options.CacheDir,
                   "Folder for what the game makes from its content and keeps between runs (navigation surfaces, "
                   "the content check's pass; default $XDG_CACHE_HOME/crushline or ~/.cache/crushline)");
    cli.add_flag("--no-cache", options.NoCache, "Keep nothing made from the content between runs")
        ->excludes("--cache-dir");
    cli.add_option("--tool", options.Tool,
                   "Run a content tool instead of the game and exit: randomize-group SCENE GROUP (scatter a "
                   "zombie group's children in a scene file; --seed repeats a layout)")
        ->expected(1, 3);
    cli.add_flag("--check-content", options.CheckContent,
                 "Load every content file, report every error found and exit (1 when there is any)");
    cli.add_option("--screenshot", options.Screenshot,
                   "Render offscreen (no display needed) and save a frame as this PNG file");
    cli.add_option("--at-frame", options.AtFrame, "The frame --screenshot saves (1 = the first)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--start-level", options.StartLevel,
                   "Store this zero-based level index as the saved level before the boot")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--network-probe", options.NetworkProbe, "Probe internet access once a second (off by default)");
    cli.add_flag("--cheats", options.Cheats,
                 "Include the debug cheat menu (secondary button or the Cheats button opens it)");
    cli.add_option(
        "--input", options.InputFile,
        "Feed pointer and key events by frame from this JSON Lines file, one event a line: "
        "{\"frame\": 30, \"pointer\": \"down\", \"x\": 270, \"y\": 700} (\"move\", \"up\"; x, y in "
        "pixels of a 540 x 960 screen, origin top-left) or {\"frame\": 40, \"key\": \"Up\", \"down\": true}; "
        "frame 0 is the first frame");
    cli.add_option("--state-out", options.StateOut,
                   "At exit write the run's state to this file as one JSON object: frame, gameTime, level, money, "
                   "vehicle, zombies, cargo, upgrades, pages (a key whose system is not running is left out)");
    cli.add_option("--record", options.RecordFile,
                   "Write the run's seed, frame length, starting save and every pointer and key event to this "
                   "file (the --input format after one header line), so that --replay can play it again");
    auto* replayOption = cli.add_option(
        "--replay", options.ReplayFile,
        "Play a --record file again headless, from its seed and starting save (in memory unless --data-dir "
        "is given), for as many frames as it ran; it ends in the same state");
    cli.add_flag("--autoplay", options.Autoplay,
                 "Let the built-in driver play through the pointer (in the window to watch, or headless with one "
                 "progress line per level and a summary; exit 1 with the reason when it gets stuck)");
    cli.add_option("--levels", options.Levels, "With --autoplay: finish this many levels, then stop (0: no end)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--stuck-after", options.StuckAfter,
                   "With --autoplay: game seconds without a kill, sale, purchase or level change that count as "
                   "stuck (default 300)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--report-every", options.ReportEvery,
                   "With --autoplay: every N levels also print peak memory, live objects and pool sizes")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--until-start-screen", options.UntilStartScreen,
                 "Headless: end the run after the first frame that shows the start screen (boot timing)");
    cli.add_option("--worker-delay", options.WorkerDelayMs,
                   "Debugging: hold back every job of the worker threads (crowd update, scene parse, save write) "
                   "by this many milliseconds, to show that a run does not depend on when they finish")
        ->check(CLI::NonNegativeNumber);
    auto* logOption = cli.add_option("--log-level", options.LogLevel, "debug, info, warning, error or off");
    cli.add_option("--scene", options.Scene,
                   "Play this scene of the build list as every level (\"stress\": 1,000 zombies chasing the "
                   "vehicle); the save stays in memory unless --data-dir is given");
    replayOption->excludes("--autoplay");
    replayOption->excludes("--input")->excludes("--record")->excludes("--seed")->excludes("--start-level");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    // The headless autoplay's progress lines are the output: the game's info lines stay out unless asked for.
    if (options.Autoplay && options.Headless && logOption->count() == 0) options.LogLevel = "warning";
    Platform::Log::SetLevel(Platform::Log::ParseLevel(options.LogLevel));
    Platform::WorkerDelay::Set(options.WorkerDelayMs);
    if (!options.ContentDir.empty()) Platform::ContentRoot::SetDir(options.ContentDir);
    OpenDerivedCache(options);
    if (!options.Tool.empty()) return RunTool(options.Tool, options.Seed);
    if (options.CheckContent) return ReportContentProblems(std::cout, true) == 0 ? 0 : 1;
    // Bad content stops the start with its messages before the save file is opened.
    if (ReportContentProblems(std::cerr, false) > 0) return 2;
    // A bad input script or recording stops the run before its first frame, naming the line.
    std::vector<Platform::InputScriptEvent> events;
    if (!options.InputFile.empty()) {
        Platform::InputScriptParse script = Platform::InputScript::Load(options.InputFile);
        if (!script.Events) {
            std::cerr << "crushline: --input " << script.Error << "\n";
            return 2;
        }
        events = std::move(*script.Events);
    }
    std::optional<Recording> replay;
    if (!options.ReplayFile.empty()) {
        RecordingParse parse = Recording::Load(options.ReplayFile);
        if (!parse.Value) {
            std::cerr << "crushline: --replay " << parse.Error << "\n";
            return 2;
        }
        replay = std::move(parse.Value);
        events = std::move(replay->Events);
        options.Seed = replay->Seed;
        options.FrameSeconds = replay->FrameSeconds;
        options.Frames = replay->Frames;
        options.Cheats = replay->Cheats;
        options.Headless = true;
        options.Screenshot.clear();
    }
    // A recorded run needs a known seed: without --seed one is drawn for it.
    if (!options.Seed && !options.RecordFile.empty()) options.Seed = std::random_device{}();
    const uint64_t seed = options.Seed.value_or(0);
    if (options.Seed) Platform::Random::Seed(*options.Seed);
    RunInput input(std::move(events), !options.RecordFile.empty());
    ExitSignals::Install();
    try {
        // Asked before anything opens (the sound device among them), so the fallback says one line.
        std::string noDisplay;
        const bool display = !options.Screenshot.empty() || options.Headless || Platform::Window::HasDisplay(noDisplay);
        if (!options.Screenshot.empty() || !options.Headless) {
            const int code = display ? RunDrawn(options, input, seed) : NoDisplayExitCode;
            if (code != NoDisplayExitCode) return code;
            Platform::Log::Debug("no display: {}", noDisplay);
            // No display (a server, a container, a session without graphics): the game still plays.
            if (options.Levels == 0) options.Levels = 3;
            std::cout << "crushline: no display to open a window on; playing " << options.Levels
                      << " levels headless by autoplay instead (--headless to choose yourself)" << std::endl;
            options.Headless = true;
            options.Autoplay = true;
            if (logOption->count() == 0) Platform::Log::SetLevel(Platform::Log::ParseLevel("warning"));
            return RunHeadless(options, input, seed, replay);
        }
        return RunHeadless(options, input, seed, replay);
    } catch (const std::exception& e) {
        std::cerr << "crushline: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace Crushline::App
