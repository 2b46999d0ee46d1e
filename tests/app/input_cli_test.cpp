// --input-script as a user gives it: a good script runs, a broken one stops
// the program before anything plays, naming the file and the line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Outcome {
  int code = -1;
  std::string out;  // stdout and stderr together
};

Outcome Football(const std::string& args) {
  auto data = std::filesystem::temp_directory_path() / ("football_input_cli_" + std::to_string(::getpid()));
  std::string cmd = std::string(FOOTBALL_BINARY) + " --data-dir " + data.string() + " " + args + " 2>&1";
  Outcome r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove_all(data);
  return r;
}

std::string WriteScript(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".jsonl");
  std::ofstream(path) << text;
  return path.string();
}

}  // namespace

TEST(InputCli, AScriptDrivesAHeadlessRunAndABrokenOneStopsIt) {
  std::string good =
      WriteScript("good_", "# P1 runs right\n{\"frame\": 1, \"name\": \"P1_Horizontal1\", \"value\": 1}\n");
  Outcome ok = Football("--headless --seconds 0.5 --team-a p1 --input-script " + good);
  EXPECT_EQ(ok.code, 0) << ok.out;

  std::string bad = WriteScript("bad_",
                                "{\"frame\": 1, \"name\": \"P1_A\", \"value\": 1}\n{\"frame\": 2, \"name\": "
                                "\"P1_Kick\", \"value\": 1}\n");
  Outcome broken = Football("--headless --seconds 0.5 --input-script " + bad);
  EXPECT_EQ(broken.code, 2) << broken.out;
  EXPECT_NE(broken.out.find(bad + ":2: \"P1_Kick\" is not a name of the input map"), std::string::npos)
      << broken.out;
  std::filesystem::remove(good);
  std::filesystem::remove(bad);
}
