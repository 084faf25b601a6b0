// GameStart: what every run of the game does before its first frame, for the executable and for
// the benchmarks that run the real game in their own process.
#pragma once

#include <string>

namespace Crushline::App {

/// Puts the physics world's authored settings in force (gravity, collision matrix, solver passes)
/// when the content has them; a bad file is reported and the defaults stay.
void ApplyPhysicsSettings();

/// Every level of the run's level order plays the named scene of the build list (case ignored),
/// one that stands outside the level tree such as "stress". Throws naming the scene when the build
/// list has none of that name.
void PlaceSceneInLevelOrder(const std::string& name);

/// The boot of a run in the live engine: the physics settings, `scene` in the level order when
/// given, then the boot scene (build index 0) asked for, to open at the start of the first frame.
void StartGame(const std::string& scene = {});

/// True while the start screen is shown and nothing covers it (the black screen has gone).
[[nodiscard]] bool StartScreenShown();

}  // namespace Crushline::App
