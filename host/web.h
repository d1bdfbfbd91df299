#pragma once
// The web-page opener.
#include <string>
#include <vector>

namespace host {

// Only http and https addresses without spaces or control characters are opened.
bool isWebAddress(const std::string& url);

class Web {
public:
    virtual ~Web() = default;
    // Asks the device's browser to show the page; false when it was not asked.
    virtual bool open(const std::string& url) = 0;
};

// Starts xdg-open with the address as its one argument; no shell is involved.
class SystemWeb final : public Web {
public:
    bool open(const std::string& url) override;
};

// Records what it was asked to open (the driver's opener).
class RecordingWeb final : public Web {
public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace host
