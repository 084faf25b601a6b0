/*
 * Turns the "objects" array of a parsed scene into scene objects in bounded steps, then resolves
 * references and hands the roots to the engine to be brought alive. The constructor records
 * top-level faults in the reader instead of throwing, so that Resolve can report them together
 * with those found while reading the objects. Until _finished is set the builder owns the roots,
 * and destroying it destroys them.
 */
#include "platform/content/SceneBuilder.h"

#include "platform/content/ContentReader.h"
#include "platform/loop/Engine.h"

#include <fmt/format.h>

namespace Platform {

namespace {
// Static storage lets Objects return a reference on its fallback paths.
const nlohmann::json& EmptyArray() {
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}

const nlohmann::json& Objects(const ContentDocument& doc) {
    const nlohmann::json& root = doc.Get().Root;
    if (!root.is_object()) return EmptyArray();
    auto it = root.find("objects");
    return it != root.end() && it->is_array() ? *it : EmptyArray();
}
}  // namespace

SceneBuilder::SceneBuilder(Scene& scene, ContentDocument document, std::optional<std::string> expectedName)
    : _scene(&scene), _document(std::move(document)), _reader(std::make_unique<ContentReader>(_document.Path())) {
    const nlohmann::json& root = _document.Get().Root;
    if (!root.is_object()) {
        _reader->Problem(
            "", fmt::format("expected a scene (a JSON object with \"objects\"), found {}", ContentJson::KindOf(root)));
        // _total stays 0, so Step has nothing to make and Resolve goes straight to reporting this
        // problem.
        return;
    }
    auto objects = root.find("objects");
    if (objects == root.end())
        _reader->Problem("", "missing \"objects\" of the scene");
    else if (!objects->is_array())
        _reader->Problem("/objects",
                         fmt::format("expected an array of object entries, found {}", ContentJson::KindOf(*objects)));
    if (auto name = root.find("name"); name != root.end()) {
        if (!name->is_string())
            _reader->Problem("/name", fmt::format("expected a string, found {}", ContentJson::KindOf(*name)));
        else if (expectedName && *expectedName != name->get_ref<const std::string&>())
            _reader->Problem("/name", fmt::format("the scene is named '{}' here but '{}' in build.json",
                                                  name->get<std::string>(), *expectedName));
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "name" && it.key() != "objects")
            _reader->Problem(ContentJson::Member("", it.key()),
                             fmt::format("unknown key '{}' in a scene (expected name, objects)", it.key()));
    _total = Objects(_document).size();
}

SceneBuilder::~SceneBuilder() {
    if (_finished || !Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    for (SceneObject* root : _reader->Roots())
        if (root->IsAlive()) engine.Destroy(*root);
}

// The budget is tested between root entries, so an entry is never split: with a budget of 256 and
// entries of 200 objects each, two are made, 400 objects. A budget of 0 still makes one entry.
bool SceneBuilder::Step(size_t objectBudget) {
    const nlohmann::json& objects = Objects(_document);
    size_t start = _reader->ObjectsMade();
    while (_next < _total && (_reader->ObjectsMade() - start < objectBudget || objectBudget == 0)) {
        _reader->ReadObject(objects[_next], ContentJson::Element("/objects", _next), *_scene, nullptr);
        ++_next;
        if (objectBudget == 0) break;
    }
    return _next >= _total;
}

void SceneBuilder::Resolve() {
    if (_resolved || _finished) return;
    while (!Step(SIZE_MAX)) {
    }
    _reader->ResolveRefs();
    if (_reader->HasProblems()) {
        Engine& engine = Engine::Current();
        for (SceneObject* root : _reader->Roots())
            if (root->IsAlive()) engine.Destroy(*root);
        // Set before the throw so that the destructor does not go through these roots again and a
        // later Activate does nothing.
        _finished = true;
        _reader->ThrowIfProblems();
    }
    _resolved = true;
}

void SceneBuilder::Activate() {
    if (_finished) return;
    Resolve();
    // From here the objects belong to the scene, and the destructor leaves them alone even if the
    // call below throws.
    _finished = true;
    Engine::Current().FinishConstruction(_reader->Roots());
}

float SceneBuilder::Progress() const {
    return _total == 0 ? 1.f : static_cast<float>(_next) / static_cast<float>(_total);
}

size_t SceneBuilder::ObjectsMade() const {
    return _reader->ObjectsMade();
}

}  // namespace Platform
