// ContentCheck: loads every content file (build.json and the scenes it lists, every scene and
// template, every asset of settings/, resources/, materials/ and anim/, and every mesh, image and
// sound they refer to) the way the game would, without running any component hook, and gathers every problem found
// rather than only the first. Higher layers add checks of their own (a level order that ends, pools with sane counts)
// by registering them; those run after every file has loaded, in the same engine.
#pragma once

#include "platform/cache/Hasher.h"
#include "platform/content/Asset.h"
#include "platform/content/ContentError.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class BuildList;
class Scene;

class ContentCheck {
public:
    struct Result {
        std::vector<ContentProblem> Problems;
        /// How many files were loaded.
        int FilesChecked = 0;
        /// True when the check did not run because the same content passed it before (RunUnlessPassed).
        bool Remembered = false;
        [[nodiscard]] bool Ok() const { return Problems.empty(); }
    };

    /// A scene file that loaded without problems, kept built (objects made, references resolved,
    /// no hook run) while the registered checks run.
    struct CheckedScene {
        /// Content path of the scene file.
        std::string Path;
        /// Its build index, or -1 for a scene file the build does not list.
        int BuildIndex = -1;
        const Platform::Scene* Scene = nullptr;
    };

    /// What a registered check works with: the build list, the scenes built and a place to report
    /// problems. The engine the check runs in is live, so a check loads what else it needs through
    /// the asset and template stores.
    class Context {
    public:
        Context(Result& result, const BuildList* build, const std::vector<CheckedScene>* scenes = nullptr)
            : _result(&result), _build(build), _scenes(scenes) {}
        /// The scenes of the build, or null when build.json could not be read (that is reported already).
        [[nodiscard]] const BuildList* Build() const { return _build; }
        /// Every scene file that loaded without problems (build order first, then the others by path).
        /// Their objects are dormant: find components with GetComponentsInChildren<T>(true) on each root.
        [[nodiscard]] const std::vector<CheckedScene>& Scenes() const;
        /// Reports a fault of one content file; `pointer` is a JSON pointer into it ("" for the whole file).
        void Problem(std::string file, std::string pointer, std::string message);
        /// Reports every problem of a content error (a problem already reported is not repeated).
        void Add(const ContentError& error);
        /// Every asset of a content folder ("resources/Core") that loads, sorted by path; files that
        /// fail to load are skipped (their problems are reported already).
        [[nodiscard]] std::vector<Asset*> LoadAssets(std::string_view folder);
        /// The assets of the folder that are instances of T, in the same order.
        template <class T>
        [[nodiscard]] std::vector<T*> AssetsOf(std::string_view folder) {
            std::vector<T*> out;
            for (Asset* a : LoadAssets(folder))
                if (T* t = dynamic_cast<T*>(a)) out.push_back(t);
            return out;
        }

    private:
        Result* _result;
        const BuildList* _build;
        const std::vector<CheckedScene>* _scenes;
    };

    /// A check of content that only a higher layer understands. It reports through the context and
    /// may throw: a ContentError adds its problems, any other exception is reported under the
    /// check's name. A check must stay quiet when the content it checks is absent (test folders).
    using Check = void (*)(Context& context);

    /// Adds a check that every later Run calls, in registration order. Process-wide; returns true so
    /// that a source file registers with one line (see PLATFORM_REGISTER_CONTENT_CHECK).
    static bool Register(std::string name, Check check);
    /// The names of the registered checks, in order.
    [[nodiscard]] static std::vector<std::string> RegisteredChecks();

    /// Checks the content folder in use. Needs a live engine: templates and assets it loads stay in
    /// that engine's stores, so use a throwaway engine when the check must leave nothing behind.
    [[nodiscard]] static Result Run();

    /// What a check's verdict rests on besides the program (which DerivedCache's stamp tells
    /// apart): the path and bytes of every file in the content folder and the registered checks.
    [[nodiscard]] static Hash128 ContentKey();
    /// As Run, except that content which passed before is not checked again: with the derived-data
    /// cache set, a pass is kept under ContentKey, and while every content file stays the same byte
    /// for byte the result is a pass with Remembered set. Content with problems is checked every time.
    [[nodiscard]] static Result RunUnlessPassed();
};

}  // namespace Platform

/// Registers a content check (a function `void F(Platform::ContentCheck::Context&)`) at start-up:
/// `PLATFORM_REGISTER_CONTENT_CHECK(CheckPools);` in the source file that defines it.
#define PLATFORM_REGISTER_CONTENT_CHECK(Function)                                                        \
    [[maybe_unused]] static const bool PLATFORM_CONTENT_CHECK_CONCAT(_platformContentCheck_, __LINE__) = \
        ::Platform::ContentCheck::Register(#Function, &Function)
#define PLATFORM_CONTENT_CHECK_CONCAT_INNER(a, b) a##b
#define PLATFORM_CONTENT_CHECK_CONCAT(a, b) PLATFORM_CONTENT_CHECK_CONCAT_INNER(a, b)
