/*
 * Starts one floating money label: it writes the text, plays the money cue, places the label near
 * the vehicle and launches two separate animations. The rise decides when the object goes back to
 * its pool, while the fade only changes the alpha of the text and its shadow.
 */
#include "game/loot/AddMoneyText.h"

#include "core/math/Vector2Extensions.h"
#include "game/feedback/GameSounds.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <fmt/format.h>

PLATFORM_REGISTER_TYPE(Crushline::AddMoneyText);

namespace Crushline {

namespace {

void SetAlpha(Platform::TextMesh* mesh, float a) {
    if (!mesh) return;
    Platform::Rgba c = mesh->Color();
    c.a = a;
    mesh->SetColor(c);
}

}  // namespace

void AddMoneyText::StartEffect(int count) {
    if (!_poolableElement) _poolableElement = GetComponent<Core::PoolableElement>();
    Platform::TextMesh* text = _text.Get();
    Platform::TextMesh* shadow = _shadow.Get();
    if (text) text->SetText(fmt::format("+{0}", count));
    if (shadow && text) shadow->SetText(text->Text());
    (void)GameSounds::Play(Core::Sfx::MoneyText);

    Platform::Vec3 origin{0.f};
    if (WorldManager* world = WorldManager::Instance())
        if (Player* player = world->Player()) origin = player->GetTransform().Position();
    // The random point lies in a flat circle, so its y becomes the world's z. With no world or
    // player the label appears around the world origin.
    const Platform::Vec2 offset = Core::Vector2Extensions::RandomPointInsideCircle(Platform::Vec2{0.f}, MaxOffset);
    Platform::Transform& t = GetTransform();
    t.SetPosition(origin + Platform::Vec3(offset.x, StartHeight, offset.y));

    Platform::Ref<AddMoneyText> self(this);
    (void)Platform::Tweens::Move(t, t.Position() + Platform::Vec3(0.f, RiseHeight, 0.f), RiseSeconds)
        .SetEase(Platform::Ease::InSine)
        .OnComplete([self] {
            // The label may be gone when the rise ends, hence the check; one without a pool
            // element is just switched off.
            AddMoneyText* me = self.Get();
            if (!me) return;
            if (Core::PoolableElement* element = me->_poolableElement.Get())
                element->Return();
            else
                me->GetObject().SetActive(false);
        });

    // Without a text the rise and the return to the pool still run; only the fade is left out,
    // since fadeTo dereferences the label.
    if (!text) return;
    SetAlpha(text, 0.f);
    SetAlpha(shadow, 0.f);
    Platform::Ref<Platform::TextMesh> label(text), under(shadow);
    // The setter holds only the two texts, so that it fits in the function's own room.
    auto fadeTo = [label, under](float alpha, float seconds) {
        return Platform::Tweens::To(
            *label.Get(), std::function<float()>([label] { return label ? label->Color().a : 0.f; }),
            [label, under](float a) {
                SetAlpha(label.Get(), a);
                SetAlpha(under.Get(), a);
            },
            alpha, seconds);
    };
    // The steps take 0.15 + 0.4 + 0.15 = 0.7 seconds, equal to RiseSeconds; a longer fade would
    // still be running when the label goes back to its pool.
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    sequence.Append(fadeTo(1.f, 0.15f).SetEase(Platform::Ease::InSine));
    sequence.AppendInterval(0.4f);
    sequence.Append(fadeTo(0.f, 0.15f).SetEase(Platform::Ease::OutSine));
    sequence.SetTarget(*text);
}

}  // namespace Crushline
