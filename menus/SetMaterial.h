#pragma once
// Dresses its cube in the chosen skin when the cube is created.
#include <optional>

#include "host/render.h"
#include "host/script.h"

namespace game {

class SetMaterial : public host::Script {
public:
    std::optional<host::Material> yellowGlow;
    std::optional<host::Material> greenGlow;
    std::optional<host::Material> orrangeGlow;
    std::optional<host::Material> blueGlow;
    std::optional<host::Material> pinkGlow;
    std::optional<host::Material> darkBlueGlow;
    std::optional<host::Material> purpleGlow;
    std::optional<host::Material> darkGreenGlow;

    void needs(host::Needs& n) const override;
    void onCreate() override;
};

}  // namespace game
