/*
 * Builds scene objects and components from a parsed JSON tree and fills their fields through type
 * descriptions. ReadObject recurses through children, hands entries with a "template" key to
 * ReadPlaced, and both reach ReadComponent, ReadFields and ReadValue. Faults are added to
 * _problems and reading goes on where it can, until ThrowIfProblems raises them together.
 * References by id are only queued while reading, so ResolveRefs has to run after the entries are
 * read and while the fields it will write are still at the same addresses.
 */
#include "platform/content/ContentReader.h"

#include "platform/content/Asset.h"
#include "platform/content/AssetStore.h"
#include "platform/content/TemplateStore.h"
#include "platform/loop/Engine.h"
#include "platform/math/Curve.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"

#include <fmt/format.h>

#include <cstring>
#include <limits>

namespace Platform {
namespace {

using Json = nlohmann::json;
// Bounds the recursion between ReadObject and ReadChildren, which uses call stack for each level.
// Depth 64 is still read and depth 65 is refused.
constexpr int MaxDepth = 64;

std::string FieldList(const TypeInfo& type) {
    std::string names;
    // The separator goes in front of each name but the first, giving "_speed, _lives". The
    // fallback text below completes the message as "its fields: it has none".
    for (const FieldInfo& f : type.Fields()) names += (names.empty() ? "" : ", ") + f.Name;
    return names.empty() ? "it has none" : names;
}

std::string MemberList(const EnumInfo& info) {
    std::string names;
    for (const EnumInfo::Member& m : info.Members()) names += (names.empty() ? "" : ", ") + m.Name;
    return names;
}

// Copies a template object's own values, components and children into `to` (under construction).
void CopyInto(const SceneObject& from, SceneObject& to, std::unordered_map<Handle, Handle>& remap,
              std::vector<std::pair<Component*, Component*>>& pairs, size_t& made) {
    // The map leads from each template handle to the handle of its copy. ReadPlaced passes it to
    // CopyReflectedFields and also uses it to find the component that an override names.
    remap[from.GetHandle()] = to.GetHandle();
    to.SetTag(from.Tag());
    to.SetLayer(from.Layer());
    to.SetActive(from.ActiveSelf());
    const Transform& ft = from.GetTransform();
    Transform& tt = to.GetTransform();
    tt.SetLocalPositionAndRotation(ft.LocalPosition(), ft.LocalRotation());
    tt.SetLocalScale(ft.LocalScale());
    for (size_t i = 0; i < from.ComponentCount(); ++i) {
        Component& c = from.ComponentAt(i);
        if (!c.IsAlive()) continue;
        Component& copy = to.AddComponent(c.Type());
        copy.SetEnabled(c.Enabled());
        remap[c.GetHandle()] = copy.GetHandle();
        // Field values are not copied yet. A field may refer to a component or child that is made
        // later in this walk, so ReadPlaced copies fields only once the map is complete.
        pairs.emplace_back(&copy, &c);
    }
    for (Transform* child : ft.Children()) {
        const SceneObject& fc = child->GetObject();
        if (!fc.IsAlive()) continue;
        SceneObject& tc = Engine::Current().CreateObject(fc.Name(), &tt);
        // Counts the children only; the root of the copy was already counted by MakeObject.
        ++made;
        CopyInto(fc, tc, remap, pairs, made);
    }
}

// The first component in the hierarchy (this object first, then depth first) that `match` accepts.
template <class F>
Component* FindInHierarchy(const SceneObject& object, const F& match) {
    // An object's own components are tried before its children, so a match on the root wins over
    // one deeper down. Components that are no longer alive are passed over.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (c.IsAlive() && match(c)) return &c;
    }
    for (Transform* child : object.GetTransform().Children())
        if (Component* c = FindInHierarchy(child->GetObject(), match)) return c;
    return nullptr;
}

// With `integers` set, a number written as 1.0 is refused, because JSON keeps it as a
// floating-point value. The size must match exactly, so callers can index the elements without
// further tests.
bool IsNumberArray(const Json& v, size_t size, bool integers) {
    if (!v.is_array() || v.size() != size) return false;
    for (const Json& e : v)
        if (integers ? !e.is_number_integer() : !e.is_number()) return false;
    return true;
}

// Returns -1 for a character that is not a hex digit, which the caller tests before combining two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColour(const std::string& text, Rgba& out) {
    // The length test comes first, since the index below and the pair reads in the loop rely on
    // it.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Each step reads two digits after the '#': i = 0 takes characters 1 and 2 for red, i = 2
    // takes 3 and 4 for green. With 7 characters the loop stops at i = 6 and alpha stays 1.
    // "#FF8000" gives 1, 128 / 255 (about 0.502), 0 and alpha 1.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = Rgba(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

// Accepts null: each cast then yields null and the general text is returned. ResolveRefs depends
// on this when an id's object no longer exists.
std::string TypeNameOf(const EngineObject* object) {
    if (auto* c = dynamic_cast<const Component*>(object)) return c->Type().Name();
    if (auto* a = dynamic_cast<const Asset*>(object)) return a->Type().Name();
    if (dynamic_cast<const SceneObject*>(object)) return "Platform::SceneObject";
    return "an engine object";
}

void ContentReader::Problem(std::string pointer, std::string message) {
    _problems.push_back({_file, std::move(pointer), std::move(message)});
}

void ContentReader::Absorb(const ContentError& error) {
    // The problems keep the file names they came with, so a fault inside a template or asset
    // points at that file and not at the one being read.
    for (const ContentProblem& p : error.Problems()) _problems.push_back(p);
}

void ContentReader::ThrowIfProblems() const {
    if (!_problems.empty()) throw ContentError(_problems);
}

// Returns nothing, like Problem, so that void readers can report a fault and leave in a single
// return statement.
void ContentReader::Expect(const std::string& pointer, std::string_view expected, const Json& found) {
    Problem(pointer, fmt::format("expected {}, found {}", expected, ContentJson::KindOf(found)));
}

// Only reports; the entry has been read by the time this runs. A misspelt optional key would
// otherwise be ignored without a word. The entry must be a JSON object, because the iterator's
// key() works for objects only.
void ContentReader::CheckKeys(const Json& entry, const std::string& pointer,
                              std::initializer_list<std::string_view> allowed, std::string_view what) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == it.key();
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        Problem(ContentJson::Member(pointer, it.key()),
                fmt::format("unknown key '{}' in {} (expected one of: {})", it.key(), what, list));
    }
}

