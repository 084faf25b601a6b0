#include "app/AutoplayDriver.h"

#include "core/runtime/pools/Pool.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/Page.h"
#include "core/ui/UiManager.h"
#include "game/loot/CollectableContainer.h"
#include "game/loot/MapHouse.h"
#include "game/loot/PlatformHouse.h"
#include "game/loot/StartPlatform.h"
#include "game/screens/BoosterPopup.h"
#include "game/screens/NextLevelConfirmPopup.h"
#include "game/screens/TabGroup.h"
#include "game/upgrades/UpgradeKeys.h"
#include "game/upgrades/UpgradePopup.h"
#include "game/upgrades/UpgradeSystem.h"
#include "game/upgrades/UpgradeUiElement.h"
#include "game/vehicle/Player.h"
#include "game/world/LevelProgression.h"
#include "game/world/WorldManager.h"
#include "game/zombies/Bot.h"

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>
#include <string_view>

#include <fmt/format.h>

namespace Crushline::App {
namespace {

using Clock = std::chrono::steady_clock;
using Platform::InputScriptEvent;
using Platform::Vec2;
using Platform::Vec3;

// Where the finger rests for the joystick and how far it drags (reference pixels; the stick's
// clamp radius is 55).
constexpr Vec2 StickOrigin{270, 700};
constexpr float StickReach = 80;
// An open edge closer than this ahead of the car (m, plus the way it covers in the time given, s)
// while it turns more than about 30 degrees: the stick is pushed only this far (pixels) meanwhile.
constexpr float EdgeLookahead = 3.f, EdgeLookaheadTime = 0.4f, TurnedAway = 0.87f, TurningReach = 20.f;
// A hunted zombie nearer the car's middle than this (m) and not ahead of it (cosine) is out of the
// roller's reach: the car drives on for this long (game s) before it turns at it again.
constexpr float TooCloseToHit = 3.5f, InFrontOfRoller = 0.7f;
constexpr double MakeRoomFor = 0.7;
// How much wider than the navigation path's corners the car aims (m): the path keeps a zombie's
// radius (0.5) off what it turns round, and the roller reaches 1.5 either side of the car's middle.
constexpr float CornerWidening = 1.f;
// A turn of more than about 70 degrees is a sharp one: the stick is pushed lightly then as well.
constexpr float SharpTurn = 0.34f;
// A chased zombie that has not died after this long is left alone for a while (game seconds).
constexpr double ChaseLimit = 25, GiveUpFor = 40;
// The car counts as held up when it drives slower than this (m/s) for this long (game s).
constexpr float SlowSpeed = 0.6f;
constexpr double SlowFor = 1.2, EscapeFor = 1.0;
// Held up again with the point this far (m) ahead of the car's middle (about where the roller
// meets what holds it) within this distance (m) of the last one, and within this long (game s) of
// the last escape's end, counts as the same obstacle met again (from whichever side).
constexpr float HoldUpAhead = 3.f, SameHoldUp = 2.f;
constexpr double SameHoldUpWithin = 8.0;
// The escapes from one obstacle grow to at most this many times EscapeFor.
constexpr int LongestEscape = 2;
// A popup is tapped once it has been up this long (its slide has ended), and not faster than this.
constexpr double PopupSettle = 0.8, TapGap = 0.5;
// The longest a closed popup is waited for while it slides away (game s).
constexpr double PopupSlideLimit = 2.0;
// An open level is left once no kill came for this long, or once every zombie is dead.
constexpr double LeaveOpenLevelAfter = 45;

bool PageShown(Core::PageName name) {
    const Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    const Core::UI::Page* page = ui ? ui->FindPage(name) : nullptr;
    return page && page->IsVisible();
}

// The centre of a UI element in reference pixels (origin top-left).
Vec2 ReferencePointOf(const Platform::Component& element) {
    const auto* rect = element.GetObject().GetComponent<Platform::UiRect>();
    const Vec2 screen = Platform::Engine::Current().Input().ScreenSize();
    if (!rect || screen.x <= 0 || screen.y <= 0) return StickOrigin;
    const Vec2 centre = rect->ScreenBox().Center();
    return {std::clamp(centre.x / screen.x * Platform::InputScript::ReferenceScreen.x, 0.f, 540.f),
            std::clamp(960.f - centre.y / screen.y * Platform::InputScript::ReferenceScreen.y, 0.f, 960.f)};
}

// The world centre of a house's trigger volume (where the car must stand), or the house itself.
Vec3 TriggerCentre(const PlatformHouse& house) {
    const Platform::SceneObject& object = house.GetObject();
    for (const auto* box : object.GetComponents<Platform::BoxCollider>())
        if (box->IsTrigger()) return object.GetTransform().TransformPoint(box->Center());
    return object.GetTransform().Position();
}

// The platform's house under `name` (the content's object names: "SellHouse", "UpgradeHouse",
// "MapHouse"), or null when the platform has none.
PlatformHouse* FindHouse(const char* name) {
    WorldManager* world = WorldManager::Instance();
    StartPlatform* platform = world ? world->StartPlatform() : nullptr;
    Platform::SceneObject* parent = platform ? platform->ParentHouses() : nullptr;
    if (!parent) return nullptr;
    for (Platform::Transform* child : parent->GetTransform().Children())
        if (child->GetObject().Name() == name)
            if (auto* house = child->GetObject().GetComponent<PlatformHouse>()) return house;
    return nullptr;
}

}  // namespace

// One pass over the upgrades for the frame: each level index read is a lookup in the save, and the
// driver wants both the levels bought and the cheapest next price (nullopt when all are bought).
AutoplayDriver::UpgradeReading AutoplayDriver::ReadUpgrades() {
    UpgradeReading reading;
    UpgradeSystem* upgrades = UpgradeSystem::Instance();
    if (!upgrades) return reading;
    for (UpgradeKey key : {UpgradeKey::SpikeRings, UpgradeKey::NumberOfSpikes, UpgradeKey::SpikeSize,
                           UpgradeKey::RotationSpeed, UpgradeKey::CarSpeed, UpgradeKey::Capacity}) {
        if (!upgrades->HasData(key)) continue;
        const PlayerUpgradeData& data = upgrades->GetData(key);
        const int index = data.UpgradedIndex();
        reading.Bought += index + 1;
        // As PlayerUpgradeData::IsMaxUpgraded and UpgradePrice read it, from the one index.
        if (index >= int(data.UpgradeValues.size()) - 1) continue;
        const int price = data.UpgradeValues[size_t(index + 1)].Price;
        if (!reading.Cheapest || price < *reading.Cheapest) reading.Cheapest = price;
    }
    return reading;
}

namespace {

// The roller's break strength against zombie resistance: the bought break resist of every damage upgrade.
float BreakResist() {
    UpgradeSystem* upgrades = UpgradeSystem::Instance();
    if (!upgrades) return 0.f;
    try {
        return upgrades->GetUpgradedValue(UpgradeType::Damage, UpgradeValueKey::BreakResist);
    } catch (const std::out_of_range&) {
        return 0.f;
    }
}

Vec2 Ground(Vec3 v) {
    return {v.x, v.z};
}

Vec2 Turned(Vec2 d, float radians) {
    return {d.x * std::cos(radians) - d.y * std::sin(radians), d.x * std::sin(radians) + d.y * std::cos(radians)};
}

// Whether a popup page is still on the screen (sliding away after it was closed).
bool PopupStillShown() {
    const Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    if (!ui) return false;
    bool shown = false;
    ui->ForEachPage([&](const Core::UI::Page& page) {
        shown = shown || (page.GetPageType() != Core::UI::PageType::Base && page.GetObject().ActiveInHierarchy());
    });
    return shown;
}

// The direction nearest to `wanted` (unit) that keeps ground under the car a few metres ahead, as a
// driver looking at the road would choose; `wanted` itself when nothing better is found.
Vec2 KeepOnGround(const GroundProbe& ground, Vec2 position, Vec2 wanted) {
    constexpr float Ahead[] = {2.5f, 5.f};
    for (int step = 0; step <= 7; ++step)
        for (float sign : {1.f, -1.f}) {
            const Vec2 d = Turned(wanted, sign * static_cast<float>(step) * 0.45f);
            if (std::all_of(std::begin(Ahead), std::end(Ahead),
                            [&](float a) { return ground.GroundAt(position + d * a); }))
                return d;
            if (step == 0) break;
        }
    return wanted;
}

}  // namespace

AutoplayDriver::AutoplayDriver(AutoplayOptions options)
    : _options(options), _levelStartWall(Clock::now()), _runStartWall(Clock::now()) {}

bool AutoplayDriver::Finished() const {
    return _options.Levels > 0 && static_cast<int>(_levels.size()) >= _options.Levels && _atStartScreen;
}

double AutoplayDriver::RealtimeFactor() const {
    const double wall = std::chrono::duration<double>(Clock::now() - _runStartWall).count();
    return wall > 0 ? Platform::Time::GameTime() / wall : 0.0;
}

void AutoplayDriver::Observe() {
    _gameTime = Platform::Time::GameTime();
    _upgrades = ReadUpgrades();
    const int level = Core::PrefsContainer::Level();
    if (_savedLevel < 0) {
        _savedLevel = level;
        _levelStartGameTime = _gameTime;
        _lastProgressTime = _gameTime;
        _money = Core::PrefsContainer::Money();
    }
    // The saved upgrades count from the moment the registry exists, so a save's earlier purchases
    // are not taken for this run's.
    if (!_upgradesKnown && UpgradeSystem::Instance()) {
        _upgradesKnown = true;
        _upgradesBought = _upgrades.Bought;
        _levelUpgradesBefore = _upgradesBought;
    }
    if (level > _savedLevel) {
        FinishLevel(_savedLevel);
        _savedLevel = level;
    }
    WorldManager* world = WorldManager::Instance();
    const LevelProgression* progression = world ? world->LevelProgression() : nullptr;
    const int killed = progression ? progression->EnemiesKilled() : 0;
    if (killed > _levelKills) {
        _kills += killed - _levelKills;
        _lastProgressTime = _gameTime;
        _lastKillTime = _gameTime;
    }
    _levelKills = killed;
    const int money = Core::PrefsContainer::Money();
    if (money != _money) _lastProgressTime = _gameTime;
    _money = money;
    const int bought = _upgrades.Bought;
    if (bought != _upgradesBought) _lastProgressTime = _gameTime;
    _upgradesBought = bought;
}

void AutoplayDriver::FinishLevel(int savedLevel) {
    AutoplayLevel figures;
    figures.Level = savedLevel + 1;
    figures.GameSeconds = _gameTime - _levelStartGameTime;
    figures.WallSeconds = std::chrono::duration<double>(Clock::now() - _levelStartWall).count();
    figures.Kills = _kills - _levelKillsBefore;
    figures.Money = Core::PrefsContainer::Money();
    figures.UpgradesBought = _upgrades.Bought - _levelUpgradesBefore;
    _levels.push_back(figures);
    if (_options.Progress)
        *_options.Progress << fmt::format(
                                  "level {}: game {:.1f} s, wall {:.2f} s, kills {}, money {}, upgrades bought {}\n",
                                  figures.Level, figures.GameSeconds, figures.WallSeconds, figures.Kills, figures.Money,
                                  figures.UpgradesBought)
                           << std::flush;
    if (_options.Progress && _options.ReportEvery > 0 && _levels.size() % size_t(_options.ReportEvery) == 0)
        ReportResources(*_options.Progress);
    _levelStartGameTime = _gameTime;
    _levelStartWall = Clock::now();
    _levelKillsBefore = _kills;
    _levelUpgradesBefore = _upgrades.Bought;
    _lastProgressTime = _gameTime;
    _lastKillTime = _gameTime;
    _target = {};
    _givenUp.clear();
    _inHouseSince = -1;
}

namespace {
// Memory of this process from the kernel's view (kB): the peak resident size and the present one.
std::pair<long, long> ResidentMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long peak = -1, now = -1;
    while (status >> key) {
        if (key == "VmHWM:")
            status >> peak;
        else if (key == "VmRSS:")
            status >> now;
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return {peak, now};
}
}  // namespace

void AutoplayDriver::ReportResources(std::ostream& out) const {
    const auto [peak, now] = ResidentMemoryKb();
    const Platform::Engine& engine = Platform::Engine::Current();
    std::string pools;
    if (const Core::PoolsManager* manager = Core::PoolsManager::Instance())
        for (const auto& [group, data] : manager->Groups())
            for (const auto& [name, pool] : data.Pools)
                if (const Core::Pool* p = pool.Get())
                    pools +=
                        fmt::format(" {}/{} {}+{}", group, name, p->ActiveItems().Size(), p->DisabledItems().Size());
    out << fmt::format(
               "resources after {} levels: peak memory {:.1f} MB, memory {:.1f} MB, live objects {}, routines {}; "
               "pools (in use+free):{}\n",
               _levels.size(), double(peak) / 1024.0, double(now) / 1024.0, engine.ObjectCount(), engine.RoutineCount(),
               pools)
        << std::flush;
}

void AutoplayDriver::CheckStuck() {
    if (!_stuckReason.empty() || _gameTime - _lastProgressTime < _options.StuckSeconds) return;
    WorldManager* world = WorldManager::Instance();
    const LevelProgression* progression = world ? world->LevelProgression() : nullptr;
    const Player* player = world ? world->Player() : nullptr;
    const CollectableContainer* cargo = player ? player->CollectableContainer() : nullptr;
    const std::optional<int> price = _upgrades.Cheapest;
    const Vec3 car = player ? player->GetObject().GetTransform().Position() : Vec3{0, 0, 0};
    _stuckReason = fmt::format(
        "level {}: no kill, sale, purchase or level change for {:.0f} game seconds; {} of {} zombies killed, "
        "next level {}, cargo {}/{}, money {} (cheapest upgrade {}), break resist {:.2f}, car at ({:.1f}, {:.1f}, "
        "{:.1f}); "
        "last: {}",
        _savedLevel + 1, _options.StuckSeconds, progression ? progression->EnemiesKilled() : 0,
        progression ? progression->EnemiesCount() : 0,
        progression && progression->IsNextLevelUnlocked ? "open" : "closed", cargo ? cargo->CollectableCount() : 0,
        cargo ? cargo->CapacityWithUpgrade() : 0, _money, price ? std::to_string(*price) : "none", BreakResist(), car.x,
        car.y, car.z, _lastAction);
}

std::optional<AutoplayLevel> AutoplayDriver::UnfinishedLevel() const {
    if (_savedLevel < 0 || Finished()) return std::nullopt;
    AutoplayLevel figures;
    figures.Level = _savedLevel + 1;
    figures.GameSeconds = _gameTime - _levelStartGameTime;
    figures.WallSeconds = std::chrono::duration<double>(Clock::now() - _levelStartWall).count();
    figures.Kills = _kills - _levelKillsBefore;
    figures.Money = _money;
    figures.UpgradesBought = _upgradesBought - _levelUpgradesBefore;
    return figures;
}

void AutoplayDriver::PrintSummary(std::ostream& out) const {
    double game = 0, wall = 0;
    int kills = 0, upgrades = 0;
    auto add = [&](const AutoplayLevel& l) {
        game += l.GameSeconds;
        wall += l.WallSeconds;
        kills += l.Kills;
        upgrades += l.UpgradesBought;
    };
    for (const AutoplayLevel& l : _levels) add(l);
    // The level the run ended in counts too, said to be unfinished.
    const std::optional<AutoplayLevel> unfinished = UnfinishedLevel();
    std::string partial;
    if (unfinished) {
        add(*unfinished);
        out << fmt::format(
            "level {} unfinished: game {:.1f} s, wall {:.2f} s, kills {}, money {}, upgrades bought {}\n",
            unfinished->Level, unfinished->GameSeconds, unfinished->WallSeconds, unfinished->Kills, unfinished->Money,
            unfinished->UpgradesBought);
        partial = fmt::format(", level {} unfinished", unfinished->Level);
    }
    out << fmt::format(
        "autoplay: {} of {} levels finished{}; game {:.1f} s, wall {:.2f} s ({:.0f} x real time); kills {}, money {}, "
        "upgrades bought {}\n",
        _levels.size(), _options.Levels > 0 ? std::to_string(_options.Levels) : std::string("unlimited"), partial, game,
        wall, wall > 0 ? game / wall : 0.0, kills, _money, upgrades);
    if (Stuck()) out << "autoplay: stuck: " << _stuckReason << "\n";
}

void AutoplayDriver::Release(int64_t frame, std::vector<InputScriptEvent>& events) {
    if (!_pointer.Down) return;
    InputScriptEvent up;
    up.Frame = frame;
    up.Type = InputScriptEvent::Kind::PointerUp;
    up.Position = _pointer.Position;
    events.push_back(up);
    _pointer.Down = false;
}

void AutoplayDriver::Tap(Vec2 reference, int64_t frame, std::vector<InputScriptEvent>& events) {
    Release(frame, events);
    if (!events.empty()) return;  // the release takes this frame; the tap comes next
    InputScriptEvent down;
    down.Frame = frame;
    down.Type = InputScriptEvent::Kind::PointerDown;
    down.Position = reference;
    events.push_back(down);
    InputScriptEvent up = down;
    up.Frame = frame + 1;
    up.Type = InputScriptEvent::Kind::PointerUp;
    _planned.push_back(up);
    _lastTap = _gameTime;
}

void AutoplayDriver::SteerDirection(Vec2 direction, int64_t frame, std::vector<InputScriptEvent>& events) {
    const float length = Platform::Length(direction);
    if (length < 1e-4f) {
        Release(frame, events);
        return;
    }
    direction = direction / length;
    float reach = StickReach;
    if (WorldManager* world = WorldManager::Instance(); world && world->Player()) {
        const Platform::Transform& car = world->Player()->GetObject().GetTransform();
        const Vec2 at = Ground(car.Position());
        // With the car already off the ground (hanging on an edge), turning towards the ground ahead
        // only presses it into the edge; any way out is better.
        if (_ground.GroundAt(at)) {
            direction = KeepOnGround(_ground, at, direction);
            // A light push while the car turns sharply (so it turns nearly on the spot instead of
            // circling what it aims at), or turns away from an open edge it is heading for (so it
            // turns before it gets there rather than running over it at full speed).
            const float forwardLength = Platform::Length(Ground(car.Forward()));
            if (forwardLength > 1e-3f) {
                const Vec2 forward = Ground(car.Forward()) / forwardLength;
                const float alignment = forward.x * direction.x + forward.y * direction.y;
                const float ahead = EdgeLookahead + _measuredSpeed * EdgeLookaheadTime;
                if (alignment < SharpTurn || (alignment < TurnedAway && !_ground.GroundAt(at + forward * ahead)))
                    reach = TurningReach;
            }
        }
    }
    // Up the screen is +Z on the ground; the screen's y grows downwards.
    const Vec2 knob{StickOrigin.x + direction.x * reach, StickOrigin.y - direction.y * reach};
    InputScriptEvent e;
    e.Frame = frame;
    if (!_pointer.Down) {
        e.Type = InputScriptEvent::Kind::PointerDown;
        e.Position = StickOrigin;
        events.push_back(e);
        _pointer = {true, StickOrigin};
        return;
    }
    if (Platform::Length(knob - _pointer.Position) < 2.f) return;
    e.Type = InputScriptEvent::Kind::PointerMove;
    e.Position = knob;
    events.push_back(e);
    _pointer.Position = knob;
}

void AutoplayDriver::Steer(Vec3 target, int64_t frame, std::vector<InputScriptEvent>& events) {
    WorldManager* world = WorldManager::Instance();
    Player* player = world ? world->Player() : nullptr;
    if (!player) return;
    const Vec3 position = player->GetObject().GetTransform().Position();
    // The speed the car really makes over the ground (its body may report the drive's velocity while a
    // wall holds it), measured over the last half second.
    if (_gameTime - _speedSampleTime >= 0.5) {
        _measuredSpeed = _speedSampleTime < 0 ? 0.f
                                              : Platform::Length(Ground(position) - Ground(_lastPosition)) /
                                                    static_cast<float>(_gameTime - _speedSampleTime);
        _lastPosition = position;
        _speedSampleTime = _gameTime;
    }
    const float speed = _measuredSpeed;
    // Round obstacles and houses along the navigation surface's path: head for its first corner that
    // is not already reached.
    if (_gameTime - _pathTime > 0.25 || Platform::Length(Ground(_pathGoal) - Ground(target)) > 1.5f) {
        _path = Platform::NavSurface::Instance().FindPath(position, target);
        _pathTime = _gameTime;
        _pathGoal = target;
    }
    // The path's first point is where the car stood when it was found, left behind since: skip it.
    Vec2 aim = Ground(target);
    for (size_t i = 1; i < _path.size(); ++i)
        if (Platform::Length(Ground(_path[i]) - Ground(position)) > 1.5f) {
            aim = Ground(_path[i]);
            // A corner of the path passes close by what it turns round (a tree, a house's corner), too
            // close for the roller: aim wider of it, to the outside of the turn.
            if (i + 1 < _path.size()) {
                const Vec2 in = aim - Ground(position), out = Ground(_path[i + 1]) - aim;
                const float inLength = Platform::Length(in), outLength = Platform::Length(out);
                if (inLength > 1e-3f && outLength > 1e-3f) {
                    const Vec2 outside = in / inLength - out / outLength;
                    if (const float l = Platform::Length(outside); l > 1e-3f) aim += outside / l * CornerWidening;
                }
            }
            break;
        }
    Vec2 direction = aim - Ground(position);
    // Held up (a wall, a house, a crowd in the roller): turn well away for a moment, then go on.
    if (_gameTime < _escapeUntil) {
        SteerDirection(_escapeDirection, frame, events);
        return;
    }
    if (_pointer.Down && speed < SlowSpeed) {
        if (_slowSince < 0) _slowSince = _gameTime;
        if (_gameTime - _slowSince > SlowFor) {
            // Held up by the same obstacle again (the path leads back into it: a tree between the car
            // and a wall, say): turn the other way than last time, and for longer, until clear of it.
            const Vec2 forward = Ground(player->GetObject().GetTransform().Forward());
            const float forwardLength = Platform::Length(forward);
            const Vec2 here =
                Ground(position) + (forwardLength > 1e-3f ? forward / forwardLength * HoldUpAhead : Vec2{0, 0});
            const bool again = _escapeRepeats > 0 && Platform::Length(here - _escapePoint) < SameHoldUp &&
                               _gameTime - _escapeUntil < SameHoldUpWithin;
            if (again) {
                _escapeRepeats = std::min(_escapeRepeats + 1, LongestEscape);
                _escapeSign = -_escapeSign;
            } else {
                _escapeRepeats = 1;
                _escapeSign = static_cast<int64_t>(_gameTime * 7) % 2 == 0 ? 1.f : -1.f;
            }
            _escapePoint = here;
            const Vec2 d = Platform::Length(direction) > 1e-3f ? direction / Platform::Length(direction) : Vec2{0, 1};
            _escapeDirection = Turned(d, _escapeSign * 1.9f);
            _escapeUntil = _gameTime + EscapeFor * _escapeRepeats;
            _slowSince = -1;
            _lastAction = "getting loose";
            // Lift the finger and touch again, as a person would when the stick seems dead (a touch
            // that began on a sliding popup never steers), then turn away.
            Release(frame, events);
            return;
        }
    } else {
        _slowSince = -1;
    }
    SteerDirection(direction, frame, events);
}

Bot* AutoplayDriver::ChooseTarget(const Player& player) {
    const Vec3 position = player.GetObject().GetTransform().Position();
    std::erase_if(_givenUp, [&](const auto& entry) { return !entry.first || entry.second < _gameTime; });
    if (Bot* current = _target.Get(); current && current->IsLive && current->GetObject().ActiveInHierarchy()) {
        if (_gameTime - _targetSince < ChaseLimit) return current;
        _givenUp.emplace_back(_target, _gameTime + GiveUpFor);
    }
    const float breakResist = BreakResist();
    std::vector<Bot*> bots;
    Platform::Engine::Current().FindAllOfType(bots);
    Bot* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Bot* bot : bots) {
        if (!bot->IsLive || bot->IsDisappearing() || !bot->GetObject().ActiveInHierarchy()) continue;
        if (std::any_of(_givenUp.begin(), _givenUp.end(), [&](const auto& e) { return e.first.Get() == bot; }))
            continue;
        // A zombie the roller cannot hurt yet (its resistance far above the break strength) is skipped.
        const float resist = bot->Resist();
        const bool hurts = resist <= 0.0011f || breakResist * 10.f / resist >= 1.f;
        if (!hurts) continue;
        const float distance = Platform::Length(Ground(bot->GetObject().GetTransform().Position()) - Ground(position));
        if (distance < bestScore) {
            bestScore = distance;
            best = bot;
        }
    }
    if (best != _target.Get()) {
        _target = best;
        _targetSince = _gameTime;
    }
    return best;
}

