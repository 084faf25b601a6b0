/*
 * Holds a content file as an order-keeping JSON tree, finds and changes values in it by JSON
 * pointer, and writes the tree back over the file. Open loads the tree, FindObjects yields the
 * pointers that the other calls take, and edits stay in memory until Save. The pointers contain
 * array indices; they stay good because no method here adds or removes object entries.
 */
#include "platform/content/SceneFileEdit.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace Platform {

using OrderedJson = nlohmann::ordered_json;

struct SceneFileEdit::Data {
    std::filesystem::path File;
    OrderedJson Root;

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw std::runtime_error(File.string() + (where.empty() ? "" : " at " + where) + ": " + what);
    }
    const OrderedJson& At(const std::string& pointer) const {
        const OrderedJson::json_pointer p(pointer);
        // Checked first so that a pointer to nothing gives an error with the file and place
        // instead of the library's own exception. The empty pointer is the whole document, which
        // is how a template's root object is addressed.
        if (!Root.contains(p)) Fail(pointer, "no such place");
        return Root.at(p);
    }
    OrderedJson& At(const std::string& pointer) {
        const OrderedJson::json_pointer p(pointer);
        if (!Root.contains(p)) Fail(pointer, "no such place");
        return Root.at(p);
    }
    // Gives the first entry of that type, or null; an `object` that does not exist throws in At
    // instead. The result points into Root.
    const OrderedJson* Component(const std::string& object, std::string_view type) const {
        const OrderedJson& o = At(object);
        if (!o.contains("components") || !o["components"].is_array()) return nullptr;
        for (const OrderedJson& c : o["components"])
            if (c.is_object() && c.contains("type") && c["type"] == type) return &c;
        return nullptr;
    }
};

namespace {

// Object entries sit in "objects" and "children" arrays; a template file is one object at the root.
void Walk(const OrderedJson& value, const std::string& pointer, std::string_view name, std::vector<std::string>& out) {
    if (!value.is_object()) return;
    if (value.contains("name") && value["name"].is_string() && value["name"] == name) out.push_back(pointer);
    for (const char* list : {"objects", "children"}) {
        if (!value.contains(list) || !value[list].is_array()) continue;
        const OrderedJson& items = value[list];
        // Parents come before their children, and the index counts every item of the array, so the
        // second child of the first object is /objects/0/children/1.
        for (size_t i = 0; i < items.size(); ++i)
            Walk(items[i], pointer + "/" + list + "/" + std::to_string(i), name, out);
    }
}

// A thousandth as a double, so the file shows 1.234 and not the float's long decimal expansion.
double Rounded(float v) {
    // 1.234f widens to about 1.23399997; times 1000 and rounded that is 1234, and dividing gives
    // the double that prints as 1.234.
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0.0" in the file
}

}  // namespace

// The members below are defined here because unique_ptr needs the complete Data to destroy it, and
// the header only declares it.
SceneFileEdit::SceneFileEdit(std::unique_ptr<Data> data) : _data(std::move(data)) {}
SceneFileEdit::SceneFileEdit(SceneFileEdit&&) noexcept = default;
SceneFileEdit& SceneFileEdit::operator=(SceneFileEdit&&) noexcept = default;
SceneFileEdit::~SceneFileEdit() = default;

SceneFileEdit SceneFileEdit::Open(const std::filesystem::path& file) {
    auto data = std::make_unique<Data>();
    data->File = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) data->Fail("", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        data->Root = OrderedJson::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        data->Fail("", std::string("not JSON: ") + e.what());
    }
    return SceneFileEdit(std::move(data));
}

const std::filesystem::path& SceneFileEdit::File() const {
    return _data->File;
}

std::vector<std::string> SceneFileEdit::FindObjects(std::string_view name) const {
    std::vector<std::string> out;
    Walk(_data->Root, "", name, out);
    return out;
}

size_t SceneFileEdit::ChildCount(const std::string& object) const {
    const OrderedJson& o = _data->At(object);
    return o.contains("children") && o["children"].is_array() ? o["children"].size() : 0;
}

bool SceneFileEdit::HasComponent(const std::string& object, std::string_view type) const {
    return _data->Component(object, type) != nullptr;
}

std::optional<std::vector<float>> SceneFileEdit::ComponentNumbers(const std::string& object, std::string_view type,
                                                                  std::string_view field) const {
    const OrderedJson* c = _data->Component(object, type);
    const std::string key(field);
    if (!c || !c->contains(key)) return std::nullopt;
    const OrderedJson& v = (*c)[key];
    std::vector<float> out;
    if (v.is_number()) {
        out.push_back(v.get<float>());
        return out;
    }
    // An empty array gives an empty list, distinct from nullopt for a missing field. A mixed one
    // such as [1, "a"] stops with 1 number of 2 and falls through to the failure.
    if (v.is_array()) {
        for (const OrderedJson& e : v) {
            if (!e.is_number()) break;
            out.push_back(e.get<float>());
        }
        if (out.size() == v.size()) return out;
    }
    _data->Fail(object, std::string(type) + "." + key + " is not a number or a list of numbers");
}

void SceneFileEdit::SetChildPosition(const std::string& object, size_t index, Vec3 position) {
    OrderedJson& o = _data->At(object);
    // Indexing past the end of a mutable JSON array would grow it with nulls, so the range is
    // checked first.
    if (index >= ChildCount(object)) _data->Fail(object, "no child " + std::to_string(index));
    o["children"][index]["position"] =
        OrderedJson::array({Rounded(position.x), Rounded(position.y), Rounded(position.z)});
}

void SceneFileEdit::Save() const {
    const std::filesystem::path temp = _data->File.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) _data->Fail("", "cannot be written");
        out << _data->Root.dump(2) << "\n";
        // Flushing brings buffered write errors out before the check, so a short file is not
        // renamed over the good one. The scope then closes the stream before the rename, which
        // Windows requires.
        out.flush();
        if (!out) _data->Fail("", "cannot be written");
    }
    std::error_code error;
    std::filesystem::rename(temp, _data->File, error);
    if (error) {
        std::filesystem::remove(temp, error);
        _data->Fail("", "cannot be replaced");
    }
}

}  // namespace Platform
