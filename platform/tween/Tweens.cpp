/*
 * The factories here take a record from the tween service, give it a track or a completion
 * callback, and return a handle built from the record's id. The service then drives the record:
 * the track captures its start value when the tween begins and writes a value for each progress it
 * is given. Factories go through Instance, which adds the service on first use; the kill and count
 * functions only look it up, so without an engine or service they do nothing or return zero.
 */
#include "platform/tween/Tweens.h"

#include "platform/loop/Engine.h"
#include "platform/tween/TweenService.h"

#include <cmath>

namespace Platform::Tweens {

namespace {

// A tween of `target` whose record's slot holds a track of type Track made from `args`.
template <class Track, class... Args>
Tween Make(const TweenTarget& target, float seconds, Args&&... args) {
    // The record is filled in before the next animation step can advance it. Only its id leaves
    // this function, because finished records are reused for later tweens.
    auto& r = TweenService::Instance().Create(seconds, false);
    r.Track.Emplace<Track>(std::forward<Args>(args)...);
    r.TargetKey = target.Key;
    r.Life = target.Life;
    return Tween(r.Id);
}

template <class T>
Tween MakeValue(const TweenTarget& target, std::function<T()> get, std::function<void(T)> set, T end, float seconds) {
    return Make<ValueTrack<T>>(target, seconds, std::move(get), std::move(set), end);
}

// Euler angles: the end is taken relative to the start, each axis the short way round.
class EulerTrack final : public TweenTrack {
public:
    EulerTrack(Transform& t, Vec3 end, bool local) : _t(t), _end(end), _local(local) {}
    void Capture() override {
        _start = _local ? _t.LocalEulerAngles() : _t.EulerAngles();
        // Spans are fixed once, at capture: from 350 to 10 degrees the span is +20, not -340. An
        // end a full turn away therefore gives no rotation.
        _span = {DeltaAngle(_start.x, _end.x), DeltaAngle(_start.y, _end.y), DeltaAngle(_start.z, _end.z)};
    }
    void Apply(float e, int passes) override {
        Vec3 v = _start + _span * (static_cast<float>(passes) + e);
        if (_local)
            _t.SetLocalEulerAngles(v);
        else
            _t.SetEulerAngles(v);
    }

private:
    // A plain reference does not keep the transform alive; the Life handle that Make stores from
    // the same transform stops the tween once its object is destroyed.
    Transform& _t;
    Vec3 _end;
    bool _local;
    Vec3 _start{0.f};
    Vec3 _span{0.f};
};

// Hops: the position moves along the straight line while each hop adds a parabola of height `power`.
class JumpTrack final : public TweenTrack {
public:
    JumpTrack(Transform& t, Vec3 end, float power, int jumps, bool local)
        : _t(t), _end(end), _power(power), _jumps(std::max(1, jumps)), _local(local) {}
    void Capture() override { _start = _local ? _t.LocalPosition() : _t.Position(); }
    void Apply(float e, int passes) override {
        Vec3 span = _end - _start;
        Vec3 p = _start + span * (static_cast<float>(passes) + e);
        // The fraction of `hop` is the progress within one hop, and 4f(1-f) peaks at 1 halfway.
        // With two jumps, e = 0.25 gives hop 0.5 and full height, while e = 0.5 gives hop 1 and
        // touches the line.
        float hop = e * static_cast<float>(_jumps);
        float f = hop - std::floor(hop);
        // An overshooting ease would otherwise start an extra hop: with one jump, e = 1.1 leaves f
        // = 0.1.
        if (e >= 1.f || e <= 0.f) f = 0.f;
        p.y += _power * 4.f * f * (1.f - f);
        if (_local)
            _t.SetLocalPosition(p);
        else
            _t.SetPosition(p);
    }

private:
    Transform& _t;
    Vec3 _end;
    float _power;
    int _jumps;
    bool _local;
    Vec3 _start{0.f};
};

}  // namespace

Tween Float(float from, float to, float seconds, std::function<void(float)> onValue) {
    // With no getter, Capture leaves `from` as the start. The empty target ties the tween to no
    // object's life, so whatever `onValue` refers to must outlive it.
    return Make<ValueTrack<float>>(TweenTarget{}, seconds, from, std::move(onValue), to);
}

Tween To(const TweenTarget& target, std::function<float()> get, std::function<void(float)> set, float end,
         float seconds) {
    return MakeValue<float>(target, std::move(get), std::move(set), end, seconds);
}
Tween To(const TweenTarget& target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float seconds) {
    return MakeValue<Vec2>(target, std::move(get), std::move(set), end, seconds);
}
Tween To(const TweenTarget& target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float seconds) {
    return MakeValue<Vec3>(target, std::move(get), std::move(set), end, seconds);
}
Tween To(const TweenTarget& target, std::function<Rgba()> get, std::function<void(Rgba)> set, Rgba end, float seconds) {
    return MakeValue<Rgba>(target, std::move(get), std::move(set), end, seconds);
}

Tween Move(Transform& t, Vec3 end, float seconds) {
    // Naming the getter's type selects the Vec3 overload of To. The transform also converts to the
    // target, which bounds the captured references.
    return To(
        t, std::function<Vec3()>([&t] { return t.Position(); }), [&t](Vec3 v) { t.SetPosition(v); }, end, seconds);
}

Tween MoveLocal(Transform& t, Vec3 end, float seconds) {
    return To(
        t, std::function<Vec3()>([&t] { return t.LocalPosition(); }), [&t](Vec3 v) { t.SetLocalPosition(v); }, end,
        seconds);
}

Tween Rotate(Transform& t, Vec3 endDegrees, float seconds) {
    return Make<EulerTrack>(t, seconds, t, endDegrees, false);
}

Tween RotateLocal(Transform& t, Vec3 endDegrees, float seconds) {
    return Make<EulerTrack>(t, seconds, t, endDegrees, true);
}

Tween Scale(Transform& t, Vec3 end, float seconds) {
    return To(
        t, std::function<Vec3()>([&t] { return t.LocalScale(); }), [&t](Vec3 v) { t.SetLocalScale(v); }, end, seconds);
}

Tween Scale(Transform& t, float end, float seconds) {
    return Scale(t, Vec3(end), seconds);
}

Tween Jump(Transform& t, Vec3 end, float power, int jumps, float seconds) {
    // Linear progress gives every hop the same time; another ease would stretch some and squeeze
    // others.
    return Make<JumpTrack>(t, seconds, t, end, power, jumps, false).SetEase(Ease::Linear);
}

Tween JumpLocal(Transform& t, Vec3 end, float power, int jumps, float seconds) {
    return Make<JumpTrack>(t, seconds, t, end, power, jumps, true).SetEase(Ease::Linear);
}

Sequence NewSequence() {
    auto& r = TweenService::Instance().Create(0.f, true);
    r.Easing = Ease::Linear;
    return Sequence(r.Id);
}

Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    auto& r = TweenService::Instance().Create(0.f, false);
    // The whole wait is the delay, with zero duration, so the timeline is exactly `seconds` long;
    // negative waits become zero. No target is set, so destroying an object used by the callback
    // does not cancel the call.
    r.Delay = std::max(0.f, seconds);
    r.RealTime = realTime;
    r.OnComplete = std::move(callback);
    return Tween(r.Id);
}

int Kill(const TweenTarget& target, bool complete) {
    if (!Engine::HasCurrent()) return 0;
    auto* s = Engine::Current().FindService<TweenService>();
    return s ? s->Kill(target.Key, complete) : 0;
}

int KillWithin(const SceneObject& root) {
    if (!Engine::HasCurrent()) return 0;
    auto* s = Engine::Current().FindService<TweenService>();
    // Matching goes by the Life handle, not the key, so tweens without one, such as delayed calls,
    // are left running.
    return s ? s->KillWithin(root) : 0;
}

void KillAll() {
    if (!Engine::HasCurrent()) return;
    if (auto* s = Engine::Current().FindService<TweenService>()) s->KillAll();
}

size_t ActiveCount() {
    if (!Engine::HasCurrent()) return 0;
    auto* s = Engine::Current().FindService<TweenService>();
    return s ? s->ActiveCount() : 0;
}

}  // namespace Platform::Tweens