SceneObject& ContentReader::MakeObject(Scene& scene, Transform* parent, std::string name) {
    Engine& engine = Engine::Current();
    ++_objectsMade;
    // Only an object without a parent goes through BeginConstruction and into _roots; a child
    // hangs below a root that has already been handled. Roots made in a Templates scene skip
    // BeginConstruction.
    if (parent) return engine.CreateObject(std::move(name), parent);
    SceneObject& root = engine.CreateObjectIn(scene, std::move(name));
    if (scene.Kind() != SceneKind::Templates) engine.BeginConstruction(root);
    _roots.push_back(&root);
    return root;
}

void ContentReader::RegisterId(const Json& entry, const std::string& pointer, Handle handle) {
    auto it = entry.find("id");
    // An id is optional, but one that is present must be a non-empty string.
    if (it == entry.end()) return;
    std::string place = ContentJson::Member(pointer, "id");
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        return Expect(place, "a non-empty string id", *it);
    const std::string& id = it->get_ref<const std::string&>();
    // Objects and components share this one id table. On a duplicate, emplace leaves the first
    // entry in place, so later references still resolve to the first holder while the second is
    // reported.
    auto [slot, added] = _ids.emplace(id, handle);
    if (!added) {
        Problem(place, fmt::format("duplicate id '{}' (first used at {})", id, _idPlaces[id]));
        return;
    }
    // The top-level entry has an empty pointer, which would leave a gap in the "first used at"
    // message, so it is kept as "/".
    _idPlaces[id] = pointer.empty() ? "/" : pointer;
}

