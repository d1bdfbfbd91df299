#include "host/web.h"

#include <cstdio>
#include <string>

#include "host/escape.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace host {

bool isWebAddress(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!scheme || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool SystemWeb::open(const std::string& url) {
    if (!isWebAddress(url)) {
        std::fprintf(stderr, "bombcube: not opening '%s': only http and https addresses are opened\n",
                     shown(url).c_str());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In a page the browser is right here: a new tab that cannot reach back into the game's.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    // The address is one argument of xdg-open; no shell ever sees it.
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "bombcube: could not start xdg-open to show %s\n", shown(url).c_str());
        return false;
    }
    // The opener is reaped off the game thread, which never waits for a browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

bool RecordingWeb::open(const std::string& url) {
    if (!isWebAddress(url)) return false;
    opened_.push_back(url);
    return true;
}

}  // namespace host
