/*
 * Turns pointer down and up edges into handler calls. SampleInput raycasts through the UI service,
 * climbs from the hit element to the nearest object with a fitting handler, and calls the handlers
 * there. The down edge stores the press and click targets, which the up edge reads and then
 * clears. They are held as references because handlers may destroy objects between the two edges.
 */
#include "platform/ui/EventSystem.h"

#include "platform/loop/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiService.h"

#include <array>
#include <vector>

namespace Platform {

namespace {

// The object nearest above (or at) `from` with an active component implementing I.
template <class I>
SceneObject* FindUp(SceneObject& from) {
    // The climb starts at the hit object itself, so a label inside a button leads to the button.
    // The handler interfaces don't derive from Component, hence the dynamic_cast.
    for (Transform* t = &from.GetTransform(); t; t = t->Parent()) {
        SceneObject& o = t->GetObject();
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (c.IsAlive() && c.IsActiveAndEnabled() && dynamic_cast<I*>(&c)) return &o;
        }
    }
    return nullptr;
}

// Calls every active handler I on the object; a handler that throws is logged and the rest still run.
template <class I, class F>
void CallAll(SceneObject& o, const char* what, F&& call) {
    // The handlers are taken first (a handler may change the object's components); an object has a
    // few, so they go into a small array on the stack, and into a list only past its end.
    constexpr size_t Inline = 8;
    std::array<Ref<Component>, Inline> first;
    std::vector<Ref<Component>> more;
    size_t count = 0;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (!c.IsAlive() || !c.IsActiveAndEnabled() || !dynamic_cast<I*>(&c)) continue;
        if (count < Inline)
            first[count] = Ref<Component>(c);
        else
            more.emplace_back(c);
        ++count;
    }
    for (size_t k = 0; k < count; ++k) {
        Component* c = (k < Inline ? first[k] : more[k - Inline]).Get();
        // Checked again because an earlier handler in this loop may have destroyed or disabled
        // this one.
        if (!c || !c->IsActiveAndEnabled()) continue;
        try {
            call(*dynamic_cast<I*>(c));
        } catch (const std::exception& e) {
            Engine::ReportCallbackError(c->Path(), what, &e);
        } catch (...) {
            Engine::ReportCallbackError(c->Path(), what, nullptr);
        }
    }
}

}  // namespace

EventSystem& EventSystem::Instance() {
    return Engine::Current().GetOrAddService<EventSystem>();
}

bool EventSystem::IsPointerOverUi() const {
    auto* ui = Engine::Current().FindService<UiService>();
    // Without a UI service nothing can be hit, so the answer is false.
    return ui && ui->Raycast(Engine::Current().Input().PointerPosition()) != nullptr;
}

void EventSystem::SampleInput() {
    Engine& engine = Engine::Current();
    auto* ui = engine.FindService<UiService>();
    const InputState& in = engine.Input();
    if (!ui || (!in.PointerWentDown() && !in.PointerWentUp())) return;
    const Vec2 position = in.PointerPosition();

    if (in.PointerWentDown()) {
        Graphic* hit = ui->Raycast(position);
        _lastDownHit = hit ? &hit->GetObject() : nullptr;
        // Targets left from an earlier touch are dropped first, so a press on empty space leaves
        // both null.
        _press = nullptr;
        _clickTarget = nullptr;
        if (hit) {
            SceneObject* down = FindUp<IPointerDownHandler>(hit->GetObject());
            SceneObject* up = FindUp<IPointerUpHandler>(hit->GetObject());
            _clickTarget = FindUp<IPointerClickHandler>(hit->GetObject());
            // The up handler's object wins, since this is the object notified on release. With
            // only a down handler, that object is still recorded as pressed, and the release finds
            // no up handler to call on it.
            _press = up ? up : down;
            if (down) {
                PointerEventData data{position, Ref<SceneObject>(&hit->GetObject()), _press};
                CallAll<IPointerDownHandler>(*down, "OnPointerDown",
                                             [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
            }
        }
    }

    // Not an else: a quick tap can go down and up within one frame, and then both halves run, down
    // first.
    if (in.PointerWentUp()) {
        Graphic* hit = ui->Raycast(position);
        PointerEventData data{position, hit ? Ref<SceneObject>(&hit->GetObject()) : Ref<SceneObject>(), _press};
        if (SceneObject* press = _press.Get())
            CallAll<IPointerUpHandler>(*press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        SceneObject* target = _clickTarget.Get();
        // Compares the click handlers' objects, not the elements hit, so pressing a button's icon
        // and releasing on its label still clicks. Releasing on another button or on nothing
        // doesn't.
        if (target && hit && FindUp<IPointerClickHandler>(hit->GetObject()) == target)
            CallAll<IPointerClickHandler>(*target, "OnPointerClick",
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        _press = nullptr;
        _clickTarget = nullptr;
    }
}

}  // namespace Platform
