// The replacement of the global allocation functions: each counts, then takes memory from malloc
// (or aligned_alloc), so that sanitizers still see every block. The stack gathering behind
// CRUSHLINE_ALLOC_STACKS keeps its table in static storage, so it allocates nothing itself.
#include "tests/alloc/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations made by static initialisers are counted too. It only rises;
// a scope works with the difference from its start.
std::atomic<uint64_t> g_allocations{0};

// Call stacks of the allocations made inside scopes, kept only when CRUSHLINE_ALLOC_STACKS is set.
class StackTable {
public:
    static constexpr int Depth = 28;
    static constexpr size_t Capacity = 4096;

    StackTable() {
        // Setting the variable at all turns the gathering on, and a text that is not a positive
        // number reports one stack. Without it _report stays 0, which means off.
        if (const char* v = std::getenv("CRUSHLINE_ALLOC_STACKS")) _report = std::max(1, std::atoi(v));
    }
    ~StackTable() { Report(); }

    bool Enabled() const { return _report > 0; }
    // The number of AllocationScopes alive on all threads; a count rather than a flag, so that
    // scopes may nest or overlap.
    std::atomic<int> Scopes{0};

    // The unwinder may allocate on its first use; the guard keeps that from recording itself.
    int Record() {
        static thread_local bool inside = false;
        // Count has already added the nested allocation to the total; it just gets no stack.
        if (inside) return -1;
        inside = true;
        int index = -1;
        Entry e;
        // The stack is taken and hashed before the lock, so other threads wait only for the table
        // search.
        e.Frames = backtrace(e.Stack.data(), Depth);
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < e.Frames; ++i) h = (h ^ reinterpret_cast<uintptr_t>(e.Stack[size_t(i)])) * 1099511628211ull;
        while (_lock.test_and_set(std::memory_order_acquire)) {
        }
        // Linear probing from the hash's slot, wrapping from 4095 to 0. Entries are not removed,
        // so the first with a Count of 0 proves the stack new, and an index once handed out stays
        // valid. When other stacks fill all 4096 slots, index stays -1 and this stack is not kept.
        for (size_t probe = 0; probe < Capacity; ++probe) {
            Entry& slot = _entries[(h + probe) % Capacity];
            if (slot.Count == 0) {
                slot = e;
                slot.Hash = h;
                slot.Count = 1;
                index = int((h + probe) % Capacity);
                break;
            }
            // The hash is a quick filter, and the addresses decide. Places beyond Frames are null
            // in both arrays, so they can be compared whole.
            if (slot.Hash == h && slot.Frames == e.Frames && slot.Stack == e.Stack) {
                ++slot.Count;
                index = int((h + probe) % Capacity);
                break;
            }
        }
        _lock.clear(std::memory_order_release);
        inside = false;
        return index;
    }
    // A block allocated at the stack of that index was freed again inside a churn scope.
    void Returned(int index) {
        // Negative means there is no stack to charge: -1 when none was recorded, -2 when the block
        // was not followed.
        if (index < 0) return;
        while (_lock.test_and_set(std::memory_order_acquire)) {
        }
        ++_entries[size_t(index)].Returned;
        _lock.clear(std::memory_order_release);
    }

private:
    struct Entry {
        std::array<void*, Depth> Stack{};
        int Frames = 0;
        uint64_t Hash = 0;
        uint64_t Count = 0;
        uint64_t Returned = 0;
    };

    void Report() {
        if (_report <= 0) return;
        // An array of pointers on the stack, since a vector would call the counted operator new.
        std::array<Entry*, Capacity> order{};
        size_t used = 0;
        for (Entry& e : _entries)
            if (e.Count) order[used++] = &e;
        // Stacks whose blocks were given back inside a churn scope come first.
        std::sort(order.begin(), order.begin() + long(used), [](Entry* a, Entry* b) {
            return a->Returned != b->Returned ? a->Returned > b->Returned : a->Count > b->Count;
        });
        std::fprintf(stderr, "allocation stacks inside scopes: %zu distinct\n", used);
        for (size_t i = 0; i < used && i < size_t(_report); ++i) {
            std::fprintf(stderr, "--- %llu allocations (%llu given back):\n",
                         static_cast<unsigned long long>(order[i]->Count),
                         static_cast<unsigned long long>(order[i]->Returned));
            // backtrace_symbols_fd writes straight to the descriptor, so anything still buffered
            // must go out first to keep each heading above its frames.
            std::fflush(stderr);
            backtrace_symbols_fd(order[i]->Stack.data(), order[i]->Frames, STDERR_FILENO);
        }
    }

    int _report = 0;
    std::atomic_flag _lock = ATOMIC_FLAG_INIT;
    std::array<Entry, Capacity> _entries{};
};

