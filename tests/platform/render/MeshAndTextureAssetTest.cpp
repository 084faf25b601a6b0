// Meshes (OBJ) and textures (PNG) are assets: content refers to them by path, the asset store reads
// each once, and a missing or broken file is a content error naming the file and the field that
// refers to it when that content loads.
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "platform/render/Material.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "tests/platform/content/ContentFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace Platform;
using ::testing::HasSubstr;

// 2 x 2 RGBA: top row red, green; bottom row blue, white at half alpha.
const uint8_t kPng2x2[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x13, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49,
    0x49, 0x09, 0x78, 0x9c, 0x51, 0x17, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A unit square whose four corners each pair a position with the texture coordinate of the same
// number, so it needs exactly four vertices. OBJ numbers start at 1.
const char* kQuadObj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n";

// GoogleTest builds a new fixture for each test, so every test starts from the same small set of
// good files and adds its own broken ones.
class MeshAndTextureAssetTest : public Testing::ContentTest {
protected:
    // The scene list starts empty; a test that wants to load a scene must write build.json again
    // and have the loader reread it.
    MeshAndTextureAssetTest() {
        UseScratchContent();
        Write("build.json", R"({"scenes": []})");
        Write("meshes/Quad.obj", kQuadObj);
        // The length is passed explicitly because the PNG holds zero bytes, at which a plain C
        // string would end.
        Write("textures/Checker.png", std::string(reinterpret_cast<const char*>(kPng2x2), sizeof kPng2x2));
        Write("materials/Checker.json",
              R"({"type": "Platform::Material", "_texture": {"asset": "textures/Checker.png"}})");
        // Serves only as a file of the wrong kind for a mesh field.
        Write("sounds/Beep.wav", "RIFF");
    }
    // Both arguments are spliced in as raw JSON, so a mesh must be a complete value such as null
    // or an asset object, while an empty material gives an empty list. The order of the two
    // components is fixed by the expected messages, which name /components/0/_mesh and
    // /components/1/_materials/0.
    static std::string Statue(const std::string& mesh, const std::string& material) {
        return R"({"objects": [{"name": "Statue", "components": [
                   {"type": "Platform::MeshFilter", "_mesh": )" +
               mesh + R"(}, {"type": "Platform::MeshRenderer", "_materials": [)" + material + "]}]}]}";
    }
    // Runs the whole content check anew on each call. It also reports files that build.json
    // doesn't list, which the tests below rely on.
    static std::vector<std::string> Problems() {
        std::vector<std::string> lines;
        for (const ContentProblem& p : ContentCheck::Run().Problems) lines.push_back(p.ToString());
        return lines;
    }
};

TEST_F(MeshAndTextureAssetTest, ContentNamesMeshAndTextureFilesAndEachLoadsOnce) {
    Write("scenes/Statue.json", Statue(R"({"asset": "meshes/Quad.obj"})", R"({"asset": "materials/Checker.json"})"));
    Write("build.json", R"({"scenes": ["scenes/Statue.json"]})");
    // The constructor wrote an empty scene list, so the new one has to be read before scene 0 can
    // be loaded.
    Loader().ReloadBuild();
    Scene& scene = LoadNow(0);
    SceneObject& statue = scene.Roots().at(0)->GetObject();
    // This shared pointer is held to the end of the test. It keeps the first mesh alive after the
    // store is cleared, so the mesh read later can't land at the same address and the final
    // inequality means something.
    std::shared_ptr<const Mesh> mesh = statue.GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->VertexCount(), 4u);
    EXPECT_EQ(mesh->Indices().size(), 6u) << "the quad is split into two triangles";

    const Material* material = statue.GetComponent<MeshRenderer>()->DrawnMaterial(0);
    ASSERT_NE(material, nullptr);
    // Asserted rather than expected, because the texture is dereferenced just below. The same goes
    // for the sizes, without which the 16 expected bytes (2 x 2 pixels of 4) would make no sense.
    ASSERT_NE(material->MainTexture(), nullptr);
    EXPECT_EQ(material->TexturePath(), "textures/Checker.png");
    const Texture& t = *material->MainTexture();
    ASSERT_EQ(t.Width(), 2);
    ASSERT_EQ(t.Height(), 2);
    // Bottom row first: blue, then white at half alpha; then the top row: red, green.
    EXPECT_THAT(t.Pixels(), ::testing::ElementsAre(0, 0, 255, 255, 255, 255, 255, 128, 255, 0, 0, 255, 0, 255, 0, 255));

    // Code asking for the same file gets the store's copy.
    MeshFilter& other = SceneObject::Create("Other").AddComponent<MeshFilter>();
    other.SetMeshPath("meshes/Quad.obj");
    EXPECT_EQ(other.SharedMesh(), mesh);
    // A cleared store reads the file again.
    AssetStore::Instance().Clear();
    // The test still holds the mesh, yet the filter gives null: what a filter returns depends on
    // the store, not on whether the mesh is alive elsewhere.
    EXPECT_EQ(statue.GetComponent<MeshFilter>()->SharedMesh(), nullptr) << "the asset went with the store";
    other.SetMeshPath("meshes/Quad.obj");
    EXPECT_NE(other.SharedMesh(), mesh);
}

