// EngineService: an engine-wide system (physics, scene loading, input devices, rendering, audio,
// tweens, saving) that the frame calls at fixed points. Each service picks its points by overriding.
#pragma once

namespace Platform {

class EngineService {
public:
    virtual ~EngineService() = default;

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
    /// Step 8: draw.
    virtual void Render() {}
    /// Step 10, after deferred destructions: flush what the frame changed (saves, event files).
    virtual void EndFrame() {}
    /// Before the engine goes away (objects still exist).
    virtual void Shutdown() {}
};

}  // namespace Platform
