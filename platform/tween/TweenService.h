// TweenService: owns and drives every tween and delayed call of the engine. The frame advances it
// in step 6, after the routines: game-time tweens by scaled time, real-time ones by unscaled time.
// A tween made during that step (in a completion callback) first advances in the next frame.
//
// Tweens are records owned here and reached by id through Tween handles, so a handle to a finished
// or killed tween reads as inactive instead of dangling. Sequences own their nested records.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/object/Handle.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTrack.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {

class SceneObject;

class TweenService final : public EngineService {
public:
    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Animation; }
    /// One entry of a sequence's timeline: a nested tween or a callback, at a time from its start.
    struct Item;

    /// The state of one tween or sequence. Internal to the tween library.
    struct Record {
        uint64_t Id = 0;
        bool IsSequence = false;
        float Duration = 0.f;
        float Delay = 0.f;
        Ease Easing = Easing::Default;
        int Loops = 1;  // -1: for ever
        LoopType Loop = LoopType::Restart;
        bool RealTime = false;
        bool Paused = false;
        const void* TargetKey = nullptr;
        Handle Life;
        TrackSlot Track;
        std::function<void()> OnComplete;
        std::function<void()> OnStepComplete;
        std::function<void()> OnUpdate;
        std::vector<Item> Items;
        float LastAppendStart = 0.f;
        Record* Parent = nullptr;

        double Position = 0.0;  // time into the tween's own timeline, delay included
        int CompletedLoops = 0;
        bool Begun = false;
        bool Done = false;
        bool Killed = false;

        /// Back to a new record's state; the track ends, the item list keeps its memory.
        void Reset();

        /// Length of the whole timeline (delay and every loop); infinite for endless loops.
        [[nodiscard]] double TotalLength() const {
            if (Loops < 0) return std::numeric_limits<double>::infinity();
            return static_cast<double>(Delay) + static_cast<double>(Duration) * Loops;
        }
    };
    struct Item {
        float Start = 0.f;
        std::unique_ptr<Record> Child;   // a nested tween, or
        std::function<void()> Callback;  // a callback
        bool Fired = false;
    };

    TweenService();
    ~TweenService() override;

    /// The live engine's tween service, added on first use.
    [[nodiscard]] static TweenService& Instance();

    /// Makes a new top-level record (its track slot empty, for the caller to fill); it advances from
    /// the next step 6 on.
    Record& Create(float duration, bool isSequence);
    /// The live (not killed, not finished) record of that id, or null.
    [[nodiscard]] Record* Find(uint64_t id) const;
    /// Moves a top-level record that has not begun into a sequence at the given start time.
    void Nest(Record& sequence, Record& child, float start);
    /// Adds a callback at the given time of a sequence.
    static void NestCallback(Record& sequence, std::function<void()> callback, float start);

    /// Kills every tween of the target, nested ones included; with `complete` each jumps to its end
    /// and completes first. Returns how many were killed.
    int Kill(const void* targetKey, bool complete = false);
    /// Kills, without completion, every tween bound to an object of the hierarchy under `root`
    /// (the objects, their transforms and components). Returns how many were killed.
    int KillWithin(const SceneObject& root);
    /// Kills one record (and its nested records).
    void Kill(Record& record, bool complete);
    /// Kills every tween without completion.
    void KillAll();
    /// Number of live top-level tweens and sequences.
    [[nodiscard]] size_t ActiveCount() const;

    void AdvanceAnimations(float gameDelta, float realDelta) override;
    void Shutdown() override;

private:
    void Goto(Record& r, double position, int outerPasses);
    void ApplyPass(Record& r, double within, int pass, int outerPasses);
    void ResetPass(Record& r);
    void Complete(Record& r);
    void KillTree(Record& r, int& count, const void* key, bool complete);
    void KillTreeBound(Record& r, int& count, const std::vector<Handle>& lives);
    void Forget(Record& r);
    // Resets a finished record and its nested ones and keeps them for reuse.
    void Recycle(std::unique_ptr<Record> r);
    // Runs a callback of the record, logging what it throws under the animated object's path.
    static void Call(const Record& r, const std::function<void()>& fn, const char* what);
    static void ReportError(const Record& r, const char* what, const std::exception* error);

    // Every live record by id, in ascending id order (ids only grow, so a new one goes at the end):
    // a lookup is a binary search and a new tween allocates no map node.
    std::vector<std::pair<uint64_t, Record*>> _byId;
    std::vector<std::unique_ptr<Record>> _spare;           // finished records, cleared, for reuse
    std::vector<std::unique_ptr<Record>> _spareSequences;  // the same for sequences
    static constexpr size_t MaxSpareRecords = 256;
    std::vector<Handle> _lives;             // KillWithin's handles, sorted
    std::vector<const SceneObject*> _walk;  // KillWithin's objects still to visit
    std::vector<std::unique_ptr<Record>> _top;
    std::vector<std::unique_ptr<Record>> _fresh;
    bool _advancing = false;
};

}  // namespace Platform