bool AutoplayDriver::HandlePopup(int64_t frame, std::vector<InputScriptEvent>& events) {
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    Core::UI::Page* popup = ui ? ui->TopPopup() : nullptr;
    if (!popup) {
        if (_popupSince >= 0) _popupGoneAt = _gameTime;
        _popupSince = -1;
        // A popup that has just gone still slides away for a moment: a touch on it would never
        // steer, so the finger waits until it is off the screen.
        if (_gameTime - _popupGoneAt < PopupSlideLimit && PopupStillShown()) {
            Release(frame, events);
            _lastAction = "waiting for a popup to slide away";
            return true;
        }
        return false;
    }
    Release(frame, events);
    if (_popupSince < 0) _popupSince = _gameTime;
    if (_gameTime - _popupSince < PopupSettle || _gameTime - _lastTap < TapGap || !events.empty()) return true;
    if (auto* confirm = dynamic_cast<NextLevelConfirmPopup*>(popup)) {
        if (confirm->IsConfirmed()) return true;
        Platform::Button* button = _goal == Goal::NextLevel ? confirm->OkButton() : confirm->NoButton();
        if (button) {
            _lastAction = _goal == Goal::NextLevel ? "tapping OK on the next-level question"
                                                   : "tapping No on the next-level question";
            Tap(ReferencePointOf(*button), frame, events);
        }
        return true;
    }
    if (auto* upgrades = dynamic_cast<UpgradePopup*>(popup)) {
        TapUpgrade(*upgrades, frame, events);
        return true;
    }
    if (auto* booster = dynamic_cast<BoosterPopup*>(popup)) {
        // A booster is always worth taking: a blast, a wider pickup or a cargo without limit.
        if (Platform::Button* take = booster->PickUpButton(); take && booster->ActiveBooster()) {
            _lastAction = "taking a booster";
            Tap(ReferencePointOf(*take), frame, events);
        }
        return true;
    }
    // A notice without a button of its own goes by itself; the driver waits.
    _lastAction = "waiting for a popup to go";
    return true;
}

