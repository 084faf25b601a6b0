/*
 * Routes the static calls to the current engine's own buffer; without a current engine, lines are
 * dropped and the pass reads as off, because Instance() goes straight to Engine::Current().
 */
#include "platform/render/DebugLines.h"

#include "platform/loop/Engine.h"

namespace Platform {

DebugLines& DebugLines::Instance() {
    return Engine::Current().GetOrAddService<DebugLines>();
}

void DebugLines::Line(Vec3 a, Vec3 b, Rgba color) {
    if (!Engine::HasCurrent()) return;
    Instance().Add(a, b, color);
}

bool DebugLines::Enabled() {
    return Engine::HasCurrent() && Instance().IsEnabled();
}

void DebugLines::SetEnabled(bool enabled) {
    if (Engine::HasCurrent()) Instance().SetIsEnabled(enabled);
}

}  // namespace Platform
