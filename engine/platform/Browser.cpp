#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace engine {

bool OpenInBrowser(const std::string& url, const std::string& opener) {
    // Openers started earlier that have ended are reaped here, never waited for.
    static std::vector<pid_t> running;
    std::erase_if(running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    // The opener gets the address as its one argument; no shell sees it.
    pid_t pid = 0;
    std::string program = opener;
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    running.push_back(pid);
    return true;
}

}  // namespace engine
