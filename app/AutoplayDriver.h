// AutoplayDriver: plays the game as a person would, only through the pointer a finger gives (tap
// to start, hold and drag the joystick, tap popup buttons), deciding each frame from what the game
// shows: the zombies near the vehicle, the cargo counter, the money against the next price, the map
// house's lock and the popups on screen. It hunts, sells when the cargo is full, buys what it can
// afford, takes the boosters it is offered and goes on to the next level once it is open. It keeps
// per-level figures and calls itself stuck when nothing moves on for a set stretch of game time.
#pragma once

#include "app/GroundProbe.h"
#include "platform/input/InputScript.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Crushline {
class Bot;
class Player;
class UpgradePopup;
}  // namespace Crushline

namespace Crushline::App {

struct AutoplayOptions {
    /// Levels to finish before Done(); 0 plays on without end.
    int Levels = 0;
    /// Game seconds without a kill, a sale, a purchase or a level change after which the run is stuck.
    double StuckSeconds = 300;
    /// Where the progress lines go (one per finished level); null prints nothing.
    std::ostream* Progress = nullptr;
    /// Every this many finished levels, one more line: peak and present memory, live objects and
    /// routines, and each pool's size (0: none).
    int ReportEvery = 0;
    /// Stays on the level it is on: hunts, sells and buys as always but never takes the map house.
    bool StayOnLevel = false;
};

/// The figures of one finished level.
struct AutoplayLevel {
    /// One-based, as the game shows it.
    int Level = 0;
    double GameSeconds = 0;
    double WallSeconds = 0;
    int Kills = 0;
    /// The saved money when the level ended.
    int Money = 0;
    /// Upgrade levels bought during the level.
    int UpgradesBought = 0;
};

class AutoplayDriver {
public:
    explicit AutoplayDriver(AutoplayOptions options);

    /// Appends this frame's pointer events (reference-screen pixels, origin top-left; Frame set to
    /// `frame`) decided from the game's state as the previous frame left it.
    void Decide(int64_t frame, std::vector<Platform::InputScriptEvent>& events);

    /// True once the asked-for levels are finished or the run is stuck.
    [[nodiscard]] bool Done() const { return Finished() || Stuck(); }
    /// True once the asked-for levels are finished and the next level's start screen shows.
    [[nodiscard]] bool Finished() const;
    [[nodiscard]] bool Stuck() const { return !_stuckReason.empty(); }
    /// Why the run is stuck (what the driver last tried and what the game showed), or empty.
    [[nodiscard]] const std::string& StuckReason() const { return _stuckReason; }
    /// The finished levels, in order.
    [[nodiscard]] const std::vector<AutoplayLevel>& Levels() const { return _levels; }
    /// Game seconds per wall second over the whole run so far.
    [[nodiscard]] double RealtimeFactor() const;
    /// The figures so far of the level being played, once the game has shown one and unless the run
    /// has finished (money: the balance now).
    [[nodiscard]] std::optional<AutoplayLevel> UnfinishedLevel() const;
    /// The summary: the unfinished level's line if there is one, then the levels finished, the totals
    /// over the whole run (that level included), speed, and the stuck reason if there is one.
    void PrintSummary(std::ostream& out) const;

private:
    enum class Goal { Start, Hunt, Sell, Upgrade, NextLevel, Popup };

    struct Pointer {
        bool Down = false;
        Platform::Vec2 Position{0, 0};
    };