void AutoplayDriver::TapUpgrade(UpgradePopup& popup, int64_t frame, std::vector<InputScriptEvent>& events) {
    // The cheapest level the money covers, on whichever tab it is; none left: close the screen.
    UpgradeUiElement* best = nullptr;
    for (UpgradeUiElement* row : popup.Rows()) {
        const PlayerUpgradeData* data = row->Data();
        if (!data || data->IsMaxUpgraded() || data->UpgradePrice() > _money || !row->PurchaseButton()) continue;
        if (!best || data->UpgradePrice() < best->Data()->UpgradePrice()) best = row;
    }
    if (!best) {
        for (Platform::Button* button : popup.GetObject().GetComponentsInChildren<Platform::Button>())
            if (button->GetObject().Name() == "Close" && button->IsInteractable()) {
                _lastAction = "closing the upgrade screen";
                Tap(ReferencePointOf(*button), frame, events);
                return;
            }
        _lastAction = "looking for the upgrade screen's close button";
        return;
    }
    Platform::Button& buy = *best->PurchaseButton();
    if (buy.GetObject().ActiveInHierarchy() && buy.IsInteractable()) {
        _lastAction = "buying an upgrade";
        Tap(ReferencePointOf(buy), frame, events);
        return;
    }
    // Its row lies on a tab not shown: tap that tab.
    if (const TabGroup* tabs = popup.TabGroup())
        for (const TabGroupData& tab : tabs->Tabs()) {
            const Core::UI::Page* window = tab.Page.Get();
            if (!window || !tab.TabButton) continue;
            for (const Platform::Transform* t = &best->GetObject().GetTransform(); t; t = t->Parent())
                if (&t->GetObject() == &window->GetObject()) {
                    _lastAction = "opening an upgrade tab";
                    Tap(ReferencePointOf(*tab.TabButton.Get()), frame, events);
                    return;
                }
        }
    _lastAction = "waiting for an upgrade button";
}

