/*
 * Reads, saves and prints fields of several types through the typed pointer each one holds, with
 * std::visit picking the code for the type. A snapshot keeps each pointer beside a copy of its
 * value, and restore writes back through those pointers, so the variables must outlive the
 * snapshot.
 */
#include "host/fields.h"

#include <cstdio>

#include "host/game.h"

namespace host {

// The result points into `fields` and lasts only until that vector changes; of two equal names the
// first is found.
const Field* findField(const std::vector<Field>& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

FieldSnapshot::FieldSnapshot(const std::vector<Field>& fields) {
    for (const auto& f : fields)
        std::visit([&](auto* p) { values_.emplace_back(f.ptr, Value{*p}); }, f.ptr);
}

// Each value was copied from the type its pointer names, so std::get finds the matching
// alternative.
void FieldSnapshot::restore() const {
    // The pair by name: clang 14 does not let a lambda capture a structured binding.
    for (const auto& entry : values_)
        std::visit(
            [&entry](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = std::get<T>(entry.second);
            },
            entry.first);
}

namespace {
std::string number(float v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros, so the float nearest 0.6 prints as
    // "0.6" and 1 as "1".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

std::string fieldText(const Field& f, const Game* scene) {
    struct Text {
        const Game* scene;
        std::string operator()(bool* p) const { return *p ? "true" : "false"; }
        std::string operator()(std::int32_t* p) const { return std::to_string(*p); }
        std::string operator()(float* p) const { return number(*p); }
        std::string operator()(Color* p) const {
            std::string s = "(";
            for (float c : {p->r, p->g, p->b}) (s += number(c)) += ", ";
            return (s += number(p->a)) += ")";
        }
        std::string operator()(Ref* p) const {
            // A handle needs a scene to look it up in; without one even a set handle prints as
            // "null".
            const Object* o = scene ? scene->find(*p) : nullptr;
            return o ? o->name() : "null";
        }
    };
    return std::visit(Text{scene}, f.ptr);
}

}  // namespace host
