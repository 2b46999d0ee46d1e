#pragma once
// The built program running beside the test (two machines of a match): its
// output goes to a file the test reads as it goes, and it is ended (by its
// own process id) if it outlives the time it was given.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace football::test {

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Background {
 public:
  // Runs FOOTBALL_BINARY with `data` as its data folder and `args`, its
  // standard output and error into `log`; `prefix` goes before the program
  // ("env NAME=value xvfb-run ...").
  Background(const std::filesystem::path& data, const std::string& args, const std::filesystem::path& log,
             const std::string& prefix = "")
      : log_(log) {
    const std::string cmd = "exec " + prefix + (prefix.empty() ? "" : " ") + std::string(FOOTBALL_BINARY) +
                            " --data-dir " + data.string() + " " + args + " > " + log.string() + " 2>&1";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Background() { Kill(); }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // The exit code, or -1 when it did not end within `seconds` (it is ended then).
  int Wait(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code_;
      }
      if (std::chrono::steady_clock::now() > end) {
        Kill();
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return code_;
  }
  // Ends it at once, as a crash or a pulled plug would.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    code_ = -1;
  }
  std::string Output() const { return ReadText(log_); }
  // Waits until its output holds `text`; false after `seconds`.
  bool WaitFor(const std::string& text, double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int code_ = -1;
};

}  // namespace football::test
