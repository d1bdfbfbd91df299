#pragma once
// The time panel: shown full while slow time runs and drained step by step.
#include <cstdint>
#include "host/script.h"

namespace game {

class TimePanelAnimation : public host::Script {
public:
    host::Ref timePanel;
    static inline std::int32_t i = 0;

    void onStart() override;
    void onFrame() override;
    host::Sequence fillOfPanel();
    void Stop();

private:
    host::Ref panel;  // the fill image of timePanel
};

}  // namespace game
