#pragma once
// Animators driven by named integer parameters. The clips a parameter selects
// are played by the scripts that own the motion; the animator holds the state.
#include <cstdint>
#include <map>
#include <string>

namespace host {

class Animator {
public:
    void setInteger(const std::string& name, std::int32_t v) { params_[name] = v; }
    std::int32_t getInteger(const std::string& name) const {
        auto it = params_.find(name);
        return it == params_.end() ? 0 : it->second;
    }
    const std::map<std::string, std::int32_t>& params() const { return params_; }

private:
    std::map<std::string, std::int32_t> params_;
};

}  // namespace host
