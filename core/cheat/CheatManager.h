// CheatManager: the runtime debug menu. Game code registers buttons (optionally bound to a key),
// live value displays, titles and spaces by window name and group path through static calls that
// do nothing while no menu exists; BuildCanvas rebuilds every window from all registrations. The
// root window "Cheat Menu" links to every other window. The secondary pointer button opens and
// closes the menu; bound keys run their buttons' actions whether the menu is open or not.
#pragma once

#include "core/cheat/Button.h"
#include "core/cheat/Group.h"
#include "core/cheat/ParamRef.h"
#include "core/cheat/Space.h"
#include "core/cheat/Title.h"
#include "core/cheat/Window.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Core {

class CheatManager : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// A keyboard key by the platform's key name ("F1", "A", "Space").
    using KeyCode = std::string;
    /// The name of the root window, which links to every other window.
    static constexpr const char* RootWindowName = "Cheat Menu";

    /// The live menu, or null when the boot did not create one.
    [[nodiscard]] static CheatManager* Instance();

    /// Registers a button; a key code also runs the action when that key goes down. A second button
    /// with the same window, group path and text, or a second binding of one key, throws.
    static void AddButton(const std::string& window, const std::string& groupPath, const std::string& buttonText,
                          std::function<void()> action, std::optional<KeyCode> keyCode = std::nullopt);
    /// Registers a gap of `space` canvas units.
    static void AddSpace(const std::string& window, const std::string& groupPath, float space);
    /// Registers a heading, preceded by a gap of 3.
    static void AddTitle(const std::string& window, const std::string& groupPath, const std::string& title);
    /// Registers a live value display named `nameParam` showing what `paramRef` returns.
    static void AddParamRef(std::function<std::string()> paramRef, const std::string& window,
                            const std::string& groupPath, const std::string& nameParam);
    /// Destroys and rebuilds every window from all registrations; call after each batch of them.
    /// Throws when a space's size does not read back as a number.
    static void BuildCanvas();

    /// Opens the menu on the root window.
    void Enable();
    /// Closes the menu.
    void Disable();
    /// True while the menu is open.
    [[nodiscard]] bool IsActivatedCheatMenu() const { return _activatedCheatMenu; }

    /// The windows built by the last BuildCanvas, root first.
    [[nodiscard]] std::vector<Cheat::Window*> Windows() const;
    /// The first built window of that name, or null.
    [[nodiscard]] Cheat::Window* FindWindow(const std::string& name) const;
    /// The element paths registered for a window, in registration order (empty for an unknown one).
    [[nodiscard]] std::vector<std::string> ElementPaths(const std::string& window) const;
    /// The template the windows' groups are cloned from.
    [[nodiscard]] Cheat::Group* GroupTemplate() const { return _groupTemplate.Get(); }
    /// The menu's own canvas.
    [[nodiscard]] Platform::Canvas* RootCanvas() const { return _rootCancas.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    std::vector<std::string>& WindowList(const std::string& window);
    void Build();
    void BuildElement(Cheat::Window& window, const std::string& path);
    void ShowOnly(const std::string& windowName);
    void Navigate(const std::string& hide, const std::string& show);
    [[nodiscard]] Platform::Transform& CanvasTransform() const;

    Platform::Ref<Platform::Canvas> _rootCancas;
    std::vector<Platform::Ref<Platform::Button>> _closeButtons;
    Platform::Ref<Cheat::Window> _windowTemplate;
    Platform::Ref<Cheat::Group> _groupTemplate;
    Platform::Ref<Cheat::Button> _buttonTemplate;
    Platform::Ref<Cheat::Space> _spaceTemplate;
    Platform::Ref<Cheat::Title> _titleTemplate;
    Platform::Ref<Cheat::ParamRef> _intRefTemplate;
    bool _activatedCheatMenu = false;
    // Window names in the order of their first registration, the root first.
    std::vector<std::pair<std::string, std::vector<std::string>>> _hieractory{{RootWindowName, {}}};
    std::map<std::string, std::function<void()>> _hieractoryActions;
    std::map<std::string, std::function<std::string()>> _paramRefs;
    std::map<KeyCode, std::string> _keycodeActionsPath;
    std::vector<Platform::Ref<Cheat::Window>> _windows;
};

}  // namespace Core
