// Fuzz target over the input-script reader: any bytes either fail with a reason naming a line, or
// give events in frame order inside the reference screen that survive a write and a second read,
// and that queue into an InputState without fault.
#include "platform/input/InputScript.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Platform;
    InputScriptParse first = InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first.Events) {
        if (first.Error.rfind("line ", 0) != 0) std::abort();  // a refusal names its line
        return 0;
    }
    int64_t last = 0;
    for (const InputScriptEvent& e : *first.Events) {
        if (e.Frame < last || e.Position.x < 0 || e.Position.x > 540 || e.Position.y < 0 || e.Position.y > 960)
            std::abort();
        last = e.Frame;
    }
    InputScriptParse second = InputScript::Parse(InputScript::Serialize(*first.Events));
    if (!second.Events || second.Events->size() != first.Events->size()) {
        std::fprintf(stderr, "written events do not read back: %s\n", second.Error.c_str());
        std::abort();
    }
    for (size_t i = 0; i < first.Events->size(); ++i) {
        InputScriptEvent a = (*first.Events)[i], b = (*second.Events)[i];
        a.Line = b.Line = 0;
        if (!(a == b)) std::abort();
    }
    InputState input;
    InputScript script(std::move(*first.Events));
    script.QueueFrame(last, input);
    input.Sample();
    if (!script.Finished()) std::abort();
    return 0;
}
