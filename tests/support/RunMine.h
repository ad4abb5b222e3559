// Runs the game program in a child process through the shell, for tests of the whole
// program: its exit code and its stdout and stderr together.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

struct MineResult {
    int code = -1;
    std::string output;
};

// `env` goes in front of the program (e.g. "env -u DISPLAY"); `args` after it, as shell text.
inline MineResult RunMine(const std::string& env, const std::string& args) {
    const std::string cmd = env + " '" + std::string(MINE_BINARY) + "' " + args + " 2>&1";
    MineResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe))
        r.output += buf.data();
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