// A file that can't be loaded gives two problems, one for the file itself and one for the field
// that names it. A sound file of the wrong kind does too, but a material in a mesh field gives
// only the field's problem, since the material itself loads.
TEST_F(MeshAndTextureAssetTest, MissingBrokenAndWrongFilesNameTheFileAndTheField) {
    Write("meshes/Broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2\n");
    // Cut to the first 40 bytes, it still starts as a PNG and so fails later, in decoding. The
    // next file has the right extension but the wrong content and is turned away as not being an
    // image.
    Write("textures/Broken.png", std::string(reinterpret_cast<const char*>(kPng2x2), 40));
    Write("textures/NotAnImage.png", "GIF89a.......");
    // Mesh and Material are handed to Statue as they stand. Says lists a piece of each expected
    // problem, and the list must be complete.
    struct Case {
        const char* Name;
        std::string Mesh, Material;
        std::vector<std::string> Says;
    } cases[] = {
        {"missing mesh",
         R"({"asset": "meshes/Missing.obj"})",
         "",
         {"meshes/Missing.obj: (file): missing file",
          "scenes/Statue.json: /objects/0/components/0/_mesh: asset 'meshes/Missing.obj' could not be loaded"}},
        {"broken mesh",
         R"({"asset": "meshes/Broken.obj"})",
         "",
         {"meshes/Broken.obj: (file): Mesh::ParseObj: meshes/Broken.obj line 3: a face needs three corners",
          "scenes/Statue.json: /objects/0/components/0/_mesh: asset 'meshes/Broken.obj' could not be loaded"}},
        {"a sound where a mesh goes",
         R"({"asset": "sounds/Beep.wav"})",
         "",
         {"sounds/Beep.wav: (file):",
          "scenes/Statue.json: /objects/0/components/0/_mesh: asset 'sounds/Beep.wav' could not be loaded"}},
        {"a material where a mesh goes",
         R"({"asset": "materials/Checker.json"})",
         "",
         {"scenes/Statue.json: /objects/0/components/0/_mesh: wrong reference type: asset 'materials/Checker.json' is "
          "a "
          "Platform::Material, expected Platform::MeshAsset"}},
        {"missing texture",
         "null",
         R"({"asset": "materials/Missing.json"})",
         {"materials/Missing.json: (file): missing file",
          "scenes/Statue.json: /objects/0/components/1/_materials/0: asset 'materials/Missing.json' could not be "
          "loaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cases share one store and one scene path, so clearing makes each case read its files
        // afresh instead of meeting what an earlier one left.
        AssetStore::Instance().Clear();
        Write("scenes/Statue.json", Statue(c.Mesh, c.Material));
        std::vector<::testing::Matcher<std::string>> expected;
        for (const std::string& s : c.Says) expected.push_back(HasSubstr(s));
        // Order is free but the number is not: one problem too many fails the case as surely as a
        // missing one.
        EXPECT_THAT(Problems(), ::testing::UnorderedElementsAreArray(expected));
    }

    // Textures named by a material: missing, cut short, not an image at all.
    std::filesystem::remove(ContentRoot::Resolve("scenes/Statue.json"));
    // No scene refers to these three materials; the check finds them by itself.
    Write("materials/Three.json", R"({"type": "Platform::Material", "_texture": {"asset": "textures/Missing.png"}})");
    Write("materials/Four.json", R"({"type": "Platform::Material", "_texture": {"asset": "textures/Broken.png"}})");
    Write("materials/Five.json", R"({"type": "Platform::Material", "_texture": {"asset": "textures/NotAnImage.png"}})");
    // A UI image and a world sprite name their textures the same way.
    Write("scenes/Hud.json", R"({"objects": [{"name": "Icon", "components": [
        {"type": "Platform::Image", "_sprite": {"Texture": {"asset": "textures/Missing.png"}}},
        {"type": "Platform::SpriteRenderer", "_sprite": {"asset": "textures/Broken.png"}}]}]})");
    // Broken.png and the other textures must be read again for this check, with nothing kept from
    // the cases above.
    AssetStore::Instance().Clear();
    // Missing.png and Broken.png are each named by both the scene and a material, yet each file's
    // own problem is listed once. That makes eight: three for files, three for materials and two
    // for the scene.
    EXPECT_THAT(Problems(),
                ::testing::UnorderedElementsAre(
                    "scenes/Hud.json: /objects/0/components/0/_sprite/Texture: asset 'textures/Missing.png' could "
                    "not be loaded",
                    "scenes/Hud.json: /objects/0/components/1/_sprite: asset 'textures/Broken.png' could not be loaded",
                    HasSubstr("textures/Missing.png: (file): missing file"),
                    "materials/Three.json: /_texture: asset 'textures/Missing.png' could not be loaded",
                    HasSubstr("textures/Broken.png: (file): Texture: textures/Broken.png: cannot decode the image"),
                    "materials/Four.json: /_texture: asset 'textures/Broken.png' could not be loaded",
                    "textures/NotAnImage.png: (file): Texture: textures/NotAnImage.png: not a PNG or JPEG file",
                    "materials/Five.json: /_texture: asset 'textures/NotAnImage.png' could not be loaded"));
}