bool AutoplayDriver::DriveIntoHouse(const char* name, int64_t frame, std::vector<InputScriptEvent>& events) {
    PlatformHouse* house = FindHouse(name);
    WorldManager* world = WorldManager::Instance();
    Player* player = world ? world->Player() : nullptr;
    if (!house || !player) return false;
    if (house->PlayerCollidersInside() > 0) {
        Release(frame, events);
        if (_inHouseSince < 0) _inHouseSince = _gameTime;
        return true;
    }
    _inHouseSince = -1;
    // Come in from the front (+Z), as the doors face, along a lane well ahead of every house's door
    // (so the way never cuts through another house's trigger), then straight in.
    constexpr float Lane = 6.5f;
    const Vec3 centre = TriggerCentre(*house);
    const Vec3 position = player->GetObject().GetTransform().Position();
    // Once lined up with the door the car keeps to that column a little wider, so a swing in the
    // turn does not send it back to the lane.
    const float column = _columnHouse && std::string_view(_columnHouse) == name ? 1.8f : 1.f;
    const bool inColumn = std::abs(position.x - centre.x) < column && position.z > centre.z;
    _columnHouse = inColumn ? name : nullptr;
    // Behind the row of houses (which spans about 7.5 m either side of the middle): round its end.
    constexpr float RowEnd = 11.f;
    const bool behindRow = position.z < centre.z - 1.f && std::abs(position.x) < RowEnd - 1.f;
    if (inColumn) {
        Steer(centre, frame, events);
    } else if (behindRow) {
        // Sideways past the row's nearer end (aiming beyond it, so the car does not circle the point).
        const float side = position.x < 0.f ? -RowEnd - 4.f : RowEnd + 4.f;
        Steer({side, 0, std::min(position.z, -9.f)}, frame, events);
    } else if (position.z < Lane - 1.5f) {
        Steer({position.x, 0, Lane + 1.f}, frame, events);
    } else {
        Steer({centre.x, 0, Lane}, frame, events);
    }
    return true;
}

