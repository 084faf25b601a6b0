/*
 * Implements the tween handle, which holds only an id and looks its record up on each call.
 * Setters write straight into the record that TweenService advances, and return the handle for
 * chaining. When the lookup fails, setters do nothing and getters give false or zero.
 */
#include "platform/tween/Tween.h"

#include "platform/loop/Engine.h"
#include "platform/tween/TweenService.h"

namespace Platform {

namespace {
// Uses FindService so that touching an old handle never creates the service. Id 0 is the empty
// handle; real ids start at 1.
TweenService::Record* Live(uint64_t id) {
    if (id == 0 || !Engine::HasCurrent()) return nullptr;
    auto* service = Engine::Current().FindService<TweenService>();
    return service ? service->Find(id) : nullptr;
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = Live(_id)) r->Easing = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Once begun, the delay is part of how Goto turns position into pass time, so changing it
    // would make the tween jump.
    if (auto* r = Live(_id); r && !r->Begun) r->Delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Nest has already sized the parent's timeline from a nested tween's total length, so its
    // loops stay fixed. Otherwise -5 becomes -1 (endless) and 0 becomes 1.
    if (auto* r = Live(_id); r && !r->Parent) {
        r->Loops = loops < 0 ? -1 : std::max(1, loops);
        r->Loop = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    // Only top-level records pick a clock; nested ones are positioned by their sequence.
    if (auto* r = Live(_id); r && !r->Parent) r->RealTime = realTime;
    return *this;
}

Tween& Tween::SetTarget(const TweenTarget& target) {
    if (auto* r = Live(_id)) {
        // The key serves Kill by target, while the handle lets Goto stop the tween once the object
        // no longer resolves.
        r->TargetKey = target.Key;
        r->Life = target.Life;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // One callback is kept per event, so a second call replaces the first.
    if (auto* r = Live(_id)) r->OnComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (auto* r = Live(_id)) r->OnStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* r = Live(_id)) r->OnUpdate = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    if (auto* r = Live(_id)) r->Paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (auto* r = Live(_id)) r->Paused = false;
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* r = Live(_id)) TweenService::Instance().Kill(*r, complete);
}

bool Tween::IsActive() const {
    return Live(_id) != nullptr;
}

bool Tween::IsPlaying() const {
    auto* r = Live(_id);
    // A tween still waiting out its delay counts as playing.
    return r && !r->Paused;
}

float Tween::Duration() const {
    auto* r = Live(_id);
    return r ? r->Duration : 0.f;
}

float Tween::Elapsed() const {
    auto* r = Live(_id);
    return r ? static_cast<float>(r->Position) : 0.f;
}

int Tween::CompletedLoops() const {
    auto* r = Live(_id);
    return r ? r->CompletedLoops : 0;
}

}  // namespace Platform
