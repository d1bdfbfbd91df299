#pragma once
// The table of every class-wide field, by its "Class.field" text, for the
// script driver and for tests that put the fields back to their first values.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "host/math.h"
#include "host/scene.h"

namespace game {

// Where a field lives; a handle field names an object of the current scene.
using FieldPtr = std::variant<bool*, std::int32_t*, float*, host::Color*, host::Ref*>;

struct Field {
    std::string name;  // "SpawnBombs.score"
    FieldPtr ptr;
};

// Every class-wide field of the game, in a fixed order.
std::vector<Field> classWideFields();
const Field* findField(const std::vector<Field>& fields, const std::string& name);

// The values of every field, taken at a moment (for instance at program start).
class FieldSnapshot {
public:
    FieldSnapshot();  // takes the current values
    void restore() const;

private:
    using Value = std::variant<bool, std::int32_t, float, host::Color, host::Ref>;
    std::vector<std::pair<FieldPtr, Value>> values_;
};

// The text the driver prints and compares for a field ("true", "12", "0.6",
// "(1, 0.498, 0, 1)", an object's name or "null").
std::string fieldText(const Field& f, const class host::Game* scene = nullptr);

}  // namespace game
