/*
 * Owns the tween records and moves them forward once per AdvanceAnimations call. Create puts a
 * record in _fresh, the next advance moves it to _top, and Goto positions it, with ApplyPass
 * driving nested items recursively. Nest transfers a record from those lists into its sequence,
 * while _byId keeps plain pointers for handle lookup. Kill and completion only set flags; records
 * leave the lists in the sweep that ends an advance, so pointers stay valid while callbacks run.
 * Swept records are reset and reused.
 */
#include "platform/tween/TweenService.h"

#include "platform/loop/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {
// Ids are unique across engines so that a handle kept from an earlier engine never finds a new tween.
uint64_t g_nextTweenId = 1;
}  // namespace

TweenService::TweenService() {
    // The lists of kept records have their full room from the start, so keeping one takes nothing.
    _spare.reserve(MaxSpareRecords);
    _spareSequences.reserve(MaxSpareRecords);
}

TweenService::~TweenService() = default;

TweenService& TweenService::Instance() {
    return Engine::Current().GetOrAddService<TweenService>();
}

// A recycled record must look newly made, so a field added to Record needs its reset here as well.
// Clearing Items keeps the vector's capacity for the next sequence.
void TweenService::Record::Reset() {
    Id = 0;
    IsSequence = false;
    Duration = 0.f;
    Delay = 0.f;
    Easing = Easing::Default;
    Loops = 1;
    Loop = LoopType::Restart;
    RealTime = false;
    Paused = false;
    TargetKey = nullptr;
    Life = Handle{};
    Track.Reset();
    OnComplete = nullptr;
    OnStepComplete = nullptr;
    OnUpdate = nullptr;
    Items.clear();
    LastAppendStart = 0.f;
    Parent = nullptr;
    Position = 0.0;
    CompletedLoops = 0;
    Begun = false;
    Done = false;
    Killed = false;
}

TweenService::Record& TweenService::Create(float duration, bool isSequence) {
    std::unique_ptr<Record> r;
    std::vector<std::unique_ptr<Record>>& spare = isSequence ? _spareSequences : _spare;
    if (spare.empty()) {
        r = std::make_unique<Record>();
    } else {
        r = std::move(spare.back());
        spare.pop_back();
    }
    // Ids only grow, so appending to _byId keeps it sorted for the binary searches in Find and
    // Forget.
    r->Id = g_nextTweenId++;
    r->Duration = std::max(0.f, duration);
    r->IsSequence = isSequence;
    // A sequence's timeline gets room for a few items at once instead of growing item by item.
    if (isSequence) r->Items.reserve(8);
    Record& ref = *r;
    _byId.emplace_back(ref.Id, &ref);
    // The record lives on the heap, so the returned reference survives the move of its owner
    // between lists.
    _fresh.push_back(std::move(r));
    return ref;
}

// Killed and finished records stay in _byId until the sweep but are hidden here, so their handles
// go inactive at once.
TweenService::Record* TweenService::Find(uint64_t id) const {
    auto it = std::lower_bound(_byId.begin(), _byId.end(), id,
                               [](const std::pair<uint64_t, Record*>& e, uint64_t key) { return e.first < key; });
    if (it == _byId.end() || it->first != id || it->second->Killed || it->second->Done) return nullptr;
    return it->second;
}

// Moves ownership of the child from the service's lists into the sequence and places it on the
// timeline. All checks on the two records come before the move, so a rejected call leaves both as
// they were.
void TweenService::Nest(Record& sequence, Record& child, float start) {
    if (!sequence.IsSequence) throw std::logic_error("Sequence: the handle is not a sequence");
    if (sequence.Begun || sequence.Parent)
        throw std::logic_error("Sequence: cannot add to a sequence that has begun or is nested");
    if (&sequence == &child || child.Parent || child.Begun)
        throw std::logic_error("Sequence: the tween is already nested or running");
    if (child.Loops < 0) throw std::logic_error("Sequence: a tween with endless loops cannot be nested");

    std::unique_ptr<Record> owned;
    for (auto* list : {&_fresh, &_top}) {
        for (auto& slot : *list) {
            if (slot.get() == &child) {
                owned = std::move(slot);  // the empty slot is dropped at the next compaction
                break;
            }
        }
        if (owned) break;
    }
    if (!owned) throw std::logic_error("Sequence: the tween is not owned by this engine");
    // Only _fresh is compacted now. A hole in _top waits for the sweep, because AdvanceAnimations
    // may be walking that list by index.
    std::erase_if(_fresh, [](const std::unique_ptr<Record>& r) { return !r; });

    child.Parent = &sequence;
    // The child no longer has a clock of its own, so it takes over the sequence's setting.
    child.RealTime = sequence.RealTime;
    Item item;
    item.Start = std::max(0.f, start);
    item.Child = std::move(owned);
    // With upper_bound an item goes after those with an equal start, so items sharing a time run
    // in the order they were added.
    auto at = std::upper_bound(sequence.Items.begin(), sequence.Items.end(), item.Start,
                               [](float s, const Item& i) { return s < i.Start; });
    sequence.Items.insert(at, std::move(item));
    sequence.LastAppendStart = std::max(0.f, start);
    // The timeline only grows: a 2 s child at 1 s makes a 1.5 s sequence 3 s long, but leaves a 5
    // s one alone.
    sequence.Duration = std::max(sequence.Duration, static_cast<float>(std::max(0.f, start) + child.TotalLength()));
}