SceneObject* ContentReader::ReadObject(const Json& entry, const std::string& pointer, Scene& scene, Transform* parent,
                                       int depth) {
    if (depth > MaxDepth) {
        Problem(pointer, fmt::format("objects nested too deep (more than {} levels)", MaxDepth));
        return nullptr;
    }
    if (!entry.is_object()) {
        Expect(pointer, "an object entry (a JSON object)", entry);
        return nullptr;
    }
    // Placed templates accept a different set of keys and take their default name from the
    // template, so they go their own way before the name is required here.
    if (entry.contains("template")) return ReadPlaced(entry, pointer, scene, parent, depth);

    // A missing or wrong name is reported, yet the object is still made under this stand-by name
    // so that faults in its components and children come out in the same pass.
    std::string name = "Object";
    auto nameIt = entry.find("name");
    if (nameIt == entry.end())
        Problem(pointer, "missing \"name\" of the object");
    else if (!nameIt->is_string())
        Expect(ContentJson::Member(pointer, "name"), "a string", *nameIt);
    else
        name = nameIt->get<std::string>();

    // The object has to exist first: its handle goes into the id table, and components and
    // children attach to it.
    SceneObject& object = MakeObject(scene, parent, std::move(name));
    RegisterId(entry, pointer, object.GetHandle());
    ReadProperties(entry, pointer, object);
    if (auto it = entry.find("components"); it != entry.end()) {
        std::string place = ContentJson::Member(pointer, "components");
        if (!it->is_array()) {
            Expect(place, "an array of components", *it);
        } else {
            for (size_t i = 0; i < it->size(); ++i) ReadComponent((*it)[i], ContentJson::Element(place, i), object);
        }
    }
    ReadChildren(entry, pointer, scene, object, depth);
    CheckKeys(entry, pointer,
              {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
              "an object entry");
    return &object;
}

void ContentReader::ReadChildren(const Json& entry, const std::string& pointer, Scene& scene, SceneObject& object,
                                 int depth) {
    auto it = entry.find("children");
    if (it == entry.end()) return;
    std::string place = ContentJson::Member(pointer, "children");
    if (!it->is_array()) return Expect(place, "an array of object entries", *it);
    // The returned pointer is not needed. A child that fails has reported its own problem, and its
    // siblings are still read.
    for (size_t i = 0; i < it->size(); ++i)
        ReadObject((*it)[i], ContentJson::Element(place, i), scene, &object.GetTransform(), depth + 1);
}

// Copies the template's hierarchy, copies field values, and then applies the entry on top: name,
// id, properties, overrides, added components and added children. Later steps win, so this order
// decides which value stays. A template that cannot be loaded gives null and a problem.
SceneObject* ContentReader::ReadPlaced(const Json& entry, const std::string& pointer, Scene& scene, Transform* parent,
                                       int depth) {
    const Json& pathValue = entry["template"];
    std::string pathPlace = ContentJson::Member(pointer, "template");
    if (!pathValue.is_string()) {
        Expect(pathPlace, "a template path string", pathValue);
        return nullptr;
    }
    const std::string& path = pathValue.get_ref<const std::string&>();
    const TemplateStore::Record* record = nullptr;
    try {
        record = &TemplateStore::Instance().Get(path);
    } catch (const ContentError& e) {
        // Two kinds of problem are recorded: the causes, under the files they occurred in, and the
        // place in this file that asked for the template.
        Absorb(e);
        Problem(pathPlace, fmt::format("template '{}' could not be loaded", path));
        return nullptr;
    }
    // The record can outlive its root object, so the reference is tested before anything is
    // copied.
    SceneObject* from = record->Root.Get();
    if (!from) {
        Problem(pathPlace, fmt::format("template '{}' has been destroyed", path));
        return nullptr;
    }

    SceneObject& root = MakeObject(scene, parent, from->Name());
    std::unordered_map<Handle, Handle> remap;
    std::vector<std::pair<Component*, Component*>> pairs;
    CopyInto(*from, root, remap, pairs, _objectsMade);
    // Runs after the whole copy, when the map knows every copied object and component, so that
    // references within the template can be led to the copies.
    for (auto& [copy, original] : pairs)
        CopyReflectedFields(original->Type(), static_cast<Component*>(copy), static_cast<const Component*>(original),
                            remap);

    if (auto it = entry.find("name"); it != entry.end()) {
        if (it->is_string())
            root.SetName(it->get<std::string>());
        else
            Expect(ContentJson::Member(pointer, "name"), "a string", *it);
    }
    // This adds only the placed root to this file's id table. Ids used inside the template stay in
    // record->Ids, where only the override keys below look them up.
    RegisterId(entry, pointer, root.GetHandle());
    ReadProperties(entry, pointer, root);

    if (auto it = entry.find("overrides"); it != entry.end()) {
        std::string place = ContentJson::Member(pointer, "overrides");
        if (!it->is_object()) {
            Expect(place, "an object of component ids or types to field values", *it);
        } else {
            for (auto o = it->begin(); o != it->end(); ++o) {
                std::string at = ContentJson::Member(place, o.key());
                Component* target = nullptr;
                // A key is tried as a template id first and as a type name second. An id leads to
                // a template handle, and the map turns that into the handle of the copy. The
                // override therefore changes this placement and leaves the template as it was.
                if (auto id = record->Ids.find(o.key()); id != record->Ids.end()) {
                    auto mapped = remap.find(id->second);
                    EngineObject* named = mapped == remap.end() ? nullptr : ObjectRegistry::Resolve(mapped->second);
                    target = dynamic_cast<Component*>(named);
                    // The id may belong to an object instead of a component, or to something that
                    // was not copied; neither has fields to set.
                    if (!target) {
                        Problem(at, fmt::format("'{}' names an object of template '{}'; overrides set component fields",
                                                o.key(), path));
                        continue;
                    }
                } else {
                    const TypeInfo* type = TypeRegistry::Find(o.key());
                    // A registered type matches through IsInstance, an unregistered name only by
                    // exact comparison. The first match in hierarchy order is taken, so the second
                    // of two equal components has to be addressed by its id.
                    target = FindInHierarchy(root, [&](const Component& c) {
                        return type ? type->IsInstance(&c) : c.Type().Name() == o.key();
                    });
                }
                if (!target) {
                    Problem(at, fmt::format("no component with id or type '{}' in template '{}'", o.key(), path));
                    continue;
                }
                if (!o->is_object()) {
                    Expect(at, "an object of field values", *o);
                    continue;
                }
                // The enabled state belongs to the component itself and is not looked up as a
                // field, so it is handled here and passed to ReadFields as a reserved key.
                if (auto en = o->find("enabled"); en != o->end()) {
                    if (en->is_boolean())
                        target->SetEnabled(en->get<bool>());
                    else
                        Expect(ContentJson::Member(at, "enabled"), "a boolean", *en);
                }
                ReadFields(*o, target->Type(), static_cast<Component*>(target), at, {"enabled"});
            }
        }
    }
    // Added after the overrides, so an override by type cannot land on a component that this entry
    // adds itself.
    if (auto it = entry.find("components"); it != entry.end()) {
        std::string place = ContentJson::Member(pointer, "components");
        if (!it->is_array())
            Expect(place, "an array of components", *it);
        else
            for (size_t i = 0; i < it->size(); ++i) ReadComponent((*it)[i], ContentJson::Element(place, i), root);
    }
    ReadChildren(entry, pointer, scene, root, depth);
    CheckKeys(entry, pointer,
              {"template", "name", "id", "tag", "layer", "active", "position", "rotation", "scale", "overrides",
               "components", "children"},
              "a placed template");
    return &root;
}

// Shared by new objects and placed templates. An absent key leaves the present value alone, which
// is the default of a new object or the value copied from the template.
void ContentReader::ReadProperties(const Json& entry, const std::string& pointer, SceneObject& object) {
    if (auto it = entry.find("tag"); it != entry.end()) {
        if (it->is_string())
            object.SetTag(it->get<std::string>());
        else
            Expect(ContentJson::Member(pointer, "tag"), "a tag string", *it);
    }
    if (auto it = entry.find("layer"); it != entry.end()) {
        std::string place = ContentJson::Member(pointer, "layer");
        if (it->is_string()) {
            int layer = Layers::NameToLayer(it->get_ref<const std::string&>());
            // A negative result means that no layer has this name.
            if (layer < 0)
                Problem(place, fmt::format("unknown layer '{}'", it->get_ref<const std::string&>()));
            else
                object.SetLayer(layer);
        } else if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < Layers::Count) {
            // The range was tested on the 64-bit value before this narrowing, so 4294967296 is
            // refused and does not wrap round to layer 0.
            object.SetLayer(it->get<int>());
        } else {
            Expect(place, "a layer name or an index 0..31", *it);
        }
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        if (it->is_boolean())
            object.SetActive(it->get<bool>());
        else
            Expect(ContentJson::Member(pointer, "active"), "a boolean", *it);
    }
    Transform& t = object.GetTransform();
    if (auto it = entry.find("position"); it != entry.end()) {
        // Starts from the current value. If ReadValue reports a fault it leaves v alone, and the
        // line after it writes the same position back. Rotation and scale work the same way.
        Vec3 v = t.LocalPosition();
        ReadValue(*it, DescOf<Vec3>(), &v, ContentJson::Member(pointer, "position"));
        t.SetLocalPosition(v);
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
        Quat q = t.LocalRotation();
        ReadValue(*it, DescOf<Quat>(), &q, ContentJson::Member(pointer, "rotation"));
        t.SetLocalRotation(q);
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
        Vec3 v = t.LocalScale();
        ReadValue(*it, DescOf<Vec3>(), &v, ContentJson::Member(pointer, "scale"));
        t.SetLocalScale(v);
    }
}

