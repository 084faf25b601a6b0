// Clears the framework's process-wide statics (service instances, the settings cache, the boot
// flag, the sent-once analytics flag, the game's service and root instances), so a test that boots starts as a fresh
// process would.
#pragma once

namespace Testing {

void ResetFrameworkStatics();

}  // namespace Testing
