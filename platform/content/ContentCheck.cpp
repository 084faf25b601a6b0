#include "platform/content/ContentCheck.h"

#include "platform/content/AssetStore.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentDocument.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneBuilder.h"
#include "platform/content/TemplateStore.h"
#include "platform/loop/Engine.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Platform {
namespace {

struct Collector {
    ContentCheck::Result& Result;
    std::set<std::string> Seen;

    void Add(const ContentError& e) {
        for (const ContentProblem& p : e.Problems())
            if (Seen.insert(p.ToString()).second) Result.Problems.push_back(p);
    }
    template <class F>
    void Try(F&& f) {
        ++Result.FilesChecked;
        try {
            f();
        } catch (const ContentError& e) {
            Add(e);
        } catch (const std::exception& e) {
            Add(ContentError("(content)", "", e.what()));
        }
    }
};

// Builds a scene's objects and resolves its references, but never brings them to life.
void CheckScene(const std::string& path, int buildIndex, std::optional<std::string> name) {
    Engine& engine = Engine::Current();
    Scene& scratch = engine.CreateScene(name.value_or(path), buildIndex);
    scratch.SetLoaded(false);
    struct Remove {
        Engine& E;
        Scene& S;
        ~Remove() { E.RemoveScene(S); }
    } remove{engine, scratch};
    SceneBuilder builder(scratch, ContentDocument::Read(path), std::move(name));
    builder.Resolve();
}

}  // namespace

ContentCheck::Result ContentCheck::Run() {
    Result result;
    Collector c{result, {}};
    std::set<std::string> scenesChecked;

    std::optional<BuildList> build;
    c.Try([&] { build = BuildList::Read(); });
    if (build) {
        for (int i = 0; i < build->Count(); ++i) {
            const BuildList::Entry& e = *build->Find(i);
            scenesChecked.insert(e.Path);
            c.Try([&] { CheckScene(e.Path, i, e.Name); });
        }
    }
    for (const std::string& path : ContentRoot::ListFiles("scenes"))
        if (!scenesChecked.count(path)) c.Try([&] { CheckScene(path, -1, std::nullopt); });
    for (const std::string& path : ContentRoot::ListFiles("templates"))
        c.Try([&] { (void)TemplateStore::Instance().Get(path); });
    for (const char* folder : {"settings", "resources"})
        for (const std::string& path : ContentRoot::ListFiles(folder))
            c.Try([&] { (void)AssetStore::Instance().Load(path); });
    // Scratch scenes and failed objects go at the end of a frame.
    Engine::Current().RunFrame(0.f);
    return result;
}

}  // namespace Platform
