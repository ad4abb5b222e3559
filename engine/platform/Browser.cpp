#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

bool OpenInBrowser(const std::string& url) {
    // The opener gets the address as its one argument; no shell sees it.
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands over to the browser and returns quickly.
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

}  // namespace engine
