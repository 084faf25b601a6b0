// TabGroup: switches between tab windows. A tap on a tab's button shows its window; a window shown
// lights its tab's fader and hides every other tab's window, so exactly one window is shown once a
// tab has been selected. Init runs once (its owner may call it before the group's first frame).
#pragma once

#include "game/screens/TabGroupData.h"
#include "platform/object/Component.h"

#include <vector>

namespace Crushline {

class TabGroup : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_tabGroupDatas", &TabGroup::_tabGroupDatas);
    }

    /// Wires every tab's button, window and fader; a second call does nothing. Throws naming the
    /// first tab whose window, button or fader is missing.
    void Init();
    /// Selects tab index exactly as a tap on its button would. Throws std::out_of_range for an index
    /// outside the tabs.
    void Select(int index);

    [[nodiscard]] const std::vector<TabGroupData>& Tabs() const { return _tabGroupDatas; }
    [[nodiscard]] bool IsInited() const { return _isInited; }

    void OnStart() override { Init(); }

private:
    std::vector<TabGroupData> _tabGroupDatas;
    bool _isInited = false;
};

}  // namespace Crushline