// The blocks allocated while a ChurnScope lives: an open-addressing set of addresses in static
// storage (a freed slot keeps a tombstone until the scope ends).
class BlockSet {
public:
    static constexpr size_t Capacity = size_t(1) << 17;  // twice the blocks followed

    std::atomic<bool> Active{false};

    // Clears everything under the lock and raises Active last, so that no allocation enters a
    // half-cleared set.
    void Start() {
        Lock();
        _slots.fill(nullptr);
        _returnedOf.fill(0);
        Tag.store(0, std::memory_order_relaxed);
        _held = _returned = _tombstones = 0;
        _overflowed = false;
        Unlock();
        Active.store(true, std::memory_order_release);
    }
    void Stop() { Active.store(false, std::memory_order_release); }

    std::atomic<int> Tag{0};

    void Add(void* p, int stack) {
        const int tag = Tag.load(std::memory_order_relaxed);
        Lock();
        // Tombstones use up room as well: 40,000 held blocks and 25,536 tombstones make 65,536,
        // and the next block is not followed. The limit keeps at least half the slots null, which
        // is what ends the probes here and in Remove.
        if (_held + _tombstones >= Capacity / 2) {
            _overflowed = true;
        } else {
            for (size_t i = Hash(p);; i = (i + 1) % Capacity)
                if (_slots[i] == nullptr || _slots[i] == Tombstone()) {
                    // A reused tombstone turns into a held block, so the sum checked above grows
                    // only when a null slot is taken.
                    if (_slots[i] == Tombstone()) --_tombstones;
                    _slots[i] = p;
                    _stacks[i] = stack;
                    _tags[i] = tag;
                    ++_held;
                    break;
                }
        }
        Unlock();
    }
    // The stack index of the block if it was followed (and is now forgotten), else -2.
    int Remove(void* p) {
        int stack = -2;
        Lock();
        // Only a null slot ends the search; tombstones are passed over. If two blocks hash to slot
        // 7, the second sits in 8, and nulling 7 when the first is freed would hide it.
        for (size_t i = Hash(p), n = 0; n < Capacity && _slots[i] != nullptr; i = (i + 1) % Capacity, ++n)
            if (_slots[i] == p) {
                _slots[i] = Tombstone();
                stack = _stacks[i];
                // Charged to the tag the block was allocated under, not the current one: a block
                // made under tag 10 and freed under tag 12 counts for 10.
                ++_returnedOf[size_t(_tags[i])];
                ++_tombstones;
                --_held;
                ++_returned;
                break;
            }
        Unlock();
        return stack;
    }
    // The figures are read without the lock, so read them while the scope is paused or no other
    // thread allocates.
    uint64_t Held() const { return _held; }
    uint64_t ReturnedOf(int tag) const {
        return tag >= 0 && tag < Testing::ChurnScope::MaxTags ? _returnedOf[size_t(tag)] : 0;
    }
    uint64_t Returned() const { return _returned; }
    bool Overflowed() const { return _overflowed; }

private:
    // Address 1 cannot be a real block, since malloc returns aligned addresses.
    static void* Tombstone() { return reinterpret_cast<void*>(uintptr_t(1)); }
    static size_t Hash(void* p) {
        // The low four bits are dropped because malloc's blocks are commonly 16-byte aligned,
        // which leaves those bits zero.
        return size_t((reinterpret_cast<uintptr_t>(p) >> 4) * 11400714819323198485ull) % Capacity;
    }
    void Lock() {
        while (_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    void Unlock() { _lock.clear(std::memory_order_release); }

    std::atomic_flag _lock = ATOMIC_FLAG_INIT;
    std::array<void*, Capacity> _slots{};
    std::array<int, Capacity> _stacks{};
    std::array<int, Capacity> _tags{};
    std::array<uint64_t, Testing::ChurnScope::MaxTags> _returnedOf{};
    uint64_t _held = 0, _returned = 0, _tombstones = 0;
    bool _overflowed = false;
};

BlockSet g_blocks;

// Built on first use, as an allocation may come before this file's globals are initialised. Its
// destructor writes the report at exit.
StackTable& Stacks() {
    static StackTable table;
    return table;
}

// Counts an allocation; returns the index of its recorded stack, or -1.
int Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    static StackTable& stacks = Stacks();
    if (stacks.Enabled() && stacks.Scopes.load(std::memory_order_relaxed) > 0) return stacks.Record();
    return -1;
}

void* Allocate(std::size_t size) {
    const int stack = Count();
    // malloc may return null for size 0, but operator new must return a real pointer, so one byte
    // is asked for.
    if (void* p = std::malloc(size ? size : 1)) {
        if (g_blocks.Active.load(std::memory_order_acquire)) g_blocks.Add(p, stack);
        return p;
    }
    throw std::bad_alloc();
}

void Free(void* p) noexcept {
    // The block leaves the set before it is freed; the other way round, another thread could be
    // given the same address and add it before this removal.
    if (p && g_blocks.Active.load(std::memory_order_acquire)) Stacks().Returned(g_blocks.Remove(p));
    std::free(p);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const int stack = Count();
    const auto a = static_cast<std::size_t>(alignment);
    // Rounded up because aligned_alloc expects a multiple of the alignment: 100 bytes at 64 give
    // 163 / 64 * 64 = 128. Size 0 rounds to 0 and takes one full alignment instead.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) {
        if (g_blocks.Active.load(std::memory_order_acquire)) g_blocks.Add(p, stack);
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace Testing {

uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

AllocationScope::AllocationScope() : _start(AllocationCount()) {
    Stacks().Scopes.fetch_add(1, std::memory_order_relaxed);
}

AllocationScope::~AllocationScope() {
    Stacks().Scopes.fetch_sub(1, std::memory_order_relaxed);
}

// All scopes share g_blocks, so starting a second one would wipe the first one's figures.
ChurnScope::ChurnScope() {
    g_blocks.Start();
}
ChurnScope::~ChurnScope() {
    g_blocks.Stop();
}
// Lowers Active only; the slots and figures stay readable.
void ChurnScope::Pause() {
    g_blocks.Stop();
}
// Does not clear as Start does, so blocks followed before the pause are still recognised when
// freed.
void ChurnScope::Resume() {
    g_blocks.Active.store(true, std::memory_order_release);
}
void ChurnScope::SetTag(int tag) {
    // The clamp keeps the tag a valid index into _returnedOf: 5000 becomes 4095 and -3 becomes 0.
    g_blocks.Tag.store(std::clamp(tag, 0, MaxTags - 1), std::memory_order_relaxed);
}
uint64_t ChurnScope::ReturnedOf(int tag) const {
    return g_blocks.ReturnedOf(tag);
}
uint64_t ChurnScope::Returned() const {
    return g_blocks.Returned();
}
uint64_t ChurnScope::Held() const {
    return g_blocks.Held();
}
bool ChurnScope::Overflowed() const {
    return g_blocks.Overflowed();
}

}  // namespace Testing

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms must turn bad_alloc into null, as an exception leaving a noexcept function
// ends the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
// The library's aligned forms do not go through the plain ones, so they need replacing too or
// their allocations would go uncounted.
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Every delete form ends in Free, since std::free takes blocks from malloc and aligned_alloc alike
// and needs neither size nor alignment.
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
