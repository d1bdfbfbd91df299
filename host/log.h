#pragma once
// The debug log: one line of text each.
#include <string>
#include <vector>

namespace host {

class Log {
public:
    void line(const std::string& text);
    const std::vector<std::string>& lines() const { return lines_; }
    void echo(bool on) { echo_ = on; }

private:
    std::vector<std::string> lines_;
    bool echo_ = true;
};

}  // namespace host
