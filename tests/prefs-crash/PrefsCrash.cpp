// Crash test of the preference store. A child process runs the engine and writes a new, internally
// consistent state into the store every frame; the end of each frame hands it to the store's writer
// thread. The driver kills the child with SIGKILL at random moments, many times, and checks after
// each kill that prefs.json parses and holds one complete state, no older than the newest state the
// child reported as in the file and no newer than the state of the frame after the last one it
// reported as handed over. A last round ends the child with SIGTERM and checks that the normal exit
// path saved the very last state.
//   crushline-prefs-crash run [--kills N] [--seed S]     the test (exit code 0 when every check held)
//   crushline-prefs-crash child DIR                       the writer (started by run)
#include "app/ExitSignals.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsFormat.h"
#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Platform;

// The state of frame n. The padding makes the file some tens of kilobytes, so that kills also land
// while it is being written.
void WriteState(PrefsStore& store, int n) {
    store.SetInt("Frame", n);
    store.SetInt("Money", n * 7);
    store.SetFloat("Volume", static_cast<float>(n % 1024) / 8.f);
    store.SetString("Name", "frame-" + std::to_string(n));
    store.SetString("Padding", std::string(24000 + n % 977, static_cast<char>('a' + n % 26)));
}

// Whether the values are exactly the state of one frame; returns that frame.
std::optional<int> StateFrame(const PrefsValues& values) {
    PrefsStore probe;
    auto frame = values.find("Frame");
    if (frame == values.end() || !std::holds_alternative<int32_t>(frame->second)) return std::nullopt;
    const int n = std::get<int32_t>(frame->second);
    WriteState(probe, n);
    if (probe.Values() != values) return std::nullopt;
    return n;
}

// Writes a new state from every frame, as game code would.
class StateWriter : public Component {
public:
    int Frame = 0;
    void OnFrame() override { WriteState(Prefs::Store(), ++Frame); }
};

void Report(const char* what, int n) {
    char line[64];
    int len = std::snprintf(line, sizeof(line), "%s %d\n", what, n);
    if (::write(STDOUT_FILENO, line, static_cast<size_t>(len)) < 0) std::_Exit(5);
}

int RunChild(const std::filesystem::path& folder) {
    Crushline::App::ExitSignals::Install();
    Engine engine;
    Prefs::Open(folder);
    if (!Prefs::Store().SetAsidePath().empty()) return 3;  // the file a kill left behind was unreadable
    if (!Prefs::Store().Values().empty() && !StateFrame(Prefs::Store().Values())) return 4;  // torn state
    StateWriter& writer = SceneObject::Create("writer").AddComponent<StateWriter>();
    writer.Frame = Prefs::GetInt("Frame");
    // The frame of each state handed to the file, until the file is known to hold it.
    std::deque<std::pair<uint64_t, int>> inFlight;
    int durable = -1;
    while (!Crushline::App::ExitSignals::Requested()) {
        engine.RunFrame(1.f / 60.f);  // the end of the frame handed the new state to the writer
        inFlight.emplace_back(Prefs::Store().HandedStates(), writer.Frame);
        Report("handed", writer.Frame);
        const uint64_t inFile = Prefs::Store().DurableState();
        while (!inFlight.empty() && inFlight.front().first <= inFile) {
            durable = inFlight.front().second;
            inFlight.pop_front();
        }
        if (durable >= 0) Report("saved", durable);
    }
    // Changed between frames, so only the exit path can save it.
    WriteState(Prefs::Store(), ++writer.Frame);
    Report("final", writer.Frame);
    return Prefs::Save() ? 0 : 6;
}

struct Child {
    pid_t Pid = -1;
    int Out = -1;
    std::string Buffer;
    int LastSaved = -1;
    int LastHanded = -1;
    int Final = -1;
};

Child Spawn(const std::filesystem::path& folder) {
    int fds[2];
    if (::pipe(fds) != 0) std::exit(10);
    Child c;
    c.Pid = ::fork();
    if (c.Pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/proc/self/exe", "crushline-prefs-crash", "child", folder.c_str(), static_cast<char*>(nullptr));
        std::_Exit(11);
    }
    ::close(fds[1]);
    c.Out = fds[0];
    ::fcntl(c.Out, F_SETFL, O_NONBLOCK);
    return c;
}

// Reads what the child reported, waiting at most `ms` for output.
void Pump(Child& c, int ms) {
    pollfd p{c.Out, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(c.Out, buffer, sizeof(buffer));
        if (n <= 0) break;
        c.Buffer.append(buffer, static_cast<size_t>(n));
    }
    size_t end;
    while ((end = c.Buffer.find('\n')) != std::string::npos) {
        std::string line = c.Buffer.substr(0, end);
        c.Buffer.erase(0, end + 1);
        if (line.rfind("saved ", 0) == 0) c.LastSaved = std::atoi(line.c_str() + 6);
        if (line.rfind("handed ", 0) == 0) c.LastHanded = std::atoi(line.c_str() + 7);
        if (line.rfind("final ", 0) == 0) c.Final = std::atoi(line.c_str() + 6);
    }
}