    struct UpgradeReading {
        int Bought = 0;
        std::optional<int> Cheapest;
    };
    [[nodiscard]] static UpgradeReading ReadUpgrades();
    void Observe();
    void FinishLevel(int savedLevel);
    void ReportResources(std::ostream& out) const;
    void CheckStuck();
    [[nodiscard]] Goal ChooseGoal();
    void Steer(Platform::Vec3 target, int64_t frame, std::vector<Platform::InputScriptEvent>& events);
    void SteerDirection(Platform::Vec2 direction, int64_t frame, std::vector<Platform::InputScriptEvent>& events);
    void Release(int64_t frame, std::vector<Platform::InputScriptEvent>& events);
    void Tap(Platform::Vec2 reference, int64_t frame, std::vector<Platform::InputScriptEvent>& events);
    [[nodiscard]] Bot* ChooseTarget(const Player& player);
    void TapUpgrade(UpgradePopup& popup, int64_t frame, std::vector<Platform::InputScriptEvent>& events);
    [[nodiscard]] bool HandlePopup(int64_t frame, std::vector<Platform::InputScriptEvent>& events);
    [[nodiscard]] bool DriveIntoHouse(const char* house, int64_t frame,
                                      std::vector<Platform::InputScriptEvent>& events);

    AutoplayOptions _options;
    Pointer _pointer;
    // Where the car can drive: a level's open edges.
    GroundProbe _ground;
    // Events planned for later frames (the release of a tap).
    std::deque<Platform::InputScriptEvent> _planned;
    Goal _goal = Goal::Start;
    std::string _lastAction = "waiting for the game";

    // What the game showed, refreshed each frame.
    int _savedLevel = -1;
    int _kills = 0;
    int _money = 0;
    int _upgradesBought = 0;
    // The upgrades as this frame found them.
    UpgradeReading _upgrades;
    bool _upgradesKnown = false;
    double _gameTime = 0;
    bool _atStartScreen = false;

    // Per level: where it began.
    double _levelStartGameTime = 0;
    std::chrono::steady_clock::time_point _levelStartWall;
    std::chrono::steady_clock::time_point _runStartWall;
    int _levelKillsBefore = 0;
    int _levelUpgradesBefore = 0;
    int _levelKills = 0;
    std::vector<AutoplayLevel> _levels;

    // Progress watch for the stuck call.
    double _lastProgressTime = 0;
    std::string _stuckReason;

    // Hunting: the chosen zombie and since when it is chased; zombies given up on, until when.
    Platform::Ref<Bot> _target;
    double _targetSince = 0;
    // Making room to turn at a zombie too close to hit: until when, and the point driven for.
    double _roomUntil = -1;
    Platform::Vec3 _roomPoint{0, 0, 0};
    std::vector<std::pair<Platform::Ref<Bot>, double>> _givenUp;
    // Getting loose from a wall: where the car was, since when it barely moves, the escape's end.
    Platform::Vec3 _lastPosition{0, 0, 0};
    double _speedSampleTime = -1;
    // The path to the present steering goal, and when it was found.
    std::vector<Platform::Vec3> _path;
    Platform::Vec3 _pathGoal{0, 0, 0};
    double _pathTime = -1;
    float _measuredSpeed = 0;
    double _slowSince = -1;
    double _escapeUntil = -1;
    Platform::Vec2 _escapeDirection{0, 0};
    // The escapes from one obstacle: where the last one began, how many in a row, which way it turned.
    Platform::Vec2 _escapePoint{0, 0};
    int _escapeRepeats = 0;
    float _escapeSign = 1.f;
    // Houses: the game time the car first stood in one this visit (-1: not in it).
    double _inHouseSince = -1;
    // The house whose door the car is lined up with and heading straight into (null: none).
    const char* _columnHouse = nullptr;
    // Selling: since when, the cargo count seen last and when it last fell.
    double _sellSince = 0;
    int _cargoCount = 0;
    double _lastCargoDrop = 0;
    // Leaving a house: straight out to the front until this game time.
    double _leaveUntil = -1;
    // Popups: since when the one on top is shown, and the last tap on it.
    double _popupSince = -1;
    double _popupGoneAt = -100;
    double _lastTap = -1;
    // The next level: time of the last kill, to judge when to leave a level that is open.
    double _lastKillTime = 0;
};

}  // namespace Crushline::App
