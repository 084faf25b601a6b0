/*
 * Holds the table of reflected types and the code that works on their descriptions at run time.
 * The templates in the header build a TypeInfo, pass it to Insert and then collect its fields
 * through TypeBuilder::Add; later lookups go by name or C++ type. CopyReflectedFields walks a
 * type's field list and CopyReflectedValue recurses through nested structs and containers, both
 * using only the function pointers in TypeDesc and carrying the same handle map all the way down.
 */
#include "platform/object/Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

namespace Platform {
namespace {

struct Registry {
    // Owns the infos. The maps hold plain pointers, which stay valid when this vector grows
    // because each info has its own allocation.
    std::vector<std::unique_ptr<TypeInfo>> Types;
    std::map<std::string, TypeInfo*, std::less<>> ByName;
    std::map<std::type_index, TypeInfo*> ById;
};

Registry& GetRegistry() {
    static Registry r;
    return r;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The returned buffer comes from malloc, hence the free below, which also accepts the null
    // left by a failure.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : type.name();
    std::free(name);
    return result;
}

// Works on the enum's source text as the macro stringized it. "A, B = 0x10, C" gives A=0, B=16,
// C=17, because next continues from the last explicit value. The empty item after a trailing comma
// is skipped.
EnumInfo EnumInfo::Parse(std::string_view enumName, std::string_view members) {
    EnumInfo info;
    info._name = std::string(enumName);
    int64_t next = 0;
    while (!members.empty()) {
        size_t comma = members.find(',');
        std::string_view item = Trim(members.substr(0, comma));
        members = comma == std::string_view::npos ? std::string_view{} : members.substr(comma + 1);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string_view name = Trim(item.substr(0, eq));
        if (eq != std::string_view::npos) {
            std::string_view value = Trim(item.substr(eq + 1));
            int base = 10;
            // from_chars does not accept a 0x prefix, so it is cut off and the base passed
            // instead.
            if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
                value.remove_prefix(2);
                base = 16;
            }
            int64_t parsed = 0;
            std::from_chars(value.data(), value.data() + value.size(), parsed, base);
            next = parsed;
        }
        info._members.push_back({std::string(name), next});
        ++next;
    }
    return info;
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view memberName) const {
    for (const Member& m : _members)
        if (m.Name == memberName) return m.Value;
    return std::nullopt;
}

std::string EnumInfo::NameOf(int64_t value) const {
    if (const std::string* name = FindName(value)) return *name;
    return std::to_string(value);
}

const std::string* EnumInfo::FindName(int64_t value) const {
    // When several members share a value, the one declared first wins. The pointer refers into
    // this EnumInfo and is valid only as long as it is.
    for (const Member& m : _members)
        if (m.Value == value) return &m.Name;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : _fields)
        if (f.Name == name) return &f;
    return nullptr;
}

void TypeBuilder::Add(FieldInfo field) {
    for (FieldInfo& existing : _info._fields) {
        if (existing.Name == field.Name) {
            // Replacing in place keeps the field's original position in the order of Fields().
            existing = std::move(field);
            return;
        }
    }
    _info._fields.push_back(std::move(field));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = GetRegistry();
    auto it = r.ByName.find(name);
    return it == r.ByName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& t : GetRegistry().Types) all.push_back(t.get());
    return all;
}

TypeInfo* TypeRegistry::FindById(std::type_index id) {
    Registry& r = GetRegistry();
    auto it = r.ById.find(id);
    return it == r.ById.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    Registry& r = GetRegistry();
    TypeInfo* raw = info.get();
    // The size before the push is the index the info is about to get in Types, so the first type
    // has slot 0.
    raw->_slot = static_cast<uint32_t>(r.Types.size());
    r.ById[raw->Id()] = raw;
    r.ByName[raw->Name()] = raw;
    r.Types.push_back(std::move(info));
    return *raw;
}

void CopyReflectedValue(const TypeDesc& desc, void* dst, const void* src,
                        const std::unordered_map<Handle, Handle>& remap) {
    // The accessors take non-const pointers; the source is only read.
    void* from = const_cast<void*>(src);
    switch (desc.Kind) {
        case FieldKind::Ref: {
            // With {7, 1} mapped to {20, 3}, a source Ref holding {7, 1} is written as {20, 3}; a
            // handle that is not in the map is copied unchanged.
            Handle h = desc.RefGet(src);
            auto it = remap.find(h);
            desc.RefSet(dst, it == remap.end() ? h : it->second);
            break;
        }
        case FieldKind::Struct:
            CopyReflectedFields(*desc.StructType(), dst, src, remap);
            break;
        case FieldKind::List: {
            size_t n = desc.ListSize(src);
            // Matches the length first, so elements beyond the source's are dropped and each
            // remaining one has a slot to be written into.
            desc.ListResize(dst, n);
            const TypeDesc& element = *desc.Element();
            for (size_t i = 0; i < n; ++i)
                CopyReflectedValue(element, desc.ListAt(dst, i), desc.ListAt(from, i), remap);
            break;
        }
        case FieldKind::Optional: {
            bool has = desc.OptionalHas(src);
            // Engages the destination with a default value first, because OptionalValue needs an
            // existing value to point at.
            desc.OptionalReset(dst, has);
            if (has) CopyReflectedValue(*desc.Element(), desc.OptionalValue(dst), desc.OptionalValue(from), remap);
            break;
        }
        case FieldKind::Map: {
            // Clearing removes keys that the source lacks. It also means dst and src must be
            // different maps.
            desc.MapClear(dst);
            // MapEach takes a plain function pointer, so the visiting lambda cannot capture; what
            // it needs travels through the context pointer.
            struct Copy {
                const TypeDesc& Desc;
                void* Dst;
                const std::unordered_map<Handle, Handle>& Remap;
            } copy{desc, dst, remap};
            desc.MapEach(from, &copy, [](void* context, const void* key, void* value) {
                auto& c = *static_cast<Copy*>(context);
                // MapSlot creates the entry in the destination, and the recursion then fills it,
                // so Refs inside map values are remapped as well.
                CopyReflectedValue(*c.Desc.Element(), c.Desc.MapSlot(c.Dst, key), value, c.Remap);
            });
            break;
        }
        default:
            // Plain values such as numbers, strings, vectors, enums and curves hold no Refs to
            // remap here, so assignment is enough. Assign is null for types that cannot be
            // copy-assigned, and those are left as they are.
            if (desc.Assign) desc.Assign(dst, src);
            break;
    }
}

void CopyReflectedFields(const TypeInfo& type, void* dst, const void* src,
                         const std::unordered_map<Handle, Handle>& remap) {
    void* from = const_cast<void*>(src);
    // Only declared fields are written; any other member of dst keeps its value. Both objects must
    // be of the given type, since Access casts the bare pointer without checking.
    for (const FieldInfo& f : type.Fields()) CopyReflectedValue(*f.Type, f.Access(dst), f.Access(from), remap);
}

}  // namespace Platform
