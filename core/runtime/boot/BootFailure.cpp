/*
 * Keeps the first boot failure in function-local statics for the whole process, while logging each
 * report.
 */
#include "core/runtime/boot/BootFailure.h"

#include "platform/log/Log.h"

namespace Core::Settings::Initializer {

namespace {

std::string& FirstError() {
    static std::string error;
    return error;
}

// Held apart from the text, so a failure reported with an empty message still counts as one.
bool& Failed() {
    static bool failed = false;
    return failed;
}

}  // namespace

void BootFailure::Report(const std::string& error) {
    Platform::Log::Error("boot failed: {}", error);
    if (Failed()) return;
    Failed() = true;
    FirstError() = error;
}

bool BootFailure::HasFailed() {
    return Failed();
}

const std::string& BootFailure::Error() {
    return FirstError();
}

void BootFailure::ResetForTests() {
    Failed() = false;
    FirstError().clear();
}

}  // namespace Core::Settings::Initializer
