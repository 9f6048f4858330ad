// The embedded interpreter: modules from the shipped folder only, no unsafe libraries, errors
// as text.
#include "script/LuaHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs short Lua chunks through a LuaHost and checks what comes back: result values as strings, or
// an error text instead of an exception. The fixture gives each test a new interpreter on the
// modules folder and collects its print lines. Globals left by one chunk are seen by later chunks
// of the same test, which is how functions are defined first and called afterwards, and how a flag
// shows whether a file was run.
const std::filesystem::path kModules =
    std::filesystem::path(GM_SOURCE_DIR) / "tests/platform/script/modules";

class LuaHostTest : public ::testing::Test {
 protected:
  // Declared before the interpreter because the sink writes to it: members are destroyed in
  // reverse order, so the vector outlives lua.
  std::vector<std::string> printed;
  script::LuaHost lua{kModules, ".lua", [this](const std::string& line) { printed.push_back(line); }};
};

// An empty optional gives false, so a run that unexpectedly succeeded fails the check instead of
// being dereferenced.
bool Contains(const std::optional<std::string>& text, const std::string& part) {
  return text && text->find(part) != std::string::npos;
}

TEST_F(LuaHostTest, RequiresAShippedModuleOnce) {
  // The == compares table identity, so "true" means the second require gave back the same table,
  // and a loadCount of 1 means the module body ran once.
  const auto r = lua.RunChunk(
      "local g = require('greeting'); local again = require('greeting');"
      "return g.hello('Brena'), g == again, loadCount",
      "chunk");
  // The message after << is evaluated only when the check fails, so the error is not read on a
  // good run.
  ASSERT_TRUE(r.Ok()) << *r.error;
  EXPECT_EQ(r.values, (std::vector<std::string>{"hello Brena", "true", "1"}));
}

TEST_F(LuaHostTest, RefusesModuleNamesThatCouldLeaveTheFolder) {
  // The explicit length 6 keeps the zero byte and the x behind it; built from the bare literal,
  // the string would end at "util".
  const std::string names[] = {"../outside/secret", "outside/secret", "..\\outside\\secret", "..",
                               "a..b", "", std::string("util\0x", 6), "/etc/passwd"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(script::LuaHost::IsAllowedModuleName(name));
    EXPECT_FALSE(lua.ModulePath(name));
    // The name goes in as an argument and not as Lua source, so backslashes and the zero byte
    // arrive unchanged.
    const auto r = lua.CallGlobal("require", {name});
    ASSERT_FALSE(r.Ok());
    EXPECT_TRUE(Contains(r.error, "refused")) << *r.error;
  }
  // Reading an unset global gives nil in Lua and no error, so this shows that nothing in the loop
  // set the flag.
  EXPECT_EQ(lua.RunChunk("return secretLoaded", "chunk").values, std::vector<std::string>{"nil"});
}

TEST_F(LuaHostTest, ModuleProblemsComeBackAsText) {
  const auto missing = lua.RunChunk("return require('nope')", "chunk");
  EXPECT_TRUE(Contains(missing.error, "module 'nope' not found")) << missing.error.value_or("");
  const auto broken = lua.RunChunk("return require('broken')", "chunk");
  // The text has to name the module's own file and line, not the chunk that required it.
  EXPECT_TRUE(Contains(broken.error, "broken.lua:1:")) << broken.error.value_or("");
}

TEST_F(LuaHostTest, LinkOutOfTheModuleFolderIsNotFollowed) {
  const auto root = std::filesystem::path(GM_BINARY_DIR) / "test-scratch" / "LuaHostLink";
  // Clears what a run that stopped early may have left; create_symlink throws if the link already
  // exists.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  // The link sits directly in the folder under a plain name, unlike the names in the refusal test,
  // so only the place it leads to can rule it out.
  std::filesystem::create_symlink(kModules.parent_path() / "outside/secret.lua", root / "secret.lua");
  script::LuaHost linked(root);
  EXPECT_FALSE(linked.ModulePath("secret"));
  EXPECT_FALSE(linked.RunChunk("return require('secret')", "chunk").Ok());
  EXPECT_EQ(linked.RunChunk("return secretLoaded", "chunk").values, std::vector<std::string>{"nil"});
  std::filesystem::remove_all(root);
}

TEST_F(LuaHostTest, RuntimeErrorsComeBackAsText) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // error({}) raises a value that is no string and must still come back as text. The recursion
  // adds 1 to the result on purpose: a bare "return f()" is a tail call, which uses no stack in
  // Lua and would loop without end.
  const Case cases[] = {
      {"local t = nil; return t.x", "chunk:1: attempt to index"},
      {"error('boom')", "chunk:1: boom"},
      {"error({})", "table"},
      {"local function f() return 1 + f() end return f()", "stack overflow"},
      {"return = 1", "chunk:1:"},
  };
  for (const auto& c : cases) {
    const auto r = lua.RunChunk(c.code, "chunk");
    ASSERT_FALSE(r.Ok()) << c.code;
    EXPECT_TRUE(Contains(r.error, c.expected)) << *r.error;
    EXPECT_TRUE(r.values.empty());
  }
  // The state stays usable after errors.
  EXPECT_EQ(lua.RunChunk("return 40 + 2", "chunk").values, std::vector<std::string>{"42"});
}