int Wait(Child& c) {
    int status = 0;
    ::waitpid(c.Pid, &status, 0);
    for (int i = 0; i < 3; ++i) Pump(c, 0);
    ::close(c.Out);
    return status;
}

// The frame whose complete state the file holds, or a reason why it holds none.
std::optional<int> FileFrame(const std::filesystem::path& folder, std::string& why) {
    std::string text;
    FileStatus read = AtomicFile::Read(folder / "prefs.json", text, PrefsStore::MaxFileBytes);
    if (!read.Ok()) {
        why = read.Result == FileStatus::Kind::Missing ? "prefs.json is missing" : read.Error;
        return std::nullopt;
    }
    PrefsParseResult parsed = PrefsFormat::Parse(text);
    if (!parsed.Values) {
        why = "prefs.json does not parse: " + parsed.Error;
        return std::nullopt;
    }
    std::optional<int> frame = StateFrame(*parsed.Values);
    if (!frame) why = "prefs.json holds a mix of states";
    return frame;
}

// Whether a save was cut short: its temporary file is still there (the next open removes it).
bool HasTempFile(const std::filesystem::path& folder) {
    const std::string prefix = AtomicFile::TempPrefix(folder / "prefs.json");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

int RunDriver(int kills, uint64_t seed) {
    char pattern[] = "/tmp/crushline-prefs-crash-XXXXXX";
    if (!::mkdtemp(pattern)) return 10;
    const std::filesystem::path folder = pattern;
    std::mt19937_64 random(seed);
    std::printf("prefs crash test: %d kills, seed %llu, folder %s\n", kills, static_cast<unsigned long long>(seed),
                folder.c_str());
    int survived = 0;
    int previous = -1;  // the frame the file held after the last round
    int unreported = 0;
    int duringWrite = 0;
    int failures = 0;
    for (int round = 1; round <= kills; ++round) {
        Child c = Spawn(folder);
        // Let it start and usually finish a frame (a loaded machine may take long), then kill it
        // within the next few frames.
        for (int waited = 0; c.LastSaved < 0 && waited < 30000; waited += 5) Pump(c, 5);
        const int killAfterUs = static_cast<int>(random() % 30000);
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterUs);
        while (std::chrono::steady_clock::now() < until) Pump(c, 0);
        ::kill(c.Pid, SIGKILL);
        int status = Wait(c);
        if (HasTempFile(folder)) ++duringWrite;  // the kill interrupted a save
        std::string why;
        std::optional<int> frame = FileFrame(folder, why);
        bool ok = true;
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            why = "the child ended before the kill (status " + std::to_string(status) + ")";
            ok = false;
        } else if (!frame) {
            ok = false;
        } else {
            // No older than the last frame known to be in the file; no newer than the frame after the
            // last one reported as handed over (it may have been handed and written before its report).
            const int known = std::max(c.LastSaved, previous);
            const int newest = std::max(c.LastHanded, previous) + 1;
            if (*frame < known || *frame > newest) {
                why = "prefs.json holds frame " + std::to_string(*frame) + " but frame " + std::to_string(known) +
                      " was known to be saved and frame " + std::to_string(newest - 1) + " was the last handed over";
                ok = false;
            }
            if (*frame > known) ++unreported;  // written before the child could report it
        }
        if (frame) previous = *frame;
        if (ok) {
            ++survived;
        } else {
            ++failures;
            std::printf("round %d: FAILED: %s\n", round, why.c_str());
        }
        if (round % 50 == 0) std::printf("  %d kills, %d survived\n", round, survived);
    }
    // The normal exit: SIGTERM between frames saves the state the child set after its last frame.
    Child c = Spawn(folder);
    for (int waited = 0; c.LastSaved < 5 && waited < 5000; waited += 5) Pump(c, 5);
    ::kill(c.Pid, SIGTERM);
    int status = Wait(c);
    std::string why;
    std::optional<int> frame = FileFrame(folder, why);
    bool termOk = WIFEXITED(status) && WEXITSTATUS(status) == 0 && frame && c.Final > 0 && *frame == c.Final;
    std::printf("SIGTERM: exit status %d, final state %d, file holds %s\n", status, c.Final,
                frame ? std::to_string(*frame).c_str() : why.c_str());
    if (!termOk) ++failures;
    std::printf("RESULT prefs_crash_kills %d\nRESULT prefs_crash_kills_survived %d\n", kills, survived);
    std::printf("RESULT prefs_crash_kills_during_a_save %d\nRESULT prefs_crash_saved_but_unreported %d\n", duringWrite,
                unreported);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "child") == 0) return RunChild(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) {
        int kills = 200;
        uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (int i = 2; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--kills") == 0) kills = std::atoi(argv[i + 1]);
            if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
        }
        return RunDriver(kills, seed);
    }
    std::fprintf(stderr, "usage: crushline-prefs-crash run [--kills N] [--seed S] | child DIR\n");
    return 2;
}
