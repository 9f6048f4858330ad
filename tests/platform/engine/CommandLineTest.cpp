// Flag parsing: values in both spellings, checks with one-line reasons, help text.
#include <gtest/gtest.h>

#include "engine/system/CommandLine.h"

namespace {

using engine::CommandLine;

// Declares a small tool's flags once and runs good, bad and help arguments through the parser.
// Make() ties each flag to a field of a Parsed, and Parse writes values there while returning only
// an outcome and a message. The optional fields stay empty when their flag isn't given, so unset
// and zero can be told apart. The table of bad arguments leans on the ranges chosen in Make().
struct Parsed {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> dt;
  std::optional<std::string> file;
  std::optional<CommandLine::Size> size;
};

// The parser holds pointers into p, so p has to outlive it. Whole-number bounds are inclusive, dt
// must lie above its lower bound, and 4096 limits each side of the size. The last entry is listed
// in the help only; Parse doesn't accept it.
CommandLine Make(Parsed& p) {
  CommandLine cl("tool", "A tool.");
  cl.AddSwitch("headless", "no window", &p.headless);
  cl.AddInteger("frames", "N", "frame budget", &p.frames, 0, 1000);
  cl.AddNumber("dt", "S", "frame time", &p.dt, 0.0, 10.0);
  cl.AddText("screenshot", "FILE", "picture", &p.file);
  cl.AddSize("size", "screen size", &p.size, 4096);
  cl.AddListed("data-dir", "DIR", "taken before parsing");
  return cl;
}

TEST(CommandLine, ReadsValuesInBothSpellings) {
  Parsed p;
  // The parser is a temporary here, but the values live on in p.
  const auto r = Make(p).Parse(
      {"--headless", "--frames", "12", "--dt=0.25", "--screenshot", "a.png", "--size=800x600"});
  EXPECT_EQ(r.outcome, CommandLine::Outcome::Run) << r.message;
  EXPECT_TRUE(p.headless);
  EXPECT_EQ(p.frames, 12);
  EXPECT_DOUBLE_EQ(*p.dt, 0.25);
  EXPECT_EQ(p.file, "a.png");
  ASSERT_TRUE(p.size);
  EXPECT_EQ(p.size->width, 800);
  EXPECT_EQ(p.size->height, 600);
}

TEST(CommandLine, LaterFlagWins) {
  Parsed p;
  EXPECT_EQ(Make(p).Parse({"--frames", "1", "--frames", "2"}).outcome,
            CommandLine::Outcome::Run);
  // A repeated flag isn't an error; the second value overwrites the first.
  EXPECT_EQ(p.frames, 2);
}

struct BadCase {
  std::vector<std::string> args;
  const char* reason;  // part of the message
};

class BadArguments : public testing::TestWithParam<BadCase> {};

// Only a part of the message is compared, so wording around it may change, but it must stay on one
// line.
TEST_P(BadArguments, AreRefusedWithAReason) {
  Parsed p;
  const auto r = Make(p).Parse(GetParam().args);
  EXPECT_EQ(r.outcome, CommandLine::Outcome::Error);
  EXPECT_NE(r.message.find(GetParam().reason), std::string::npos) << r.message;
  EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line";
}

// Cases worth knowing: 1001 is one past the inclusive limit, and trailing characters or a number
// too big for 64 bits count as not a whole number. A value of "-1" is read as a value and fails on
// range, while one that starts with "--" counts as missing, even after "=". In "0x600" the width
// is zero; it isn't read as hexadecimal.
INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    testing::Values(BadCase{{"--frames"}, "--frames needs a value N"},
                    BadCase{{"--frames", "ten"}, "'ten' is not a whole number"},
                    BadCase{{"--frames", "12x"}, "not a whole number"},
                    BadCase{{"--frames", "1001"}, "outside 0..1000"},
                    BadCase{{"--frames", "-1"}, "outside"},
                    BadCase{{"--frames", "99999999999999999999999"}, "not a whole number"},
                    BadCase{{"--dt", "0"}, "must be above 0"},
                    BadCase{{"--dt", "-0.5"}, "must be above 0"},
                    BadCase{{"--dt", "nan"}, "not a number"},
                    BadCase{{"--dt", "inf"}, "not a number"},
                    BadCase{{"--dt", ""}, "not a number"},
                    BadCase{{"--size", "800"}, "WIDTHxHEIGHT"},
                    BadCase{{"--size", "0x600"}, "WIDTHxHEIGHT"},
                    BadCase{{"--size", "800x5000"}, "WIDTHxHEIGHT"},
                    BadCase{{"--screenshot="}, "non-empty"},
                    BadCase{{"--screenshot", "--frames", "3"}, "--screenshot needs a value FILE"},
                    BadCase{{"--screenshot=--frames"}, "--screenshot needs a value FILE"},
                    BadCase{{"--headless=yes"}, "takes no value"},
                    BadCase{{"--fast"}, "unknown flag --fast"},
                    BadCase{{"--data-dir", "x"}, "unknown flag --data-dir"},
                    BadCase{{"frames"}, "unexpected argument 'frames'"},
                    BadCase{{"-x"}, "unexpected argument"}));

TEST(CommandLine, HelpAnywhereWinsAndListsEveryFlag) {
  Parsed p;
  const CommandLine cl = Make(p);
  // Help is chosen even though an unknown flag stands before it, so the error for that flag never
  // comes up.
  EXPECT_EQ(cl.Parse({"--bogus", "-h"}).outcome, CommandLine::Outcome::Help);
  EXPECT_EQ(cl.Parse({"--help"}).outcome, CommandLine::Outcome::Help);
  const std::string help = cl.Help();
  // The list includes the flag that is only listed, and --help, which Make() never adds.
  for (const char* flag : {"--headless", "--frames N", "--dt S", "--screenshot FILE",
                           "--size WxH", "--data-dir DIR", "--help"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
