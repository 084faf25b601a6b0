/*
 * Loads the content folder into the current engine and gathers every fault into one Result. Run
 * reads the build list first, then builds scenes, loads templates and assets, calls the registered
 * checks while the built scenes still exist, and finally tears the scenes down. Collector turns
 * exceptions into recorded problems so that one bad file does not stop the rest. RunUnlessPassed
 * wraps Run with a cached pass, stored under a hash of the content and of the check names.
 */
#include "platform/content/ContentCheck.h"

#include "platform/cache/DerivedCache.h"
#include "platform/content/AssetStore.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentDocument.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneBuilder.h"
#include "platform/content/TemplateStore.h"
#include "platform/loop/Engine.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <set>

namespace Platform {
namespace {

struct RegisteredCheck {
    std::string Name;
    ContentCheck::Check Check;
};

// A function-local static is made on first use, so checks can register from static initialisers of
// other source files whatever order those run in.
std::vector<RegisteredCheck>& Registered() {
    static std::vector<RegisteredCheck> checks;
    return checks;
}

struct Collector {
    // Held by reference: Run assigns a new Context after reading the build list, and Try must
    // report through that one.
    ContentCheck::Context& Context;
    ContentCheck::Result& Result;

    template <class F>
    void Try(F&& f) {
        // Counted before the attempt, so a file that fails counts too. A build of 2 scenes, 1
        // unlisted scene, 3 templates and 4 assets gives 1 + 2 + 1 + 3 + 4 = 11.
        ++Result.FilesChecked;
        try {
            f();
        } catch (const ContentError& e) {
            Context.Add(e);
        } catch (const std::exception& e) {
            Context.Problem("(content)", "", e.what());
        }
    }
};

// The scenes built by a check, kept dormant until the registered checks have seen them.
struct BuiltScenes {
    std::vector<std::unique_ptr<SceneBuilder>> Builders;
    std::vector<Scene*> Scenes;
    std::vector<ContentCheck::CheckedScene> Checked;

