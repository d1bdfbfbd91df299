// bombcube: plays the game in a window, or with --headless runs driver scripts.
#include <iostream>
#include <string>
#include <vector>

#include "host/headless/driver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--headless") {
        args.erase(args.begin());
        return host::headless::run(args, std::cout, std::cerr);
    }
    std::cerr << "bombcube: the window is not available in this build\n";
    return 2;
}
