#pragma once
// Runs the game's program as a child process for tests: its own temporary
// XDG_DATA_HOME (the caller's folder), its own process group, stderr caught in
// a file, and a time limit after which the group is killed by its id.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace child {

namespace fs = std::filesystem;

struct Options {
    fs::path dataHome;                       // XDG_DATA_HOME of the child
    std::optional<rlim_t> fileSizeLimit;     // RLIMIT_FSIZE: a disk that fills up
    std::optional<uid_t> user;               // drops to this user and its group before exec
    std::chrono::seconds timeLimit{30};
    fs::path program = BOMBCUBE_EXE;          // another copy, for a user who cannot reach the build folder
};

struct Result {
    int code = -1;      // exit code; -1 when it did not exit by itself
    int signal = 0;     // the signal that ended it, if one did
    std::string err;    // what it wrote on stderr
    bool timedOut = false;
};

inline Result run(const std::vector<std::string>& args, const Options& o) {
    std::vector<std::string> argv{o.program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    // SDL's video start leaves a block of libdbus unfreed, which a sanitizer build
    // would report at the window's exit as if it were the game's.
    const fs::path suppressions = o.dataHome / "leaks.supp";
    if (!fs::exists(suppressions)) std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    const std::string lsan = "print_suppressions=0:suppressions=" + suppressions.string();

    // stderr comes through a pipe: a file would fall under the child's file-size limit.
    int pipeFds[2];
    Result r;
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(pipeFds[1], 2);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
        }
        ::setenv("XDG_DATA_HOME", o.dataHome.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("LSAN_OPTIONS", lsan.c_str(), 1);
        if (o.fileSizeLimit) {
            // The signal's default action, as a shell's `ulimit -f` leaves it: a write
            // past the limit kills a program that does not see to it itself.
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{*o.fileSizeLimit, *o.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (o.user) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(*o.user) != 0 || ::setuid(*o.user) != 0) ::_exit(126);
        }
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return r;
    }
    ::setpgid(pid, pid);  // also from here, so that the group exists before any kill
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    auto drain = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) r.err.append(buf, static_cast<std::size_t>(n));
    };
    const auto deadline = std::chrono::steady_clock::now() + o.timeLimit;
    int status = 0;
    for (;;) {
        drain();
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            r.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    drain();
    ::close(pipeFds[0]);
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

// Options with only the data home set, to change one field after.
inline Options in(const fs::path& dataHome) {
    Options o;
    o.dataHome = dataHome;
    return o;
}

}  // namespace child
