// PrefsService: the running engine's preference store and the end-of-frame save. Each engine has its
// own store (memory-only until Prefs::Open gives it a folder), so tests with a fresh engine start empty.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/prefs/PrefsStore.h"

#include <filesystem>
#include <memory>

namespace Platform {

class PrefsService : public EngineService {
public:
    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Storage; }
    PrefsService();
    /// Saves what is still unsaved (changes made while the engine's objects were torn down).
    ~PrefsService() override;

    /// The store that Prefs reads and writes.
    [[nodiscard]] PrefsStore& Store() { return *_store; }
    /// Saves the current store if it has a file, then opens `folder`/prefs.json in its place.
    void Open(const std::filesystem::path& folder);
    /// Saves the current store, then goes back to an empty memory-only store.
    void Close();

    /// End of every frame: when the frame changed something, hands the store's text to its writer
    /// thread (the frame does not wait for the disk).
    void EndFrame() override;
    /// Before the engine goes away: writes what changed.
    void Shutdown() override;

private:
    std::unique_ptr<PrefsStore> _store;
};

}  // namespace Platform
