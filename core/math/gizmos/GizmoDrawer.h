// GizmoDrawer: the drawing state of the debug-drawing helpers (current colour and matrix) and the
// one place where they emit lines into the engine's debug-line buffer. One per engine; the state
// returns to white and identity at the end of every frame.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/math/MathTypes.h"

namespace Core::CustomGizmos {

class GizmoDrawer final : public Platform::EngineService {
public:
    /// The colour new lines are drawn in (white unless set this frame).
    [[nodiscard]] static Platform::Rgba Color();
    static void SetColor(Platform::Rgba color);
    /// The matrix that takes drawing coordinates to world space (identity unless set this frame).
    [[nodiscard]] static Platform::Mat4 Matrix();
    static void SetMatrix(const Platform::Mat4& matrix);

    /// Emits a line between two points of the drawing space in the current colour. Does nothing
    /// while the debug pass is off or without a live engine.
    static void DrawLine(Platform::Vec3 from, Platform::Vec3 to);
    /// True when lines would be drawn; callers may skip building costly shapes otherwise.
    [[nodiscard]] static bool IsDrawing();

    /// Sets the colour for its lifetime and restores the previous one when it ends.
    class ColorScope {
    public:
        explicit ColorScope(Platform::Rgba color);
        ~ColorScope();
        ColorScope(const ColorScope&) = delete;
        ColorScope& operator=(const ColorScope&) = delete;

    private:
        Platform::Rgba _previous;
    };
    /// Sets the matrix for its lifetime and restores the previous one when it ends.
    class MatrixScope {
    public:
        explicit MatrixScope(const Platform::Mat4& matrix);
        ~MatrixScope();
        MatrixScope(const MatrixScope&) = delete;
        MatrixScope& operator=(const MatrixScope&) = delete;

    private:
        Platform::Mat4 _previous;
    };

    void EndFrame() override;

private:
    [[nodiscard]] static GizmoDrawer* Live();
    Platform::Rgba _color = Platform::Rgba::White();
    Platform::Mat4 _matrix{1.f};
};

}  // namespace Core::CustomGizmos
