/*
 * Drives an engine by hand for a test: the input helpers only queue events, and StepFrames runs
 * the frames that follow, so a test queues its input first and then steps.
 */
#include "tests/support/EngineTest.h"

namespace Testing {

EngineTest::EngineTest() {
    // The fixed seed comes before the engine is built, so random draws made during construction
    // repeat between runs too.
    Platform::Random::Seed(12345);
    _engine = std::make_unique<Platform::Engine>();
}

EngineTest::~EngineTest() {
    _engine.reset();
}

void EngineTest::StepFrames(int count, float frameSeconds) {
    for (int i = 0; i < count; ++i) _engine->RunFrame(frameSeconds);
}

void EngineTest::PointerDown(Platform::Vec2 position) {
    _engine->Input().QueuePointerDown(position);
}
void EngineTest::PointerMove(Platform::Vec2 position) {
    _engine->Input().QueuePointerMove(position);
}
void EngineTest::PointerUp(Platform::Vec2 position) {
    _engine->Input().QueuePointerUp(position);
}

void EngineTest::SecondaryClick() {
    _engine->Input().QueuePointerDown({0, 0}, Platform::PointerButton::Secondary);
    _engine->Input().QueuePointerUp({0, 0}, Platform::PointerButton::Secondary);
}

void EngineTest::KeyPress(const std::string& key) {
    _engine->Input().QueueKeyDown(key);
    _engine->Input().QueueKeyUp(key);
}

}  // namespace Testing