void ContentReader::ReadComponent(const Json& entry, const std::string& pointer, SceneObject& object) {
    if (!entry.is_object()) return Expect(pointer, "a component entry (a JSON object)", entry);
    auto typeIt = entry.find("type");
    std::string typePlace = ContentJson::Member(pointer, "type");
    if (typeIt == entry.end()) return Problem(pointer, "missing \"type\" of the component");
    if (!typeIt->is_string()) return Expect(typePlace, "a C++ type name string", *typeIt);
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) return Problem(typePlace, fmt::format("unknown type '{}'", typeName));
    if (type->Category() != TypeCategory::Component)
        return Problem(typePlace, fmt::format("'{}' is not a component type", typeName));
    if (!type->IsCreatable())
        return Problem(typePlace, fmt::format("'{}' cannot be created (it is abstract)", typeName));

    // The component is added only after the type has been found and accepted, so a refused entry
    // leaves nothing on the object.
    Component& component = object.AddComponent(*type);
    if (auto it = entry.find("enabled"); it != entry.end()) {
        if (it->is_boolean())
            component.SetEnabled(it->get<bool>());
        else
            Expect(ContentJson::Member(pointer, "enabled"), "a boolean", *it);
    }
    RegisterId(entry, pointer, component.GetHandle());
    // Field access receives a plain void pointer, which no longer knows its type. The cast spells
    // out that it holds the address of the Component part, as the override path does too.
    ReadFields(entry, *type, static_cast<Component*>(&component), pointer, {"type", "id", "enabled"});
}

