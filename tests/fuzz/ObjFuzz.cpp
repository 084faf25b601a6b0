// Fuzz target over the OBJ mesh reader: the input is the text of an OBJ file. It must give a mesh
// whose indices, submeshes and numbers are sound, or a std::runtime_error that names the file;
// anything else (a crash, a hang, another exception, a sanitizer report) is a fault.
#include "platform/render/Mesh.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

bool Finite(Platform::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto mesh = Platform::Mesh::ParseObj(text, "fuzz.obj");
        if (!mesh || mesh->Indices().empty() || mesh->Indices().size() % 3 != 0) __builtin_trap();
        for (uint32_t i : mesh->Indices())
            if (i >= mesh->VertexCount()) __builtin_trap();
        uint64_t covered = 0;
        for (const Platform::Mesh::Submesh& s : mesh->Submeshes()) {
            if (uint64_t(s.FirstIndex) + s.IndexCount > mesh->Indices().size()) __builtin_trap();
            covered += s.IndexCount;
        }
        if (covered != mesh->Indices().size()) __builtin_trap();
        for (const Platform::Mesh::Vertex& v : mesh->Vertices())
            if (!Finite(v.Position) || !Finite(v.Normal) || !std::isfinite(v.Uv.x) || !std::isfinite(v.Uv.y))
                __builtin_trap();
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).find("fuzz.obj") == std::string_view::npos) __builtin_trap();
    }
    return 0;
}