AutoplayDriver::Goal AutoplayDriver::ChooseGoal() {
    WorldManager* world = WorldManager::Instance();
    const Player* player = world ? world->Player() : nullptr;
    const CollectableContainer* cargo = player ? player->CollectableContainer() : nullptr;
    const LevelProgression* progression = world ? world->LevelProgression() : nullptr;
    if (cargo && !cargo->IsUnlimitedCapacity() && cargo->CapacityWithUpgrade() > 0 &&
        cargo->CollectableCount() >= cargo->CapacityWithUpgrade() && FindHouse("SellHouse")) {
        if (_goal != Goal::Sell) _sellSince = _gameTime;
        return Goal::Sell;
    }
    // Once on the way to sell, keep at it until the cargo is empty, unless the sale stalls.
    if (cargo && cargo->CollectableCount() < _cargoCount) _lastCargoDrop = _gameTime;
    if (cargo) _cargoCount = cargo->CollectableCount();
    if (_goal == Goal::Sell && _cargoCount > 0 && _gameTime - std::max(_lastCargoDrop, _sellSince) < 20)
        return Goal::Sell;
    if (const std::optional<int> price = _upgrades.Cheapest; price && _money >= *price && FindHouse("UpgradeHouse"))
        return Goal::Upgrade;
    if (progression && progression->IsNextLevelUnlocked && !_options.StayOnLevel) {
        const bool allKilled = progression->EnemiesKilled() >= progression->EnemiesCount();
        if (allKilled || _gameTime - _lastKillTime > LeaveOpenLevelAfter || (_goal == Goal::Hunt && !_target))
            return Goal::NextLevel;
        if (_goal == Goal::NextLevel) return Goal::NextLevel;
    }
    return Goal::Hunt;
}