// Sets only the fields named in the JSON; the others keep what they had, which is how overrides
// change single values. An unknown key is reported and the remaining keys are still read.
// Components pass their own keys as reserved, structs pass none.
void ContentReader::ReadFields(const Json& object, const TypeInfo& type, void* target, const std::string& pointer,
                               std::initializer_list<std::string_view> reserved) {
    if (!object.is_object()) return Expect(pointer, fmt::format("an object of {} fields", type.Name()), object);
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool skip = false;
        for (std::string_view r : reserved) skip = skip || r == it.key();
        if (skip) continue;
        std::string place = ContentJson::Member(pointer, it.key());
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            Problem(place,
                    fmt::format("unknown field '{}' of {} (its fields: {})", it.key(), type.Name(), FieldList(type)));
            continue;
        }
        ReadValue(*it, *field->Type, field->Access(target), place);
    }
}

// The target must point to a value of exactly the type that `d` describes, since it is cast
// without a check. A scalar of the wrong kind is reported and the target keeps its value; lists,
// maps and structs may be left partly filled.
void ContentReader::ReadValue(const Json& v, const TypeDesc& d, void* target, const std::string& pointer) {
    switch (d.Kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return Expect(pointer, "a boolean", v);
            *static_cast<bool*>(target) = v.get<bool>();
            return;
        case FieldKind::Int: {
            if (!v.is_number_integer()) return Expect(pointer, "an integer", v);
            const int bits = d.IntBytes * 8;
            bool fits;
            if (d.IntSigned) {
                // For 1 byte, bits is 8 and the range is -128 to 127. The 64-bit case takes its
                // limits from the library, because 1 << 63 does not fit an int64_t.
                int64_t lo = bits >= 64 ? std::numeric_limits<int64_t>::min() : -(int64_t(1) << (bits - 1));
                int64_t hi = bits >= 64 ? std::numeric_limits<int64_t>::max() : (int64_t(1) << (bits - 1)) - 1;
                // Non-negative numbers are parsed as unsigned, so they are compared as unsigned.
                // Reading one above the int64_t maximum as signed would make it negative and let
                // it slip under the upper limit.
                fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(hi)
                                              : (v.get<int64_t>() >= lo && v.get<int64_t>() <= hi);
            } else {
                // One unsigned byte gives (1 << 8) - 1 = 255, so 300 is refused. A shift by 64 is
                // undefined, hence the separate case.
                uint64_t hi = bits >= 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t(1) << bits) - 1;
                // The sign is tested before the cast; otherwise -1 would become the largest
                // uint64_t and pass as a valid 8-byte value.
                fits = v.is_number_unsigned() ? v.get<uint64_t>() <= hi
                                              : (v.get<int64_t>() >= 0 && uint64_t(v.get<int64_t>()) <= hi);
            }
            if (!fits)
                return Problem(pointer,
                               fmt::format("expected an integer that fits {} ({} bytes, {}), found {}", d.CppName,
                                           d.IntBytes, d.IntSigned ? "signed" : "unsigned", v.dump()));
            // Little and big endian alike: copy the value through an integer of the field's width.
            uint64_t raw = v.is_number_unsigned() ? v.get<uint64_t>() : static_cast<uint64_t>(v.get<int64_t>());
            // The raw value carries the two's complement bits, so cutting it to the field's width
            // keeps the sign: -2 in a 2-byte field is stored as 0xFFFE. The range test above
            // guarantees that the bits cut off carry no value.
            switch (d.IntBytes) {
                case 1: {
                    uint8_t x = static_cast<uint8_t>(raw);
                    std::memcpy(target, &x, 1);
                    break;
                }
                case 2: {
                    uint16_t x = static_cast<uint16_t>(raw);
                    std::memcpy(target, &x, 2);
                    break;
                }
                case 4: {
                    uint32_t x = static_cast<uint32_t>(raw);
                    std::memcpy(target, &x, 4);
                    break;
                }
                // Stands for the 8-byte case, which needs no narrowing.
                default:
                    std::memcpy(target, &raw, 8);
                    break;
            }
            return;
        }
        case FieldKind::Float:
            if (!v.is_number()) return Expect(pointer, "a number", v);
            *static_cast<float*>(target) = v.get<float>();
            return;
        case FieldKind::Double:
            if (!v.is_number()) return Expect(pointer, "a number", v);
            *static_cast<double*>(target) = v.get<double>();
            return;
        case FieldKind::String:
            if (!v.is_string()) return Expect(pointer, "a string", v);
            *static_cast<std::string*>(target) = v.get<std::string>();
            return;
        case FieldKind::Vec2:
            if (!IsNumberArray(v, 2, false)) return Expect(pointer, "an array of 2 numbers", v);
            *static_cast<Vec2*>(target) = Vec2(v[0].get<float>(), v[1].get<float>());
            return;
        case FieldKind::Vec3:
            if (!IsNumberArray(v, 3, false)) return Expect(pointer, "an array of 3 numbers", v);
            *static_cast<Vec3*>(target) = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
            return;
        case FieldKind::Vec4:
            if (!IsNumberArray(v, 4, false)) return Expect(pointer, "an array of 4 numbers", v);
            *static_cast<Vec4*>(target) =
                Vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
            return;
        case FieldKind::Vec2Int:
            if (!IsNumberArray(v, 2, true)) return Expect(pointer, "an array of 2 integers", v);
            // Converting to int would narrow without complaint, so each element is tested first:
            // 3000000000 is above 2147483647 and is refused.
            for (const Json& e : v)
                if (e.is_number_unsigned() ? e.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                           : (e.get<int64_t>() < std::numeric_limits<int>::min() ||
                                              e.get<int64_t>() > std::numeric_limits<int>::max()))
                    return Problem(pointer,
                                   fmt::format("expected an array of 2 integers that fit an int, found {}", v.dump()));
            *static_cast<Vec2Int*>(target) = Vec2Int(v[0].get<int>(), v[1].get<int>());
            return;
        case FieldKind::Quat:
            // Content states a rotation as three angles, not as quaternion components, so an array
            // of four numbers is refused.
            if (!IsNumberArray(v, 3, false))
                return Expect(pointer, "Euler angles in degrees (an array of 3 numbers)", v);
            *static_cast<Quat*>(target) =
                Rotations::Euler(Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()));
            return;
        case FieldKind::Rgba: {
            Rgba c;
            if (v.is_string()) {
                if (!ParseHexColour(v.get_ref<const std::string&>(), c))
                    return Problem(pointer, fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"{}\"",
                                                        v.get<std::string>()));
            } else if (IsNumberArray(v, 3, false) || IsNumberArray(v, 4, false)) {
                // Array channels are taken as written, while hex digits were divided by 255. Red
                // is therefore [1, 0, 0] and not [255, 0, 0]. Alpha defaults to 1 when only three
                // numbers are given.
                c = Rgba(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                         v.size() == 4 ? v[3].get<float>() : 1.f);
            } else {
                return Expect(pointer, "a colour (an array of 3 or 4 numbers, or \"#RRGGBBAA\")", v);
            }
            *static_cast<Rgba*>(target) = c;
            return;
        }
        case FieldKind::Enum: {
            // Enum values are accepted by name only; a number is refused even if it equals a
            // member's value.
            if (!v.is_string()) return Expect(pointer, fmt::format("a member name of {}", d.Enum->Name()), v);
            std::optional<int64_t> value = d.Enum->ValueOf(v.get_ref<const std::string&>());
            if (!value)
                return Problem(pointer, fmt::format("'{}' is not a member of {} (members: {})", v.get<std::string>(),
                                                    d.Enum->Name(), MemberList(*d.Enum)));
            d.EnumSet(target, *value);
            return;
        }
        case FieldKind::Ref:
            return ReadRef(v, d, target, pointer);
        case FieldKind::Struct:
            return ReadFields(v, *d.StructType(), target, pointer, {});
        case FieldKind::List: {
            if (!v.is_array()) return Expect(pointer, "an array", v);
            // Sized once before any element is read. ReadRef may queue the address of an element,
            // and growing the list while reading could move elements away from queued addresses.
            d.ListResize(target, v.size());
            const TypeDesc& element = *d.Element();
            for (size_t i = 0; i < v.size(); ++i)
                ReadValue(v[i], element, d.ListAt(target, i), ContentJson::Element(pointer, i));
            return;
        }
        case FieldKind::Optional:
            // Null always means "no value" here and never reaches the inner type, so an optional
            // reference written as null ends up empty and does not hold a null reference.
            if (v.is_null()) {
                d.OptionalReset(target, false);
                return;
            }
            // The value has to exist before OptionalValue can give an address to read into.
            d.OptionalReset(target, true);
            return ReadValue(v, *d.Element(), d.OptionalValue(target), pointer);
        case FieldKind::Map: {
            const TypeDesc& key = *d.MapKey();
            if (!v.is_object())
                return Expect(pointer,
                              key.Kind == FieldKind::Enum
                                  ? fmt::format("an object keyed by member names of {}", key.Enum->Name())
                                  : std::string("an object"),
                              v);
            // The JSON replaces the whole map, so entries from a default or a template do not
            // survive an override.
            d.MapClear(target);
            const TypeDesc& element = *d.Element();
            for (auto it = v.begin(); it != v.end(); ++it) {
                std::string place = ContentJson::Member(pointer, it.key());
                void* slot = d.MapSlotNamed(target, it.key());
                // The message reads key.Enum, so a null slot may only come from a map with enum
                // keys whose member name is unknown.
                if (!slot) {
                    Problem(place, fmt::format("'{}' is not a member of {} (members: {})", it.key(), key.Enum->Name(),
                                               MemberList(*key.Enum)));
                    continue;
                }
                ReadValue(*it, element, slot, place);
            }
            return;
        }
        case FieldKind::Curve: {
            if (!v.is_array())
                return Expect(pointer, "a curve (an array of keys {\"Time\": t, \"Value\": v, \"Tangent\": mode})", v);
            // Keys are read into a local list so that a faulty curve leaves the field as it was.
            std::vector<CurveKey> keys;
            const size_t before = _problems.size();
            ReadValue(v, DescOf<std::vector<CurveKey>>(), &keys, pointer);
            // ReadValue returns nothing, so the problem count shows whether it failed: 3 before
            // and 4 after means one key was bad, and the curve is not touched.
            if (_problems.size() != before) return;
            size_t bad = 0;
            // An empty text means that the keys are acceptable as a whole. Otherwise `bad` gives
            // the index of the key to blame, which becomes part of the pointer.
            if (std::string problem = Curve::Problem(keys, &bad); !problem.empty())
                return Problem(ContentJson::Element(pointer, bad), problem);
            static_cast<Curve*>(target)->SetKeys(std::move(keys));
            return;
        }
    }
}

