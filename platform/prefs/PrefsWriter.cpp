/*
 * Runs a single-slot hand-over between the main thread and one writer thread. Submit fills the
 * slot and wakes Run, which empties it, writes with the lock released and then records the outcome
 * for Flush and TakeFailure. The lock guards the slot and the outcome; _submitted is touched by
 * the main thread only, so Submit raises it without the lock.
 */
#include "platform/prefs/PrefsWriter.h"

#include "platform/loop/WorkerDelay.h"

#include <system_error>
#include <utility>

namespace Platform {

PrefsWriter::PrefsWriter(std::filesystem::path file) : _file(std::move(file)) {}

PrefsWriter::~PrefsWriter() {
    (void)Flush();
    {
        // _stop is set under the lock so that Run cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(_lock);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

uint64_t PrefsWriter::Submit(std::string text) {
    const uint64_t serial = ++_submitted;
    {
        std::lock_guard lock(_lock);
        _pending = std::move(text);
        _pendingSerial = serial;
    }
    if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    _wake.notify_one();
    return serial;
}

FileStatus PrefsWriter::Flush() {
    std::unique_lock lock(_lock);
    _idle.wait(lock, [&] { return _finished >= _submitted; });
    if (_failure && _failureSerial == _submitted) {
        _failureTaken = true;
        return *_failure;
    }
    return {};
}

std::optional<FileStatus> PrefsWriter::TakeFailure() {
    std::lock_guard lock(_lock);
    if (!_failure || _failureTaken || _failureSerial != _submitted) return std::nullopt;
    _failureTaken = true;
    return _failure;
}

void PrefsWriter::Run() {
    std::unique_lock lock(_lock);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || _pendingSerial != 0; });
        if (_pendingSerial == 0) return;  // asked to stop with nothing left to write
        std::string text = std::move(_pending);
        // Emptying the slot before unlocking lets Submit refill it during the write: if 2 and 3
        // arrive while 1 is written, 3 replaces 2 and _finished goes from 1 to 3.
        const uint64_t serial = std::exchange(_pendingSerial, 0);
        lock.unlock();
        WorkerDelay::Wait();
        std::error_code ec;
        std::filesystem::create_directories(_file.parent_path(), ec);
        FileStatus status = ec ? FileStatus{FileStatus::Kind::Failed,
                                            "cannot create " + _file.parent_path().string() + ": " + ec.message()}
                               : AtomicFile::Replace(_file, text);
        lock.lock();
        _finished = serial;
        if (status.Ok()) {
            _failure.reset();
            _durable.store(serial, std::memory_order_release);
        } else {
            _failure = std::move(status);
            _failureSerial = serial;
            _failureTaken = false;
        }
        _idle.notify_all();
    }
}

}  // namespace Platform
