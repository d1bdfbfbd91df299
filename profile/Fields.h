#pragma once
// profile/: the game's lowest layer: the profile, its keys and rules, texts, skins, settings and the field table.
// The table of every class-wide field of the game, by its "Class.field" text,
// for the script driver and for tests that put the fields back to their first
// values. Each folder lists its own classes' fields beside them (its
// Fields.cpp); the table joins the lists.
#include <vector>

#include "host/fields.h"

namespace game {

using host::Field;
using host::FieldPtr;
using host::fieldText;
using host::findField;

// Every class-wide field of the game, in a fixed order: the level's, the
// menus', the profile's, the arena's, the boss fight's (joined where the game
// is put together, scenes/Game.cpp).
std::vector<Field> classWideFields();

// Each folder's part of the table, added at the end of `out`.
void levelFields(std::vector<Field>& out);
void menusFields(std::vector<Field>& out);
void profileFields(std::vector<Field>& out);
void arenaFields(std::vector<Field>& out);
void bossFields(std::vector<Field>& out);

// The values of every class-wide field, taken at a moment (for instance at program start).
class FieldSnapshot : public host::FieldSnapshot {
public:
    FieldSnapshot() : host::FieldSnapshot(classWideFields()) {}
};

}  // namespace game