// Does not touch LastAppendStart, so a callback between Append and Join does not change where the
// joined tween starts.
void TweenService::NestCallback(Record& sequence, std::function<void()> callback, float start) {
    if (!sequence.IsSequence) throw std::logic_error("Sequence: the handle is not a sequence");
    if (sequence.Begun || sequence.Parent)
        throw std::logic_error("Sequence: cannot add to a sequence that has begun or is nested");
    Item item;
    item.Start = std::max(0.f, start);
    item.Callback = std::move(callback);
    sequence.Duration = std::max(sequence.Duration, item.Start);
    auto at = std::upper_bound(sequence.Items.begin(), sequence.Items.end(), item.Start,
                               [](float s, const Item& i) { return s < i.Start; });
    sequence.Items.insert(at, std::move(item));
}

int TweenService::Kill(const void* targetKey, bool complete) {
    // Records without a target hold a null key, so a null argument would otherwise match all of
    // them.
    if (!targetKey) return 0;
    int count = 0;
    for (auto* list : {&_top, &_fresh})
        for (size_t i = 0; i < list->size(); ++i)
            if (Record* r = (*list)[i].get()) KillTree(*r, count, targetKey, complete);
    return count;
}

// A match ends the descent: killing a record takes its nested tweens along, and the whole tree
// counts as one. Without a match the nested tweens are tried one by one.
void TweenService::KillTree(Record& r, int& count, const void* key, bool complete) {
    if (r.Killed) return;
    if (r.TargetKey == key) {
        Kill(r, complete);
        ++count;
        return;
    }
    for (Item& item : r.Items)
        if (item.Child) KillTree(*item.Child, count, key, complete);
}

namespace {
bool HandleLess(const Handle& a, const Handle& b) {
    return a.Index != b.Index ? a.Index < b.Index : a.Generation < b.Generation;
}
}  // namespace

// Kills tweens bound to the object, its components or its descendants. It first gathers all their
// handles, then tests each record against that list, so the hierarchy is walked once however many
// tweens exist.
int TweenService::KillWithin(const SceneObject& root) {
    // A pooled object going back to rest kills its tweens: the buffers are kept, so this allocates
    // nothing once warm.
    _lives.clear();
    _walk.clear();
    // _walk is an explicit stack in place of recursion; the order of visits does not matter
    // because the handles are sorted afterwards.
    _walk.push_back(&root);
    while (!_walk.empty()) {
        const SceneObject* o = _walk.back();
        _walk.pop_back();
        _lives.push_back(o->GetHandle());
        for (size_t i = 0; i < o->ComponentCount(); ++i) _lives.push_back(o->ComponentAt(i).GetHandle());
        for (Transform* child : o->GetTransform().Children()) _walk.push_back(&child->GetObject());
    }
    // The binary search in KillTreeBound needs this same ordering. Index and generation both
    // count, so a reused slot does not match an older handle.
    std::sort(_lives.begin(), _lives.end(), HandleLess);
    int count = 0;
    for (auto* list : {&_top, &_fresh})
        for (size_t i = 0; i < list->size(); ++i)
            if (Record* r = (*list)[i].get()) KillTreeBound(*r, count, _lives);
    return count;
}

void TweenService::KillTreeBound(Record& r, int& count, const std::vector<Handle>& lives) {
    if (r.Killed) return;
    if (!r.Life.IsNull() && std::binary_search(lives.begin(), lives.end(), r.Life, HandleLess)) {
        Kill(r, false);
        ++count;
        return;
    }
    for (Item& item : r.Items)
        if (item.Child) KillTreeBound(*item.Child, count, lives);
}

// Marks the record and its nested tweens; the memory is released later by the sweep. With
// `complete`, the end values and callbacks are applied first, since Goto refuses a killed record.
void TweenService::Kill(Record& r, bool complete) {
    if (r.Killed) return;
    if (complete && !r.Done) Complete(r);
    r.Killed = true;
    for (Item& item : r.Items)
        if (item.Child) Kill(*item.Child, false);
}

