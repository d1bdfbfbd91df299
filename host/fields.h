#pragma once
// Class-wide fields by their "Class.field" text: what the script driver reads,
// sets and prints, and what a run puts back to the values it found.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "host/math.h"
#include "host/scene.h"

namespace host {

// Where a field lives; a handle field names an object of the current scene.
using FieldPtr = std::variant<bool*, std::int32_t*, float*, Color*, Ref*>;

struct Field {
    std::string name;  // "SpawnBombs.score"
    FieldPtr ptr;
};

const Field* findField(const std::vector<Field>& fields, const std::string& name);

// The values of the fields, taken at a moment (for instance at program start).
class FieldSnapshot {
public:
    explicit FieldSnapshot(const std::vector<Field>& fields);  // takes their current values
    void restore() const;

private:
    using Value = std::variant<bool, std::int32_t, float, Color, Ref>;
    std::vector<std::pair<FieldPtr, Value>> values_;
};

// The text the driver prints and compares for a field ("true", "12", "0.6",
// "(1, 0.498, 0, 1)", an object's name or "null").
std::string fieldText(const Field& f, const class Game* scene = nullptr);

}  // namespace host
