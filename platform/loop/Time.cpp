/*
 * Forwards to the Clock of the current engine, which C() looks up anew on each call, so no time
 * value is kept here. The Detail functions give the routine waits their frame stamp and the start
 * of their wake-up times.
 */
#include "platform/loop/Time.h"

#include "platform/loop/Engine.h"

#include <algorithm>

namespace Platform {
namespace {
Clock& C() {
    return Engine::Current().GetClock();
}
}  // namespace

float Time::DeltaTime() {
    return C().DeltaTime;
}
float Time::UnscaledDeltaTime() {
    return C().UnscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return C().FixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // The floor keeps the step length above zero: 0 is stored as 0.0001.
    C().FixedDeltaTime = std::max(seconds, 0.0001f);
}
float Time::TimeScale() {
    return C().TimeScale;
}
void Time::SetTimeScale(float scale) {
    C().TimeScale = std::max(scale, 0.f);
}
double Time::GameTime() {
    return C().GameTime;
}
double Time::RealTime() {
    return C().RealTime;
}
int64_t Time::FrameCount() {
    return C().FrameCount;
}
int Time::TargetFrameRate() {
    return C().TargetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    C().TargetFrameRate = fps;
}
bool Time::InPhysicsStep() {
    return C().InPhysicsStep;
}

namespace Detail {
int64_t CurrentFrame() {
    // Between frames the count already includes the finished frame: after the first frame it is 1,
    // and a wait begun then is stamped 0.
    return C().InFrame ? C().FrameCount : C().FrameCount - 1;
}
double CurrentGameTime() {
    return C().GameTime;
}
double CurrentRealTime() {
    return C().RealTime;
}
}  // namespace Detail

}  // namespace Platform
