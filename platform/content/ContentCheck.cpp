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

struct RegisteredCheck {
    std::string Name;
    ContentCheck::Check Check;
};

std::vector<RegisteredCheck>& Registered() {
    static std::vector<RegisteredCheck> checks;
    return checks;
}

struct Collector {
    ContentCheck::Context& Context;
    ContentCheck::Result& Result;

    template <class F>
    void Try(F&& f) {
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

void ContentCheck::Context::Problem(std::string file, std::string pointer, std::string message) {
    ContentProblem problem{std::move(file), std::move(pointer), std::move(message)};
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
    Context context(result, nullptr);
    Collector c{context, result};
    std::set<std::string> scenesChecked;

    c.Try([&] { build = BuildList::Read(); });
    context = Context(result, build ? &*build : nullptr);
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
    Engine::Current().RunFrame(0.f);
    return result;
}

}  // namespace Platform