// Null clears the field at once, and assets and templates are loaded and set here. An id is only
// queued, because it may belong to an entry further down the file.
void ContentReader::ReadRef(const Json& v, const TypeDesc& d, void* target, const std::string& pointer) {
    const TypeInfo& wanted = *d.RefTarget();
    if (v.is_null()) {
        d.RefSet(target, Handle{});
        return;
    }
    // The size test guards the access to the first member: an empty object has none, and two
    // members would leave the kind of reference unclear.
    if (!v.is_object() || v.size() != 1 || !v.begin()->is_string())
        return Expect(
            pointer,
            fmt::format("a reference to {} (null, {{\"ref\": id}}, {{\"asset\": path}} or {{\"template\": path}})",
                        wanted.Name()),
            v);
    const std::string& key = v.begin().key();
    const std::string& value = v.begin()->get_ref<const std::string&>();
    if (key == "ref") {
        // Keeps the raw address of the field, so the component, list or map that holds it must not
        // move or go away before ResolveRefs. The JSON pointer is kept so that a fault can still
        // name its place.
        _pending.push_back({target, &d, value, pointer});
        return;
    }
    if (key == "asset") {
        // Tested before loading, so a path in the wrong kind of field does not pull in an asset.
        if (wanted.Category() != TypeCategory::Asset)
            return Problem(pointer, fmt::format("wrong reference kind: an asset path cannot fill a reference to {}",
                                                wanted.Name()));
        Asset* asset = nullptr;
        try {
            asset = &AssetStore::Instance().Load(value);
        } catch (const ContentError& e) {
            Absorb(e);
            return Problem(pointer, fmt::format("asset '{}' could not be loaded", value));
        }
        // The asset's type is known only after loading, so it is compared with the field's type
        // here.
        if (!wanted.IsInstance(asset))
            return Problem(pointer, fmt::format("wrong reference type: asset '{}' is a {}, expected {}", value,
                                                asset->Type().Name(), wanted.Name()));
        d.RefSet(target, asset->GetHandle());
        return;
    }
    if (key == "template") {
        SceneObject* root = nullptr;
        try {
            root = &TemplateStore::Instance().Load(value);
        } catch (const ContentError& e) {
            Absorb(e);
            return Problem(pointer, fmt::format("template '{}' could not be loaded", value));
        }
        // The field then refers to the template's own object, not to a copy of it.
        if (wanted.IsInstance(root)) {
            d.RefSet(target, root->GetHandle());
            return;
        }
        if (wanted.Category() == TypeCategory::Component) {
            // Searches the template's children as well as its root, in contrast to ResolveRefs,
            // which looks only at the named object's own components.
            if (Component* c = FindInHierarchy(*root, [&](const Component& x) { return wanted.IsInstance(&x); })) {
                d.RefSet(target, c->GetHandle());
                return;
            }
        }
        return Problem(pointer, fmt::format("wrong reference type: template '{}' has no {}", value, wanted.Name()));
    }
    Problem(pointer, fmt::format("unknown reference kind '{}' (expected \"ref\", \"asset\" or \"template\")", key));
}