void TweenService::KillAll() {
    for (auto* list : {&_top, &_fresh})
        for (auto& r : *list)
            if (r) Kill(*r, false);
}

// Counts top-level records only, so a sequence is one whatever it contains.
size_t TweenService::ActiveCount() const {
    size_t n = 0;
    for (auto* list : {&_top, &_fresh})
        for (auto& r : *list)
            if (r && !r->Killed && !r->Done) ++n;
    return n;
}

// A tween with finite loops jumps to its total length through Goto, which plays out the remaining
// passes and their callbacks on the way.
void TweenService::Complete(Record& r) {
    if (r.Killed || r.Done) return;
    if (r.Loops >= 0) {
        Goto(r, r.TotalLength(), r.Parent ? r.Parent->CompletedLoops : 0);
        return;
    }
    // Endless loops: finish the pass under way and stop there.
    if (!r.Begun) {
        // The start value must be captured before a value is applied, also when the tween is
        // completed before its first step.
        r.Begun = true;
        if (r.Track) r.Track->Capture();
    }
    ApplyPass(r, r.Duration, r.CompletedLoops, 0);
    if (r.Killed) return;
    r.Done = true;
    Call(r, r.OnUpdate, "tween OnUpdate");
    Call(r, r.OnStepComplete, "tween OnStepComplete");
    Call(r, r.OnComplete, "tween OnComplete");
}

// Moves a record to an absolute position, delay included, running the passes that end on the way.
// Position is kept even during the delay, so the next advance continues from there. User callbacks
// may kill the record, hence the repeated Killed checks.
void TweenService::Goto(Record& r, double position, int outerPasses) {
    if (r.Killed || r.Done) return;
    if (!r.Life.IsNull() && !ObjectRegistry::Resolve(r.Life)) {
        Kill(r, false);  // the animated thing is gone: stop without completion
        return;
    }
    // A long frame may overshoot the end; the cap keeps Elapsed within the tween's length.
    position = std::min(position, r.TotalLength());
    r.Position = position;
    if (position < r.Delay) return;
    if (!r.Begun) {
        // Capture waits until the delay is over, so the start value is the one found then, and
        // Begun keeps it from being read again on later passes.
        r.Begun = true;
        if (r.Track) r.Track->Capture();
    }
    // Without a length, the pass loop below could not divide time into passes, so all loops
    // collapse into a single application of the end value.
    if (r.Duration <= 0.f) {
        ApplyPass(r, 0.0, 0, outerPasses);
        if (r.Killed) return;
        r.CompletedLoops = std::max(1, r.Loops);
        r.Done = true;
        Call(r, r.OnUpdate, "tween OnUpdate");
        Call(r, r.OnStepComplete, "tween OnStepComplete");
        Call(r, r.OnComplete, "tween OnComplete");
        return;
    }
    const double local = position - r.Delay;
    // One step may cross several passes. With a 1 s duration, three loops and local time 2.25,
    // passes 0 and 1 are applied at their ends and the remainder, 0.25, is applied in pass 2.
    while (r.Loops < 0 || r.CompletedLoops < r.Loops) {
        const double passEnd = static_cast<double>(r.CompletedLoops + 1) * r.Duration;
        if (local < passEnd) break;
        ApplyPass(r, r.Duration, r.CompletedLoops, outerPasses);
        if (r.Killed) return;
        ++r.CompletedLoops;
        if (r.Loops >= 0 && r.CompletedLoops >= r.Loops) {
            Call(r, r.OnUpdate, "tween OnUpdate");
            Call(r, r.OnStepComplete, "tween OnStepComplete");
            // Done is set only after this check, so a tween killed in its last OnStepComplete does
            // not call OnComplete.
            if (r.Killed) return;
            r.Done = true;
            Call(r, r.OnComplete, "tween OnComplete");
            return;
        }
        Call(r, r.OnStepComplete, "tween OnStepComplete");
        if (r.Killed) return;
        // Rearms nested tweens and callbacks; without this, a sequence's second pass would find
        // them finished and do nothing.
        ResetPass(r);
    }
    ApplyPass(r, local - static_cast<double>(r.CompletedLoops) * r.Duration, r.CompletedLoops, outerPasses);
    if (!r.Killed) Call(r, r.OnUpdate, "tween OnUpdate");
}

