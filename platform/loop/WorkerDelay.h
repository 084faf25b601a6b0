// WorkerDelay: a debugging aid that holds back every job the engine's worker threads run (the crowd
// update, a scene file's parse, a save's write) by a set time before it starts. A run must depend
// only on its seed and its input; with the workers made late on purpose, a result taken before its
// thread has finished shows at once instead of only on a heavily loaded machine.
#pragma once

namespace Platform {

class WorkerDelay {
public:
    /// Every worker job from now on waits `milliseconds` before it starts (0, the default: none).
    /// Negative values count as 0.
    static void Set(int milliseconds);
    [[nodiscard]] static int Milliseconds();
    /// Called by a worker thread at the start of a job: waits the set time, if any.
    static void Wait();
};

}  // namespace Platform