TEST_F(MeshAndTextureAssetTest, CodeThatSetsFilesGetsTheContentError) {
    // A failed SetTexture on a new material leaves it without a texture, and the same material
    // still accepts a good file afterwards.
    Material& m = Material::Create("M");
    EXPECT_THROW(m.SetTexture("textures/Missing.png"), ContentError);
    EXPECT_EQ(m.MainTexture(), nullptr);
    m.SetTexture("textures/Checker.png");
    EXPECT_EQ(m.MainTexture()->Width(), 2);
    try {
        // The file exists and loads, but as a mesh, so the error names the kind found instead of a
        // missing file.
        m.SetTexture("meshes/Quad.obj");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(),
                    HasSubstr("meshes/Quad.obj: (file): expected an image file (.png), found a Platform::MeshAsset"));
    }
    m.SetTexture("");
    EXPECT_EQ(m.TexturePath(), "");

    // A 3 x 1 PNG whose second chunk claims about 1.2 GB: refused before the decoder sizes a buffer by it.
    const std::vector<uint8_t> lying = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,   0,   13,
                                        'I',  'H', 'D', 'R', 0,    0,    0,    3,    0,    0,   0,   1,
                                        8,    0,   0,   0,   0,    0x3e, 0x8b, 0x4b, 0x68, 'I', 'D', 'A',
                                        'T',  'I', 'D', 'A', 'T',  0x78, 0xda, 0x63, 0x60};
    // The bytes go straight to the decoder, so the error carries the name passed in. In a PNG the
    // 8-byte signature and the 25-byte header chunk come first, which puts the second chunk at
    // byte 33.
    try {
        (void)Texture::FromImageBytes(lying, "lying.png");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("lying.png: the PNG chunk at byte 33 runs past the end of the file"));
    }

    // A 2 x 2 image needs 16 bytes at four per pixel, so 15 are refused, while 8 are exactly right
    // for 1 x 2.
    EXPECT_THROW(Texture::FromPixels("T", 2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
    EXPECT_EQ(Texture::FromPixels("T", 1, 2, std::vector<uint8_t>(8))->Height(), 2);
}

}  // namespace
