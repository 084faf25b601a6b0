// Fuzz target over the content loader: the input is the text of a scene file. Any outcome other
// than objects made or a ContentError (a crash, a hang, another exception, a sanitizer report) is
// a fault. Templates and assets named by the input are read from the sample content.
#include "platform/content/AssetStore.h"
#include "platform/content/ContentDocument.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneBuilder.h"
#include "platform/content/TemplateStore.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/math/Curve.h"
#include "tests/platform/content/ContentProbe.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

namespace Testing {

// Fields of the map and curve kinds, which no sample component has.
class FuzzTable : public Platform::Component {
public:
    std::map<ProbeMode, std::vector<ProbeNested>> _perMode;
    std::map<std::string, Platform::Ref<Platform::SceneObject>> _named;
    Platform::Curve _curve;
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_perMode", &FuzzTable::_perMode)
            .Field("_named", &FuzzTable::_named)
            .Field("_curve", &FuzzTable::_curve);
    }
};

}  // namespace Testing

PLATFORM_REGISTER_TYPE(Testing::FuzzTable);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool setUp = [] {
        Platform::Log::SetLevel(Platform::LogLevel::Off);
        Platform::ContentRoot::SetDir(CRUSHLINE_TEST_DATA_DIR "/content");
        return true;
    }();
    (void)setUp;

    Platform::Engine engine;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Platform::ContentDocument doc = Platform::ContentDocument::Parse("fuzz/Scene.json", text);
        Platform::Scene& scene = engine.CreateScene("Fuzz", -1);
        Platform::SceneBuilder builder(scene, std::move(doc));
        builder.Finish();
    } catch (const Platform::ContentError& e) {
        if (e.Problems().empty()) __builtin_trap();  // an error must say what is wrong
    }
    engine.RunFrame(1.f / 60.f);
    Testing::ContentProbe::Log().clear();
    return 0;
}
