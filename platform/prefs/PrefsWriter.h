// PrefsWriter: puts a preference file on disk from a thread of its own, so that the frame never
// waits for the disk. The main thread hands over whole file texts; a text whose write has not begun
// is replaced by a newer one (only the latest state matters), every write is an atomic replace
// (AtomicFile), and Flush waits until the latest text is in the file or has failed.
#pragma once

#include "platform/prefs/AtomicFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Platform {

class PrefsWriter {
public:
    /// A writer of `file`; its folder is made at the first write. The thread starts with the first text.
    explicit PrefsWriter(std::filesystem::path file);
    /// Flushes, then stops the thread.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    /// Main thread: hands over the file's next contents and returns their serial (1, 2, ...). A text
    /// handed over earlier whose write has not begun is dropped.
    uint64_t Submit(std::string text);
    /// Main thread: waits until the latest text handed over is in the file or its write failed; the
    /// status of that write (Ok when nothing was ever handed over).
    FileStatus Flush();
    /// Main thread, without waiting: the failure of the latest finished write when it failed and no
    /// newer text is waiting, reported once.
    [[nodiscard]] std::optional<FileStatus> TakeFailure();
    /// Any thread: the serial of the newest text known to be in the file (0 before the first).
    [[nodiscard]] uint64_t DurableSerial() const { return _durable.load(std::memory_order_acquire); }
    /// Main thread: the serial of the latest text handed over (0 before the first).
    [[nodiscard]] uint64_t SubmittedSerial() const { return _submitted; }

private:
    void Run();

    std::filesystem::path _file;
    std::mutex _lock;
    std::condition_variable _wake;  // a text waits, or the writer is to stop
    std::condition_variable _idle;  // a write finished
    std::string _pending;
    uint64_t _pendingSerial = 0;  // 0: nothing waits
    uint64_t _finished = 0;       // the serial of the newest finished write, failed or not
    std::optional<FileStatus> _failure;
    uint64_t _failureSerial = 0;
    bool _failureTaken = false;
    bool _stop = false;
    uint64_t _submitted = 0;
    std::atomic<uint64_t> _durable{0};
    std::thread _thread;
};

}  // namespace Platform
