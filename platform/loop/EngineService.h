// EngineService: an engine-wide system (physics, scene loading, input devices, rendering, audio,
// tweens, saving) that the frame calls at fixed points. Each service picks its points by overriding,
// and declares its phase: at every point, services run by phase, then in the order they were added.
#pragma once

namespace Platform {

/// Where a service runs among the others at each frame point (lower first).
enum class ServicePhase : int {
    Input = 0,
    Scenes = 100,
    Simulation = 200,  // the physics world
    Navigation = 300,  // agents steer on the poses the simulation left
    Animation = 400,
    Interface = 500,
    Audio = 600,
    Rendering = 700,
    Storage = 800,
};

class EngineService {
public:
    virtual ~EngineService() = default;

    /// The service's phase; read once, when the service is added.
    [[nodiscard]] virtual ServicePhase Phase() const { return ServicePhase::Simulation; }

    /// Step 1: sample input devices.
    virtual void SampleInput() {}
    /// Step 2: advance scene loads and unloads.
    virtual void AdvanceSceneWork() {}
    /// Step 4, in every fixed step after the components' OnPhysicsStep: step the simulation.
    virtual void StepPhysics(float stepSeconds) {}
    /// Step 4, after StepPhysics: deliver contacts and trigger events.
    virtual void AfterPhysicsStep() {}
    /// Step 6: advance tweens and delayed calls (game and real seconds of this frame).
    virtual void AdvanceAnimations(float gameDelta, float realDelta) {}
    /// Step 8, after every component's OnAfterFrame: hand in what the frame shows (the UI's quads).
    virtual void PrepareDraw() {}
    /// Step 8, after PrepareDraw: draw.
    virtual void Render() {}
    /// Step 10, after deferred destructions: flush what the frame changed (saves, event files).
    virtual void EndFrame() {}
    /// Before the engine goes away (objects still exist).
    virtual void Shutdown() {}
};

}  // namespace Platform
