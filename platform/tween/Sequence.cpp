/*
 * Builds a sequence's timeline by turning each call into a start time for TweenService::Nest or
 * NestCallback. Two marks on the record steer this: Duration is the current end, and
 * LastAppendStart is where Join places its tween. Append A (1 s), Append B (2 s), Join C puts A at
 * 0 and both B and C at 1.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/TweenService.h"

#include <stdexcept>

namespace Platform {

namespace {
// Unlike the setters of Tween, which ignore a dead handle, building with one throws; `what` names
// the calling method in the message.
TweenService::Record& Need(uint64_t id, const char* what) {
    TweenService::Record* r = TweenService::Instance().Find(id);
    if (!r) throw std::logic_error(std::string("Sequence::") + what + ": the tween or sequence is not active");
    return *r;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    auto& s = Need(_id, "Append");
    TweenService::Instance().Nest(s, Need(tween.Id(), "Append"), s.Duration);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    auto& s = Need(_id, "Join");
    TweenService::Instance().Nest(s, Need(tween.Id(), "Join"), s.LastAppendStart);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    auto& s = Need(_id, "Insert");
    // Nest moves LastAppendStart to the inserted tween; putting it back keeps a later Join aligned
    // with the last appended or joined one.
    float last = s.LastAppendStart;
    TweenService::Instance().Nest(s, Need(tween.Id(), "Insert"), atSeconds);
    s.LastAppendStart = last;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto& s = Need(_id, "AppendInterval");
    if (s.Begun) throw std::logic_error("Sequence::AppendInterval: the sequence has begun");
    // Only the end moves: after a 1 s tween and a 0.5 s wait, Append starts at 1.5 but Join still
    // starts at 0.
    s.Duration += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto& s = Need(_id, "AppendCallback");
    TweenService::NestCallback(s, std::move(callback), s.Duration);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenService::NestCallback(Need(_id, "InsertCallback"), std::move(callback), atSeconds);
    return *this;
}

}  // namespace Platform