    // Builds a scene's objects and resolves its references, but never brings them to life.
    void Build(const std::string& path, int buildIndex, std::optional<std::string> name) {
        Engine& engine = Engine::Current();
        Scene& scratch = engine.CreateScene(name.value_or(path), buildIndex);
        scratch.SetLoaded(false);
        // Recorded before anything below can throw, so Clear also removes the scene of a file that
        // failed. Checked is filled last and therefore lists only scenes that were read and
        // resolved.
        Scenes.push_back(&scratch);
        auto builder = std::make_unique<SceneBuilder>(scratch, ContentDocument::Read(path), std::move(name));
        builder->Resolve();
        Builders.push_back(std::move(builder));
        Checked.push_back({path, buildIndex, &scratch});
    }
    // Unfinished builders destroy their objects; then the scratch scenes go.
    void Clear() {
        // Run calls this and the destructor calls it again; the second call finds empty lists and
        // does nothing.
        Checked.clear();
        Builders.clear();
        if (Engine::HasCurrent())
            for (Scene* scene : Scenes) Engine::Current().RemoveScene(*scene);
        Scenes.clear();
    }
    ~BuiltScenes() { Clear(); }
};

}  // namespace

const std::vector<ContentCheck::CheckedScene>& ContentCheck::Context::Scenes() const {
    static const std::vector<CheckedScene> none;
    return _scenes ? *_scenes : none;
}

void ContentCheck::Context::Problem(std::string file, std::string pointer, std::string message) {
    ContentProblem problem{std::move(file), std::move(pointer), std::move(message)};
    // A broken asset can surface once for each scene that refers to it and again when its folder
    // is loaded; equal problems are kept once.
    for (const ContentProblem& p : _result->Problems)
        if (p == problem) return;
    _result->Problems.push_back(std::move(problem));
}

void ContentCheck::Context::Add(const ContentError& error) {
    for (const ContentProblem& p : error.Problems()) Problem(p.File, p.Pointer, p.Message);
}

std::vector<Asset*> ContentCheck::Context::LoadAssets(std::string_view folder) {
    std::vector<Asset*> out;
    for (const std::string& path : ContentRoot::ListFiles(folder)) {
        try {
            out.push_back(&AssetStore::Instance().Load(path));
        } catch (const ContentError& e) {
            Add(e);
        }
    }
    return out;
}

bool ContentCheck::Register(std::string name, Check check) {
    Registered().push_back({std::move(name), check});
    return true;
}

std::vector<std::string> ContentCheck::RegisteredChecks() {
    std::vector<std::string> names;
    for (const RegisteredCheck& r : Registered()) names.push_back(r.Name);
    return names;
}

ContentCheck::Result ContentCheck::Run() {
    Result result;
    std::optional<BuildList> build;
    BuiltScenes built;
    Context context(result, nullptr);
    Collector c{context, result};
    std::set<std::string> scenesChecked;

    c.Try([&] { build = BuildList::Read(); });
    // From here on the checks can see the build list and the scenes. Context keeps a pointer to
    // built.Checked, so scenes added below show up in it.
    context = Context(result, build ? &*build : nullptr, &built.Checked);
    if (build) {
        for (int i = 0; i < build->Count(); ++i) {
            const BuildList::Entry& e = *build->Find(i);
            scenesChecked.insert(e.Path);
            c.Try([&] { built.Build(e.Path, i, e.Name); });
        }
    }
    // Scenes outside the build are checked too, with index -1 and no name. The set keeps a listed
    // scene from being built a second time.
    for (const std::string& path : ContentRoot::ListFiles("scenes"))
        if (!scenesChecked.count(path)) c.Try([&] { built.Build(path, -1, std::nullopt); });
    for (const std::string& path : ContentRoot::ListFiles("templates"))
        c.Try([&] { (void)TemplateStore::Instance().Get(path); });
    for (const char* folder : {"settings", "resources", "materials", "anim"})
        for (const std::string& path : ContentRoot::ListFiles(folder))
            c.Try([&] { (void)AssetStore::Instance().Load(path); });
    for (const RegisteredCheck& r : Registered()) {
        try {
            r.Check(context);
        } catch (const ContentError& e) {
            context.Add(e);
        } catch (const std::exception& e) {
            context.Problem("(content)", "", r.Name + ": " + e.what());
        }
    }
    // Scratch scenes and failed objects go at the end of a frame.
    built.Clear();
    Engine::Current().RunFrame(0.f);
    return result;
}

Hash128 ContentCheck::ContentKey() {
    Hasher h;
    h.Add("ContentCheck");
    for (const RegisteredCheck& r : Registered()) h.AddValue(r.Name.size()).Add(r.Name);
    std::vector<char> buffer(1 << 16);
    for (const std::string& path : ContentRoot::ListFiles("", "")) {
        // The size goes in before the path so that neighbouring strings cannot run together: "ab"
        // then "c" differs from "a" then "bc".
        h.AddValue(path.size()).Add(path);
        std::ifstream in(ContentRoot::Resolve(path), std::ios::binary);
        uint64_t length = 0;
        while (in) {
            in.read(buffer.data(), std::streamsize(buffer.size()));
            // The last read usually comes up short and sets the fail state, yet gcount still tells
            // how many bytes arrived, so the tail is hashed before the loop ends.
            const auto got = static_cast<size_t>(in.gcount());
            h.Add(std::as_bytes(std::span(buffer.data(), got)));
            length += got;
        }
        // The length ends each file, so that bytes cannot move from one file to the next unseen.
        h.AddValue(length);
    }
    return h.Finish();
}

ContentCheck::Result ContentCheck::RunUnlessPassed() {
    if (!DerivedCache::Folder()) return Run();
    const Hash128 key = ContentKey();
    // Only the presence of an entry matters here. A remembered result has no problems, and its
    // FilesChecked stays 0.
    if (DerivedCache::Read("contentpass", key)) {
        Result remembered;
        remembered.Remembered = true;
        return remembered;
    }
    Result result = Run();
    // Only a pass is stored, so content with problems runs in full again next time. The stored
    // bytes are the file count as text.
    if (result.Ok()) {
        const std::string files = std::to_string(result.FilesChecked);
        (void)DerivedCache::Write("contentpass", key, std::as_bytes(std::span(files.data(), files.size())));
    }
    return result;
}

}  // namespace Platform
