/*
 * Fills, searches and prints a JSON-shaped value tree. Set and Find walk an object's key list from
 * the front, so a lookup costs more as keys are added, and the list's order is also the order of
 * the output. ToJson starts with an empty string and Write appends to it, calling itself for the
 * elements of arrays and objects.
 */
#include "game/world/StateValue.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Crushline {

StateValue& StateValue::Set(const std::string& key, StateValue value) {
    if (IsNull()) _value = Object{};
    Object* object = std::get_if<Object>(&_value);
    if (!object) throw std::logic_error("StateValue::Set: \"" + key + "\" set on a value that is not an object");
    for (auto& [k, v] : *object)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    object->emplace_back(key, std::move(value));
    return *this;
}

// The pointer leads into this value's own storage: a later Set that adds a key can move the pairs
// and leave it dangling.
const StateValue* StateValue::Find(const std::string& key) const {
    if (const Object* object = std::get_if<Object>(&_value))
        for (const auto& [k, v] : *object)
            if (k == key) return &v;
    return nullptr;
}

namespace {

void WriteString(std::string& out, const std::string& s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        // UTF-8 bytes above 0x7f are negative where char is signed; without the cast they would
        // pass the 0x20 test and give hex a negative index.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

void StateValue::Write(std::string& out) const {
    // Big enough to skip error checks: an int64_t takes at most 20 characters, a shortest double
    // 24.
    char buffer[32];
    if (std::holds_alternative<std::monostate>(_value)) {
        out += "null";
    } else if (const bool* b = std::get_if<bool>(&_value)) {
        out += *b ? "true" : "false";
    } else if (const int64_t* i = std::get_if<int64_t>(&_value)) {
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, *i).ptr);
    } else if (const double* d = std::get_if<double>(&_value)) {
        if (std::isfinite(*d))
            out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, *d).ptr);  // shortest round trip
        else
            out += "null";
    } else if (const std::string* s = std::get_if<std::string>(&_value)) {
        WriteString(out, *s);
    } else if (const Array* a = std::get_if<Array>(&_value)) {
        out += '[';
        for (size_t n = 0; n < a->size(); ++n) {
            if (n) out += ',';
            (*a)[n].Write(out);
        }
        out += ']';
    } else if (const Object* o = std::get_if<Object>(&_value)) {
        out += '{';
        for (size_t n = 0; n < o->size(); ++n) {
            if (n) out += ',';
            WriteString(out, (*o)[n].first);
            out += ':';
            (*o)[n].second.Write(out);
        }
        out += '}';
    }
}

std::string StateValue::ToJson() const {
    std::string out;
    Write(out);
    return out;
}

}  // namespace Crushline
