/*
 * Turns registrations into windows in two stages. The static Add calls only record: an ordered
 * list of element paths per window, plus maps from full path to action or value source and from
 * key to full path. Build then destroys the old windows and clones new ones from the templates,
 * while BuildElement picks the widget by the path's ending and finds its action or source by the
 * full path. A registration therefore shows up only after the next BuildCanvas, though a key
 * binding works without one.
 */
#include "core/cheat/CheatManager.h"

#include "core/runtime/boot/SingleInstance.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"

#include <charconv>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::CheatManager);

namespace Core {

namespace {
using Instance_ = SingleInstance<CheatManager>;

// A space's size as it is written into its element path, and read back from it when built.
std::string SpaceText(float space) {
    // The number must survive the trip through the path: 2.5 gives a path ending in 2.5.space,
    // from which ReadNumber gets 2.5 back.
    return fmt::format("{}", space);
}

std::optional<float> ReadNumber(const std::string& text) {
    float value = 0.f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Leftover characters are refused as well as text that does not parse, so 3px is no number
    // rather than 3.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Resolves a reference the menu cannot work without; the field text ends up in the exception, so
// it should tell the reader which reference to set.
template <class T>
T& Require(const Platform::Ref<T>& ref, const char* field) {
    T* value = ref.Get();
    if (!value) throw std::runtime_error(std::string("CheatManager: no ") + field + " is set");
    return *value;
}
}  // namespace

void CheatManager::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    // Only the canvas, the close buttons and the templates are reflected; registrations, key
    // bindings and built windows are not.
    b.Field("_rootCancas", &CheatManager::_rootCancas)
        .Field("_closeButtons", &CheatManager::_closeButtons)
        .Field("_windowTemplate", &CheatManager::_windowTemplate)
        .Field("_groupTemplate", &CheatManager::_groupTemplate)
        .Field("_buttonTemplate", &CheatManager::_buttonTemplate)
        .Field("_spaceTemplate", &CheatManager::_spaceTemplate)
        .Field("_titleTemplate", &CheatManager::_titleTemplate)
        .Field("_intRefTemplate", &CheatManager::_intRefTemplate);
}

CheatManager* CheatManager::Instance() {
    return Instance_::Get();
}

// The result of the claim is not used here; OnStart compares Instance() with this object instead.
void CheatManager::OnCreate() {
    (void)Instance_::Claim(*this, true);
}

void CheatManager::OnDestroy() {
    Instance_::Release(*this);
}

void CheatManager::OnStart() {
    // An object that is not the live instance stops here, before it hides the canvas or subscribes
    // to the close buttons.
    if (Instance() != this) return;
    Disable();
    for (const Platform::Ref<Platform::Button>& ref : _closeButtons)
        if (Platform::Button* button = ref.Get()) button->OnClick.Subscribe(this, &CheatManager::Disable);
}

void CheatManager::OnFrame() {
    const Platform::InputState& input = Platform::Engine::Current().Input();
    if (input.SecondaryWentDown()) {
        if (_activatedCheatMenu)
            Disable();
        else
            Enable();
    }
    if (input.KeysWentDown().empty()) return;
    // Copied first: an action may register more buttons (and bindings) while this runs.
    const std::map<KeyCode, std::string> bindings = _keycodeActionsPath;
    for (const auto& [key, fullPath] : bindings) {
        if (!input.KeyWentDown(key)) continue;
        // Looked up in the live map, where adding entries leaves the existing ones in place, so an
        // action stays valid while it registers further buttons.
        auto it = _hieractoryActions.find(fullPath);
        if (it != _hieractoryActions.end() && it->second) it->second();
    }
}

// ---- registration ----

std::vector<std::string>& CheatManager::WindowList(const std::string& window) {
    for (auto& [name, paths] : _hieractory)
        if (name == window) return paths;
    // The returned reference holds only until another window is added, because growing the outer
    // vector can move the lists.
    return _hieractory.emplace_back(window, std::vector<std::string>{}).second;
}

void CheatManager::AddButton(const std::string& window, const std::string& groupPath, const std::string& buttonText,
                             std::function<void()> action, std::optional<KeyCode> keyCode) {
    CheatManager* m = Instance();
    if (!m) return;
    std::vector<std::string>& list = m->WindowList(window);
    // Window Game, group Player/Health and text Heal give the element path
    // Player/Health/Heal.button and the full path Game/Player/Health/Heal.button. The window's
    // list holds the first, the maps use the second.
    const std::string elementPath = groupPath + "/" + buttonText + ".button";
    const std::string fullPath = window + "/" + elementPath;
    // Both maps are checked before either changes, so a refused button leaves no trace.
    if (m->_hieractoryActions.contains(fullPath))
        throw std::invalid_argument("CheatManager: a button " + fullPath + " is already registered");
    if (keyCode && m->_keycodeActionsPath.contains(*keyCode))
        throw std::invalid_argument("CheatManager: key " + *keyCode + " is already bound to " +
                                    m->_keycodeActionsPath.at(*keyCode) + ", so it cannot be bound to " + fullPath);
    m->_hieractoryActions.emplace(fullPath, std::move(action));
    if (keyCode) m->_keycodeActionsPath.emplace(*keyCode, fullPath);
    list.push_back(elementPath);
}

void CheatManager::AddSpace(const std::string& window, const std::string& groupPath, float space) {
    CheatManager* m = Instance();
    if (!m) return;
    // Equal sizes in one group give equal paths; nothing refuses them, and each entry is built as
    // a gap of its own.
    m->WindowList(window).push_back(groupPath + "/" + SpaceText(space) + ".space");
}

void CheatManager::AddTitle(const std::string& window, const std::string& groupPath, const std::string& title) {
    CheatManager* m = Instance();
    if (!m) return;
    // The gap is recorded before the heading because elements are built in list order.
    AddSpace(window, groupPath, 3);
    m->WindowList(window).push_back(groupPath + "/" + title + ".title");
}

void CheatManager::AddParamRef(std::function<std::string()> paramRef, const std::string& window,
                               const std::string& groupPath, const std::string& nameParam) {
    CheatManager* m = Instance();
    if (!m) return;
    std::vector<std::string>& list = m->WindowList(window);
    const std::string elementPath = groupPath + "/" + nameParam + ".int_ref";
    const std::string fullPath = window + "/" + elementPath;
    // The .int_ref ending is part of the key, so a value may share its name and group with a
    // button and clashes only with another value.
    if (m->_paramRefs.contains(fullPath))
        throw std::invalid_argument("CheatManager: a value " + fullPath + " is already registered");
    m->_paramRefs.emplace(fullPath, std::move(paramRef));
    list.push_back(elementPath);
}

// ---- building ----

void CheatManager::BuildCanvas() {
    if (CheatManager* m = Instance()) m->Build();
}

Platform::Transform& CheatManager::CanvasTransform() const {
    return Require(_rootCancas, "root canvas (_rootCancas)").GetTransform();
}

void CheatManager::Build() {
    // The templates that Build itself clones, and the canvas, are resolved before anything is
    // destroyed, so if one is missing the exception leaves the old windows standing. The title,
    // value and group templates are checked only when an element needs them.
    Cheat::Window& windowTemplate = Require(_windowTemplate, "window template (_windowTemplate)");
    Cheat::Space& spaceTemplate = Require(_spaceTemplate, "space template (_spaceTemplate)");
    Cheat::Button& buttonTemplate = Require(_buttonTemplate, "button template (_buttonTemplate)");
    Platform::Transform& canvas = CanvasTransform();

    // The window in view stays in view across a rebuild; the others are hidden.
    std::string shown = RootWindowName;
    // The title has to be read before the windows are destroyed. Disable hides only the canvas and
    // leaves the windows' own active flags alone, so the choice also survives a rebuild while the
    // menu is closed.
    for (const Platform::Ref<Cheat::Window>& ref : _windows)
        if (Cheat::Window* w = ref.Get(); w && w->GetObject().ActiveSelf()) {
            shown = w->Title();
            break;
        }
    for (const Platform::Ref<Cheat::Window>& ref : _windows)
        if (Cheat::Window* w = ref.Get()) Platform::Destroy(w->GetObject());
    _windows.clear();

    // The root is the first entry of _hieractory and so becomes the first of _windows, which
    // Enable relies on.
    for (const auto& [name, paths] : _hieractory) {
        Cheat::Window& window = Platform::Clone(windowTemplate, &canvas);
        window.GetTransform().SetAsLastSibling();
        _windows.emplace_back(&window);
        // Set before the elements are built, because BuildElement joins window.Title() and the
        // path into the key for the action and value maps.
        window.SetTitle(name);
        for (const std::string& path : paths) BuildElement(window, path);
        // This gap of 5 separates the registered elements from the navigation buttons added below
        // it.
        Cheat::Space& end = Platform::Clone(spaceTemplate, &canvas);
        end.SetSpace(5);
        window.Add(end.GetTransform());
        if (name == RootWindowName) {
            for (const auto& [other, unused] : _hieractory) {
                if (other == RootWindowName) continue;
                Cheat::Button& link = Platform::Clone(buttonTemplate, &canvas);
                window.Add(link.GetTransform());
                // The name is captured by value and the manager through a Ref that is checked on
                // each click, so the link depends neither on the loop's variables nor on the
                // manager still being there.
                link.Init(other + ">>", [self = Platform::Ref<CheatManager>(this), other] {
                    if (CheatManager* m = self.Get()) m->Navigate(RootWindowName, other);
                });
            }
        } else {
            Cheat::Button& back = Platform::Clone(buttonTemplate, &canvas);
            window.Add(back.GetTransform());
            back.Init(std::string("<<") + RootWindowName, [self = Platform::Ref<CheatManager>(this), name] {
                if (CheatManager* m = self.Get()) m->Navigate(name, RootWindowName);
            });
        }
    }
    // Falls back to the root when no rebuilt window bears the remembered title.
    ShowOnly(FindWindow(shown) ? shown : RootWindowName);
}

void CheatManager::BuildElement(Cheat::Window& window, const std::string& path) {
    // The last slash and the last dot bound the name. A name may thus hold dots (Speed 1.5.button
    // is the button Speed 1.5), but a slash inside it pushes the part before it into the group
    // path. A path with no dot after its last slash is skipped.
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = path.substr(nameStart, dot - nameStart);
    const std::string kind = path.substr(dot + 1);
    const std::string fullPath = window.Title() + "/" + path;
    Platform::Transform& canvas = CanvasTransform();

    Platform::Transform* element = nullptr;
    if (kind == "button") {
        std::string suffix;
        // Bindings are stored by key, so the button's key is found by a scan. At most one matches,
        // since AddButton refuses a second button with the same full path. Heal bound to F1 is
        // labelled Heal (F1).
        for (const auto& [key, bound] : _keycodeActionsPath)
            if (bound == fullPath) suffix = " (" + key + ")";
        auto action = _hieractoryActions.find(fullPath);
        Cheat::Button& button = Platform::Clone(Require(_buttonTemplate, "button template (_buttonTemplate)"), &canvas);
        button.Init(name + suffix, action == _hieractoryActions.end() ? std::function<void()>() : action->second);
        element = &button.GetTransform();
    } else if (kind == "space") {
        std::optional<float> size = ReadNumber(name);
        if (!size)
            throw std::runtime_error("CheatManager: the space size '" + name + "' of " + fullPath + " is not a number");
        Cheat::Space& space = Platform::Clone(Require(_spaceTemplate, "space template (_spaceTemplate)"), &canvas);
        space.SetSpace(*size);
        element = &space.GetTransform();
    } else if (kind == "title") {
        Cheat::Title& title = Platform::Clone(Require(_titleTemplate, "title template (_titleTemplate)"), &canvas);
        title.SetTitle(name);
        element = &title.GetTransform();
    } else if (kind == "int_ref") {
        auto source = _paramRefs.find(fullPath);
        Cheat::ParamRef& value =
            Platform::Clone(Require(_intRefTemplate, "value display template (_intRefTemplate)"), &canvas);
        value.Init(name, source == _paramRefs.end() ? std::function<std::string()>() : source->second);
        element = &value.GetTransform();
    } else {
        // An unknown ending is passed over without an error, so a new kind of element needs a
        // branch above as well as its Add method.
        return;
    }
    // An empty group path gives a path such as /Heal.button, whose slash is at 0, and the element
    // goes straight into the window. Otherwise AddToGroup receives the whole element path, name
    // and ending included, not just the group part.
    if (slash == 0 || slash == std::string::npos)
        window.Add(*element);
    else
        window.AddToGroup(path, *element, Require(_groupTemplate, "group template (_groupTemplate)"));
}

// ---- showing ----

std::vector<Cheat::Window*> CheatManager::Windows() const {
    std::vector<Cheat::Window*> out;
    for (const Platform::Ref<Cheat::Window>& ref : _windows)
        if (Cheat::Window* w = ref.Get()) out.push_back(w);
    return out;
}

Cheat::Window* CheatManager::FindWindow(const std::string& name) const {
    for (const Platform::Ref<Cheat::Window>& ref : _windows)
        if (Cheat::Window* w = ref.Get(); w && w->Title() == name) return w;
    return nullptr;
}

std::vector<std::string> CheatManager::ElementPaths(const std::string& window) const {
    // Hands out a copy, so the caller's list does not change with later registrations.
    for (const auto& [name, paths] : _hieractory)
        if (name == window) return paths;
    return {};
}

void CheatManager::ShowOnly(const std::string& windowName) {
    // An unknown name gives null, which equals none of the live windows, so all of them are
    // hidden.
    Cheat::Window* shown = FindWindow(windowName);
    for (Cheat::Window* w : Windows()) w->GetObject().SetActive(w == shown);
}

void CheatManager::Navigate(const std::string& hide, const std::string& show) {
    // The two steps are independent: a missing window on either side is skipped and the other is
    // still switched.
    if (Cheat::Window* from = FindWindow(hide)) from->GetObject().SetActive(false);
    if (Cheat::Window* to = FindWindow(show)) to->GetObject().SetActive(true);
}

void CheatManager::Enable() {
    Require(_rootCancas, "root canvas (_rootCancas)").GetObject().SetActive(true);
    std::vector<Cheat::Window*> windows = Windows();
    // Index 0 is the root, so opening starts there whichever window was in view at closing. Before
    // the first build the list is empty and only the canvas is switched on.
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->GetObject().SetActive(i == 0);
    _activatedCheatMenu = true;
}

void CheatManager::Disable() {
    // Throws when no canvas is set, before the flag changes, so the flag keeps its old value on
    // failure.
    Require(_rootCancas, "root canvas (_rootCancas)").GetObject().SetActive(false);
    _activatedCheatMenu = false;
}

}  // namespace Core