// Shows one moment of a pass. `passes` is how many finished passes the value builds on: an
// Incremental tween in pass 2 with one outer pass gives 3, a Restart one gives 1.
void TweenService::ApplyPass(Record& r, double within, int pass, int outerPasses) {
    const int passes = (r.Loop == LoopType::Incremental ? pass : 0) + outerPasses;
    if (!r.IsSequence) {
        const float p = r.Duration > 0.f ? static_cast<float>(within / r.Duration) : 1.f;
        if (r.Track) r.Track->Apply(Easing::Evaluate(r.Easing, p), passes);
        return;
    }
    // Items are sorted by start time, so the timeline's order is kept within one advance.
    for (Item& item : r.Items) {
        // The items are sorted, so those after the first one not yet due are not due either.
        if (within < item.Start) break;
        if (item.Child) {
            // The child gets its own time: at 2.5 s within the pass, a child starting at 2 s is
            // moved to 0.5 s.
            Goto(*item.Child, within - item.Start, passes);
        } else if (!item.Fired) {
            // Marked before the call, so it stays fired for this pass even if the callback throws.
            item.Fired = true;
            Call(r, item.Callback, "tween sequence callback");
        }
        if (r.Killed) return;
    }
}

// Begun is left set, so nested tweens reuse their captured start values on the next pass. Killed
// children stay killed.
void TweenService::ResetPass(Record& r) {
    for (Item& item : r.Items) {
        item.Fired = false;
        if (Record* c = item.Child.get()) {
            if (c->Killed) continue;
            c->Position = 0.0;
            c->CompletedLoops = 0;
            c->Done = false;
            ResetPass(*c);
        }
    }
}

// Must run before Recycle, which resets the ids this search depends on.
void TweenService::Forget(Record& r) {
    auto it = std::lower_bound(_byId.begin(), _byId.end(), r.Id,
                               [](const std::pair<uint64_t, Record*>& e, uint64_t key) { return e.first < key; });
    if (it != _byId.end() && it->first == r.Id) _byId.erase(it);
    for (Item& item : r.Items)
        if (item.Child) Forget(*item.Child);
}

void TweenService::ReportError(const Record& r, const char* what, const std::exception* error) {
    // The innermost record with a bound object names it; a tween of nothing in particular is "tween".
    for (const Record* at = &r; at; at = at->Parent)
        if (!at->Life.IsNull())
            if (const EngineObject* object = ObjectRegistry::Resolve(at->Life)) {
                Engine::ReportCallbackError(*object, what, error);
                return;
            }
    Engine::ReportCallbackError(std::string("tween"), what, error);
}

// Exceptions from user callbacks end here as reports, so the tween goes on. Errors while reading
// or writing a value are not caught here; AdvanceAnimations catches those and kills the tween.
void TweenService::Call(const Record& r, const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        ReportError(r, what, &e);
    } catch (...) {
        ReportError(r, what, nullptr);
    }
}

void TweenService::AdvanceAnimations(float gameDelta, float realDelta) {
    // Tweens made before this step join now; those made by callbacks during it wait for the next frame.
    for (auto& r : _fresh)
        if (r) _top.push_back(std::move(r));
    _fresh.clear();
    _advancing = true;
    for (size_t i = 0; i < _top.size(); ++i) {
        Record* r = _top[i].get();
        if (!r || r->Killed || r->Done || r->Paused) continue;
        const double dt = r->RealTime ? realDelta : gameDelta;
        // A zero step still lets a tween that has not begun do so, for example while game time
        // stands still.
        if (dt <= 0.0 && r->Begun) continue;
        try {
            Goto(*r, r->Position + dt, 0);
        } catch (const std::exception& e) {
            ReportError(*r, "tween value update", &e);
            Kill(*r, false);
        } catch (...) {
            ReportError(*r, "tween value update", nullptr);
            Kill(*r, false);
        }
    }
    _advancing = false;

    // Drops slots emptied by Nest, and unregisters finished or killed records before reusing them.
    // Doing this after the loop keeps indexes and record pointers stable during callbacks.
    std::erase_if(_top, [this](std::unique_ptr<Record>& r) {
        if (!r) return true;
        if (!r->Killed && !r->Done) return false;
        Forget(*r);
        Recycle(std::move(r));
        return true;
    });
}

void TweenService::Recycle(std::unique_ptr<Record> r) {
    // Finished records are kept for the next tweens (a game makes and ends tweens every frame), the
    // nested records of a sequence too.
    for (Item& item : r->Items)
        if (item.Child) Recycle(std::move(item.Child));
    // Sequences are kept apart, so that their item lists keep the memory a sequence needs.
    std::vector<std::unique_ptr<Record>>& spare = r->IsSequence ? _spareSequences : _spare;
    // Nested records must already be moved out, as Reset clears the item list and would destroy
    // them.
    r->Reset();
    // The cap matches the room reserved in the constructor, so this push does not reallocate; a
    // record beyond it is freed.
    if (spare.size() < MaxSpareRecords) spare.push_back(std::move(r));
}

void TweenService::Shutdown() {
    KillAll();
    _top.clear();
    _fresh.clear();
    _byId.clear();
    _spare.clear();
    _spareSequences.clear();
}

}  // namespace Platform
