// Opening a page outside the game: only plain https addresses reach the desktop's opener, which
// gets the address as its one literal argument, and every request is logged.
#include "engine/system/DesktopOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/system/Application.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopOpener;

// A stand-in opener that writes its arguments, one a line, to a file beside it.
class DesktopOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = dir.path() / "opener";
    written = dir.path() / "opened.txt";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << written.string()
                          << ".tmp'\nmv '" << written.string() << ".tmp' '" << written.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    DesktopOpener::SetProgram(script.string());
  }
  void TearDown() override {
    DesktopOpener::SetProgram(std::string(DesktopOpener::kDefaultProgram));
    engine::Application::Reset();
  }
  // What the opener was given, once it has run (the child is awaited, not timed).
  std::string Opened() const {
    for (int i = 0; i < 2000 && !fs::exists(written); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(written);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing_support::ScopedTempDir dir;
  testing_support::LogCapture log;
  fs::path script;
  fs::path written;
};

TEST_F(DesktopOpenerTest, AnHttpsAddressReachesTheOpenerAsOneLiteralArgument) {
  ASSERT_TRUE(DesktopOpener::Open("https://example.org/e?a=1&b=$HOME;rm"));
  EXPECT_EQ(Opened(), "https://example.org/e?a=1&b=$HOME;rm\n");
  EXPECT_TRUE(log.Contains("DesktopOpener: opening https://example.org/e?a=1&b=$HOME;rm with " + script.string()));
}

TEST_F(DesktopOpenerTest, OtherAddressesAreRefusedAndLogged) {
  for (const char* url : {"http://example.org", "myket://comment?id=x", "file:///etc/passwd", "https://", "https://a b",
                          "https://a\nb", "-https://x", ""}) {
    EXPECT_FALSE(DesktopOpener::IsOpenable(url)) << url;
    EXPECT_FALSE(DesktopOpener::Open(url)) << url;
  }
  EXPECT_TRUE(log.Contains("DesktopOpener: not opened (only https addresses open here): http://example.org"));
  EXPECT_FALSE(fs::exists(written));
}

TEST_F(DesktopOpenerTest, AMissingOpenerIsLoggedAndNothingOpens) {
  DesktopOpener::SetProgram((dir.path() / "no-such-opener").string());
  EXPECT_FALSE(DesktopOpener::Open("https://example.org"));
  EXPECT_TRUE(log.Contains("DesktopOpener: cannot start"));
}

TEST_F(DesktopOpenerTest, TheApplicationHandsEachOpenedAddressToTheOpenerItWasGiven) {
  engine::Application::SetUrlOpener(&DesktopOpener::Open);
  engine::Application::OpenURL("https://example.org/event");
  EXPECT_EQ(Opened(), "https://example.org/event\n");
  EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://example.org/event");
}

}  // namespace
