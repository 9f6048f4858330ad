// The program runner of the development tools: each argument arrives as one, untouched by any
// shell; output is captured whole and the exit status comes back.
#include "engine/system/Process.h"

#include <gtest/gtest.h>

#ifdef GM_DEV_BUILD

#include <string>
#include <vector>

namespace {

using engine::Process;

TEST(Process, EachArgumentArrivesAsOneAndLiteral) {
  const std::vector<std::string> args = {"%s|", "a b", "it's \"quoted\"", "; rm -rf x", "$HOME", "", "tail "};
  const engine::ProcessResult result = Process::Run("printf", args);
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "a b|it's \"quoted\"|; rm -rf x|$HOME||tail |");
}

TEST(Process, TheExitStatusAndLargeOutputComeBack) {
  const engine::ProcessResult failed = Process::Run("sh", {"-c", "exit 3"});
  ASSERT_TRUE(failed.started);
  EXPECT_EQ(failed.exitCode, 3);

  // More than a pipe holds, so the runner must read while the program writes.
  const engine::ProcessResult big = Process::Run("head", {"-c", "300000", "/dev/zero"});
  ASSERT_TRUE(big.started);
  EXPECT_EQ(big.exitCode, 0);
  EXPECT_EQ(big.output.size(), 300000u);
}

TEST(Process, AProgramThatIsNotThereIsNotStarted) {
  const engine::ProcessResult result = Process::Run("no-such-program-gildmere", {"x"});
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_FALSE(result.error.empty());
  EXPECT_FALSE(Process::Run("", {}).started);
}

}  // namespace

#endif  // GM_DEV_BUILD
