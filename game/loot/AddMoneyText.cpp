#include "game/loot/AddMoneyText.h"

#include "core/math/Vector2Extensions.h"
#include "game/feedback/GameSounds.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <fmt/format.h>

#include <algorithm>

PLATFORM_REGISTER_TYPE(Crushline::AddMoneyText);

namespace Crushline {

namespace {

void SetMeshAlpha(Platform::TextMesh* mesh, float alpha) {
    if (!mesh) return;
    Platform::Rgba c = mesh->Color();
    c.a = alpha;
    mesh->SetColor(c);
}

}  // namespace

void AddMoneyText::StartEffect(int count) {
    if (!_poolableElement) _poolableElement = GetComponent<Core::PoolableElement>();
    _count = count;
    _counting = true;
    _holdLeft = FadeSeconds + HoldSeconds;
    ShowCount();
    (void)GameSounds::Play(Core::Sfx::MoneyText);

    Platform::Vec3 origin{0.f};
    if (WorldManager* world = WorldManager::Instance())
        if (Player* player = world->Player()) origin = player->GetTransform().Position();
    const Platform::Vec2 offset = Core::Vector2Extensions::RandomPointInsideCircle(Platform::Vec2{0.f}, MaxOffset);
    GetTransform().SetPosition(origin + Platform::Vec3(offset.x, StartHeight, offset.y));

    SetAlpha(0.f);
    FadeTo(1.f, 0.f, Platform::Ease::InSine);
}

bool AddMoneyText::AddToCount(int count) {
    if (!IsCounting()) return false;
    _count += count;
    // A sum that comes during the fade in does not cut the first hold short.
    _holdLeft = std::max(_holdLeft, HoldSeconds);
    ShowCount();
    (void)GameSounds::Play(Core::Sfx::MoneyText);
    return true;
}

void AddMoneyText::OnFrame() {
    if (!_counting) return;
    _holdLeft -= Platform::Time::DeltaTime();
    if (_holdLeft <= 0.f) RiseAway();
}

void AddMoneyText::ShowCount() {
    Platform::TextMesh* text = _text.Get();
    if (!text) return;
    text->SetText(fmt::format("+{0}", _count));
    if (Platform::TextMesh* shadow = _shadow.Get()) shadow->SetText(text->Text());
}

void AddMoneyText::SetAlpha(float alpha) {
    SetMeshAlpha(_text.Get(), alpha);
    SetMeshAlpha(_shadow.Get(), alpha);
}

void AddMoneyText::FadeTo(float alpha, float delay, Platform::Ease ease) {
    Platform::TextMesh* text = _text.Get();
    if (!text) return;
    Platform::Ref<Platform::TextMesh> label(text), under(_shadow);
    (void)Platform::Tweens::To(
        *text, std::function<float()>([label] { return label ? label->Color().a : 0.f; }),
        [label, under](float a) {
            SetMeshAlpha(label.Get(), a);
            SetMeshAlpha(under.Get(), a);
        },
        alpha, FadeSeconds)
        .SetEase(ease)
        .SetDelay(delay);
}

void AddMoneyText::RiseAway() {
    _counting = false;
    Platform::Transform& t = GetTransform();
    Platform::Ref<AddMoneyText> self(this);
    (void)Platform::Tweens::Move(t, t.Position() + Platform::Vec3(0.f, RiseHeight, 0.f), RiseSeconds)
        .SetEase(Platform::Ease::InSine)
        .OnComplete([self] {
            AddMoneyText* me = self.Get();
            if (!me) return;
            if (Core::PoolableElement* element = me->_poolableElement.Get())
                element->Return();
            else
                me->GetObject().SetActive(false);
        });
    FadeTo(0.f, RiseSeconds - FadeSeconds, Platform::Ease::OutSine);
}

}  // namespace Crushline