void AutoplayDriver::Decide(int64_t frame, std::vector<InputScriptEvent>& events) {
    while (!_planned.empty() && _planned.front().Frame <= frame) {
        InputScriptEvent e = _planned.front();
        e.Frame = frame;
        events.push_back(e);
        _planned.pop_front();
    }
    if (!events.empty() || !_planned.empty()) return;
    _ground.Refresh();
    Observe();
    CheckStuck();
    _atStartScreen = PageShown(Core::PageName::TapToStart) && !PageShown(Core::PageName::BlackScreen);
    if (Done()) {
        Release(frame, events);
        return;
    }
    if (_atStartScreen) {
        _goal = Goal::Start;
        _lastAction = "tapping the start screen";
        if (_gameTime - _lastTap > TapGap) Tap(StickOrigin, frame, events);
        return;
    }
    if (HandlePopup(frame, events)) return;
    WorldManager* world = WorldManager::Instance();
    Player* player = world ? world->Player() : nullptr;
    if (!PageShown(Core::PageName::GameplayPage) || !player) {
        _lastAction = "waiting for the gameplay screen";
        Release(frame, events);
        return;
    }
    const Goal previous = _goal;
    _goal = ChooseGoal();
    // Done at a house (sold out, nothing more to buy): back out towards the open ground in front
    // first, so the way to the next goal does not cut through another house's door.
    if (_inHouseSince >= 0 && _goal != previous) {
        _inHouseSince = -1;
        _leaveUntil = _gameTime + 3;
    }
    if (_gameTime < _leaveUntil) {
        const Vec3 position = player->GetObject().GetTransform().Position();
        if (position.z < 4.f) {
            _lastAction = "leaving the house";
            Steer({position.x, 0, 8}, frame, events);
            return;
        }
        _leaveUntil = -1;
    }
    switch (_goal) {
        case Goal::Sell:
            _lastAction = "driving to the sell house";
            if (DriveIntoHouse("SellHouse", frame, events)) return;
            break;
        case Goal::Upgrade:
            _lastAction = "driving to the upgrade house";
            if (DriveIntoHouse("UpgradeHouse", frame, events)) return;
            break;
        case Goal::NextLevel:
            _lastAction = "driving to the map house";
            if (DriveIntoHouse("MapHouse", frame, events)) return;
            break;
        default:
            break;
    }
    _goal = Goal::Hunt;
    if (Bot* target = ChooseTarget(*player)) {
        // A zombie beside the car, nearer than the roller reaches, cannot be hit by turning at it
        // (the roller swings past it): drive on a little to make room, then turn back at it.
        const Platform::Transform& car = player->GetObject().GetTransform();
        const Vec2 towards = Ground(target->GetObject().GetTransform().Position()) - Ground(car.Position());
        const Vec2 forward = Ground(car.Forward());
        const float distance = Platform::Length(towards), forwardLength = Platform::Length(forward);
        if (_gameTime >= _roomUntil && distance > 1e-3f && forwardLength > 1e-3f && distance < TooCloseToHit &&
            (towards.x * forward.x + towards.y * forward.y) / (distance * forwardLength) < InFrontOfRoller) {
            _roomUntil = _gameTime + MakeRoomFor;
            const Vec2 ahead = Ground(car.Position()) + forward / forwardLength * 8.f;
            _roomPoint = {ahead.x, car.Position().y, ahead.y};
        }
        if (_gameTime < _roomUntil) {
            _lastAction = "making room to turn at a zombie";
            Steer(_roomPoint, frame, events);
            return;
        }
        _lastAction = "hunting";
        // Straight at it: the roller goes through it (aiming beyond it measured slower).
        Steer(target->GetObject().GetTransform().Position(), frame, events);
        return;
    }
    // Nothing to hunt: wait on the platform.
    _lastAction = "no zombie it can hurt; waiting on the platform";
    const Vec3 position = player->GetObject().GetTransform().Position();
    if (Platform::Length(Ground(position) - Vec2{0, 3}) > 2.f)
        Steer({0, 0, 3}, frame, events);
    else
        Release(frame, events);
}

}  // namespace Crushline::App
