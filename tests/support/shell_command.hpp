#pragma once
// A command run by a shell whose pid is known (a command that execs keeps it), its standard output
// read line by line. The command is started as "echo $$; COMMAND": it says itself where stderr goes.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ShellCommand {
public:
    explicit ShellCommand(const std::string& command) {
        pipe_ = ::popen(("echo $$; " + command).c_str(), "r");
        if (auto first = line()) pid_ = std::atoi(first->c_str());
    }
    ~ShellCommand() {
        if (pipe_) stop();
    }
    ShellCommand(const ShellCommand&) = delete;
    ShellCommand& operator=(const ShellCommand&) = delete;

    std::optional<std::string> line() {
        char buf[8192];
        if (!pipe_ || !std::fgets(buf, sizeof buf, pipe_)) return std::nullopt;
        return std::string(buf);
    }
    // Reads to the end of its output (into rest when given); the exit status as pclose gives it.
    int wait(std::vector<std::string>* rest = nullptr) {
        while (auto l = line()) {
            if (rest) rest->push_back(*l);
        }
        const int status = ::pclose(pipe_);
        pipe_ = nullptr;
        return status;
    }
    // SIGTERM, then wait.
    int stop() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        return wait();
    }
    int pid() const { return pid_; }

private:
    FILE* pipe_ = nullptr;
    int pid_ = 0;
};

}  // namespace testsupport
