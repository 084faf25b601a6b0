// Fuzz target over the preference file reader: any bytes either fail with a reason or give values
// that survive a write and a second read unchanged.
#include "platform/prefs/PrefsFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Platform;
    PrefsParseResult first = PrefsFormat::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first.Values) {
        if (first.Error.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    PrefsParseResult second = PrefsFormat::Parse(PrefsFormat::Serialize(*first.Values));
    if (!second.Values) {
        std::fprintf(stderr, "written values do not read back: %s\n", second.Error.c_str());
        std::abort();
    }
    if (*second.Values != *first.Values) {
        std::fprintf(stderr, "values changed in a write and read\n");
        std::abort();
    }
    return 0;
}
