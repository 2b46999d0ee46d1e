#pragma once
// Runs the built program as a user would, with a throw-away data folder, and
// collects what it printed and how it ended.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace football::test {

struct Outcome {
  int code = -1;
  std::string out;  // stdout and stderr together
};

// Runs a shell command, standard error with standard output.
inline Outcome RunCommand(const std::string& command) {
  const std::string cmd = "{ " + command + "; } 2>&1";
  Outcome r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs with `data` as the data folder, which is left as the run leaves it;
// `env` goes before the command ("NAME=value ...").
inline Outcome FootballIn(const std::filesystem::path& data, const std::string& args, const std::string& env = "") {
  return RunCommand(env + (env.empty() ? "" : " ") + std::string(FOOTBALL_BINARY) + " --data-dir " + data.string() +
                    " " + args);
}

// A test's own folder (named after the test) with a data folder inside, for
// runs whose files the test reads afterwards; removed when the test ends.
class RunFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("football_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  Outcome Run(const std::string& args, const std::string& env = "") const {
    return FootballIn(dir / "data", args, env);
  }

  std::filesystem::path dir;
};

inline Outcome Football(const std::string& args) {
  static int runs = 0;
  auto data = std::filesystem::temp_directory_path() /
              ("football_cli_" + std::to_string(::getpid()) + "_" + std::to_string(++runs));
  Outcome r = FootballIn(data, args);
  std::filesystem::remove_all(data);
  return r;
}

}  // namespace football::test