void ContentReader::ResolveRefs() {
    std::vector<PendingRef> pending;
    // Emptying the member first means that a second call works only on references queued since,
    // and never writes through these addresses again.
    pending.swap(_pending);
    for (const PendingRef& p : pending) {
        const TypeInfo& wanted = *p.Desc->RefTarget();
        auto it = _ids.find(p.Id);
        if (it == _ids.end()) {
            Problem(p.Pointer,
                    fmt::format("dangling reference: no object or component has id '{}' in this file", p.Id));
            continue;
        }
        EngineObject* named = ObjectRegistry::Resolve(it->second);
        // The direct case: the id belongs to an object or component of the wanted type, and its
        // handle is stored as it is.
        if (named && wanted.IsInstance(named)) {
            p.Desc->RefSet(p.Target, it->second);
            continue;
        }
        // An id on an object may also fill a reference to a component. If "player" names an object
        // and the field wants a component type, the object's first living component of that type
        // is used. A null `named` stays null through the cast and ends in the last message.
        auto* object = dynamic_cast<SceneObject*>(named);
        if (object && wanted.Category() == TypeCategory::Component) {
            Component* match = nullptr;
            for (size_t i = 0; i < object->ComponentCount() && !match; ++i)
                if (object->ComponentAt(i).IsAlive() && wanted.IsInstance(&object->ComponentAt(i)))
                    match = &object->ComponentAt(i);
            if (match) {
                p.Desc->RefSet(p.Target, match->GetHandle());
                continue;
            }
            Problem(p.Pointer,
                    fmt::format("wrong reference type: object '{}' has no {} component", p.Id, wanted.Name()));
            continue;
        }
        Problem(p.Pointer,
                fmt::format("wrong reference type: '{}' is a {}, expected {}", p.Id, TypeNameOf(named), wanted.Name()));
    }
}

}  // namespace Platform
