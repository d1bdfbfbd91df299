/*
 * Keeps each line in memory and, while echoing, prints it too.
 */
#include "host/log.h"

#include <cstdio>

namespace host {

void Log::line(const std::string& text) {
    lines_.push_back(text);
    if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace host
