/*
 * Keeps the current drawing colour and matrix in a service of the running engine and sends lines
 * through them. The static calls reach that service through Live, which adds it on first use.
 * Without an engine the getters return white and identity, the same values EndFrame sets, and the
 * setters do nothing.
 */
#include "core/math/gizmos/GizmoDrawer.h"

#include "platform/loop/Engine.h"
#include "platform/render/DebugLines.h"

namespace Core::CustomGizmos {

using namespace Platform;

GizmoDrawer* GizmoDrawer::Live() {
    // The test comes first because Engine::Current is used only when an engine exists.
    if (!Engine::HasCurrent()) return nullptr;
    return &Engine::Current().GetOrAddService<GizmoDrawer>();
}

Rgba GizmoDrawer::Color() {
    GizmoDrawer* d = Live();
    return d ? d->_color : Rgba::White();
}

void GizmoDrawer::SetColor(Rgba color) {
    if (GizmoDrawer* d = Live()) d->_color = color;
}

Mat4 GizmoDrawer::Matrix() {
    GizmoDrawer* d = Live();
    return d ? d->_matrix : Mat4(1.f);
}

void GizmoDrawer::SetMatrix(const Mat4& matrix) {
    if (GizmoDrawer* d = Live()) d->_matrix = matrix;
}

bool GizmoDrawer::IsDrawing() {
    return DebugLines::Enabled();
}

void GizmoDrawer::DrawLine(Vec3 from, Vec3 to) {
    if (!DebugLines::Enabled()) return;
    GizmoDrawer* d = Live();
    // The matrix is applied at the call, so a later SetMatrix leaves lines already emitted where
    // they are.
    DebugLines::Line(TransformPoint(d->_matrix, from), TransformPoint(d->_matrix, to), d->_color);
}

void GizmoDrawer::EndFrame() {
    _color = Rgba::White();
    _matrix = Mat4(1.f);
}

// The old colour is read before the body replaces it, so nested scopes unwind to the outer colour
// in reverse order.
GizmoDrawer::ColorScope::ColorScope(Rgba color) : _previous(GizmoDrawer::Color()) {
    GizmoDrawer::SetColor(color);
}
GizmoDrawer::ColorScope::~ColorScope() {
    GizmoDrawer::SetColor(_previous);
}

GizmoDrawer::MatrixScope::MatrixScope(const Mat4& matrix) : _previous(GizmoDrawer::Matrix()) {
    GizmoDrawer::SetMatrix(matrix);
}
GizmoDrawer::MatrixScope::~MatrixScope() {
    GizmoDrawer::SetMatrix(_previous);
}

}  // namespace Core::CustomGizmos
