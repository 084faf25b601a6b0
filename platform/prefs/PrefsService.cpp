#include "platform/prefs/PrefsService.h"

namespace Platform {

PrefsService::PrefsService() : _store(std::make_unique<PrefsStore>()) {}

PrefsService::~PrefsService() {
    try {
        _store->Save();
    } catch (...) {
        // Logging itself failed while the process goes down; there is nobody left to tell.
    }
}

void PrefsService::Open(const std::filesystem::path& folder) {
    _store->Save();
    _store = std::make_unique<PrefsStore>(folder);
}

void PrefsService::Close() {
    _store->Save();
    _store = std::make_unique<PrefsStore>();
}

void PrefsService::EndFrame() {
    _store->SaveInBackground();
}

void PrefsService::Shutdown() {
    _store->Save();
}

}  // namespace Platform
