#pragma once
// The money bomb: pays level × a random amount when caught.
#include <cstdint>
#include "host/script.h"

namespace game {

class MoneyBomb : public host::Script {
public:
    static inline std::int32_t plus = 0;

    void onCollisionBegin(host::Object& other) override;
    void Stop1();
    void Stop();
};

}  // namespace game