TEST_F(LuaHostTest, UnsafeLibrariesAreAbsent) {
  // The io and debug tables are named whole, because indexing a missing table would raise an error
  // and fail the Ok check below, while a missing field of os just reads as nil.
  const char* absent[] = {"os.execute", "os.exit",        "os.remove",      "os.rename",
                          "os.getenv",  "os.tmpname",     "io",             "debug",
                          "dofile",     "loadfile",       "package.loadlib", "package.searchpath",
                          "require('os').execute"};
  for (const char* expr : absent) {
    const auto r = lua.RunChunk(std::string("return ") + expr, "chunk");
    ASSERT_TRUE(r.Ok()) << expr << ": " << *r.error;
    EXPECT_EQ(r.values, std::vector<std::string>{"nil"}) << expr;
  }
  // Clearing the globals alone would not be enough, since require could still hand out a library
  // that is listed in package.loaded.
  EXPECT_FALSE(lua.RunChunk("return require('io')", "chunk").Ok());
  EXPECT_FALSE(lua.RunChunk("return require('debug')", "chunk").Ok());
  EXPECT_EQ(lua.RunChunk("return type(os.time()), type(string.format), type(math.floor)", "chunk").values,
            (std::vector<std::string>{"number", "function", "function"}));
}

TEST_F(LuaHostTest, LoadTakesTextButNoBinaryChunk) {
  const auto text = lua.RunChunk("return load('return 7')()", "chunk");
  EXPECT_EQ(text.values, std::vector<std::string>{"7"});
  // The fourth argument becomes the environment of the loaded text, so x is 5 there; a load that
  // dropped it would give nil. Mode 'bt' must also still accept text.
  const auto withEnv = lua.RunChunk("return load('return x', 'c', 'bt', {x = 5})()", "chunk");
  EXPECT_EQ(withEnv.values, std::vector<std::string>{"5"});
  // string.dump yields precompiled code and mode 'b' asks for just that. Lua's load reports a
  // refusal as nil plus a message, so the chunk itself succeeds with two values.
  const auto binary =
      lua.RunChunk("local f, e = load(string.dump(function() return 1 end), 'c', 'b'); return f, e",
                   "chunk");
  ASSERT_TRUE(binary.Ok());
  ASSERT_EQ(binary.values.size(), 2u);
  EXPECT_EQ(binary.values[0], "nil");
  EXPECT_NE(binary.values[1].find("binary"), std::string::npos) << binary.values[1];
}

TEST_F(LuaHostTest, PrintGoesToTheSink) {
  ASSERT_TRUE(lua.RunChunk("print('asdfasdf1')", "chunk").Ok());
  ASSERT_TRUE(lua.RunChunk("print(1, nil, true)", "chunk").Ok());
  // One print call gives one line, with its arguments joined by tabs and no newline at the end.
  EXPECT_EQ(printed, (std::vector<std::string>{"asdfasdf1", "1\tnil\ttrue"}));
}

TEST(LuaHost, ThrowingSinkBecomesAScriptError) {
  // The C++ exception starts inside a call made by Lua and has to arrive as an ordinary script
  // error, not leave RunChunk.
  script::LuaHost lua(kModules, ".lua", [](const std::string&) { throw std::runtime_error("x"); });
  const auto r = lua.RunChunk("print('a')", "chunk");
  EXPECT_TRUE(Contains(r.error, "print failed")) << r.error.value_or("");
}

TEST_F(LuaHostTest, CallsGlobalFunctionsWithArguments) {
  // #a is the length of the first argument, 1 for "x", so swapped arguments would show in both
  // results.
  ASSERT_TRUE(lua.RunChunk("function greet(a, b) return a .. '-' .. b, #a end", "chunk").Ok());
  const auto r = lua.CallGlobal("greet", {"x", "yz"});
  ASSERT_TRUE(r.Ok()) << *r.error;
  EXPECT_EQ(r.values, (std::vector<std::string>{"x-yz", "1"}));

  const auto notFunction = lua.CallGlobal("nothingHere");
  EXPECT_TRUE(Contains(notFunction.error, "global 'nothingHere' is not a function"));
  ASSERT_TRUE(lua.RunChunk("function fails() error('inside') end", "chunk").Ok());
  EXPECT_TRUE(Contains(lua.CallGlobal("fails").error, "inside"));
}

}  // namespace
