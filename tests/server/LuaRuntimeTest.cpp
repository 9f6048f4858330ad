// The Lua host of the server modules: JSON conversions, errors with codes, the time limit, and
// the file reads kept inside the runtime folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "ApiError.h"
#include "Database.h"
#include "LuaRuntime.h"
#include "ServerProcess.h"

namespace {

using servertest::TempDir;

// Writes small Lua modules into a temporary folder, starts a LuaRuntime on them and checks what
// their registered functions return, throw, log or store. A test calls Module first and Start
// afterwards, because the modules are loaded while the runtime is constructed. CallRpc then passes
// text in and out, and failures arrive as ApiError. Later tests scan the shipped modules as text
// against Lua 5.1 and a list of nk functions, and finally load them in a real runtime.
class LuaRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_.path() / "modules"); }
  void Module(const std::string& name, const std::string& code) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // runtime reads it. The same name again overwrites the module.
    std::ofstream(dir_.path() / "modules" / (name + ".lua")) << code;
  }
  // The module folder is one level below the runtime folder given for file reads. The runtime
  // refers to the fixture's database and log, so it must be destroyed before the fixture; the
  // tests keep it in a local variable.
  std::unique_ptr<gmserver::LuaRuntime> Start(std::chrono::milliseconds limit = std::chrono::seconds(5),
                                              int minStates = 1, int maxStates = 4) {
    gmserver::LuaLimits limits;
    limits.callLimit = limit;
    limits.minStates = minStates;
    limits.maxStates = maxStates;
    return std::make_unique<gmserver::LuaRuntime>(
        db_, std::vector<std::filesystem::path>{dir_.path() / "modules"}, dir_.path(),
        [this](const std::string& level, const std::string& line) {
          // Calls may run on several threads at once and log through here, so the list is guarded
          // for writing and for reading in Log.
          std::lock_guard lock(logMutex_);
          log_.push_back(level + ": " + line);
        },
        limits);
  }
  std::string Log() {
    std::lock_guard lock(logMutex_);
    std::string all;
    for (const auto& line : log_) all += line + "\n";
    return all;
  }
  // Must stay ahead of db_, whose path is taken from it. Members are destroyed in reverse order,
  // so the database closes before the folder goes.
  TempDir dir_;
  gmserver::Database db_{dir_.path() / "db.sqlite"};
  std::mutex logMutex_;
  std::vector<std::string> log_;
};

TEST_F(LuaRuntimeTest, JsonEncodesTablesAsTheServerDoes) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function(ctx, payload)
      local v = nk.json_decode(payload)
      return nk.json_encode({ echo = v, empty = {}, list = { 1, 2, 3 }, whole = 3.0, half = 0.5, user = ctx.user_id })
    end, "Echo_RPC")
  )");
  auto rt = Start();
  EXPECT_TRUE(rt->HasRpc("echo_rpc")) << "ids are kept in lower case";
  // The first context field is the user id the module reads as ctx.user_id. The function was
  // registered as "Echo_RPC" and is called here in lower case.
  const auto out = nlohmann::json::parse(rt->CallRpc("echo_rpc", {"u1", "name", {}, {}}, R"({"a":[true,null,"x"],"b":{"c":1}})"));
  // A Lua table cannot store nil, so the conversion has to keep the place of null for the array to
  // come back with three elements.
  EXPECT_EQ(out["echo"]["a"], nlohmann::json::parse(R"([true,null,"x"])"));
  EXPECT_EQ(out["echo"]["b"]["c"], 1);
  // An empty Lua table could be a list or an object; the encoder settles on an object.
  EXPECT_TRUE(out["empty"].is_object());
  EXPECT_EQ(out["list"], nlohmann::json({1, 2, 3}));
  // A number without a fraction is written as an integer, so 3.0 comes back as 3 while 0.5 keeps
  // its fraction.
  EXPECT_TRUE(out["whole"].is_number_integer());
  EXPECT_EQ(out["half"], 0.5);
  EXPECT_EQ(out["user"], "u1");
}

TEST_F(LuaRuntimeTest, ErrorsCarryTheirCodeAndTheRuntimeStaysUsable) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function() error({ "not allowed", 7 }) end, "coded")
    nk.register_rpc(function() error("plain") end, "plain")
    nk.register_rpc(function() return nk.json_decode("{oops") end, "bad_json")
    nk.register_rpc(function() return "fine" end, "fine")
  )");
  auto rt = Start();
  try {
    rt->CallRpc("coded", {}, "");
    // Reached only when the call returned normally, which would mean the error was lost.
    FAIL();
  } catch (const gmserver::ApiError& e) {
    // The module raised a table of text and number; the 7 becomes the code and the text reaches
    // the caller unchanged.
    EXPECT_EQ(e.code(), gmserver::GrpcCode::PermissionDenied);
    EXPECT_STREQ(e.what(), "not allowed");
  }
  // A plain error string and a failure inside json_decode bring no code of their own, so both end
  // as Internal.
  for (const char* id : {"plain", "bad_json"}) {
    try {
      rt->CallRpc(id, {}, "");
      FAIL() << id;
    } catch (const gmserver::ApiError& e) {
      EXPECT_EQ(e.code(), gmserver::GrpcCode::Internal) << id;
    }
  }
  // The runtime starts with a single state, so this checks that three failed calls have not left
  // it unusable.
  EXPECT_EQ(rt->CallRpc("fine", {}, ""), "fine");
}

TEST_F(LuaRuntimeTest, AModuleRunningPastItsLimitIsStopped) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function() while true do end end, "spin")
    nk.register_rpc(function() return "after" end, "after")
  )");
  auto rt = Start(std::chrono::milliseconds(200));
  // The loop body is empty and calls nothing, so the limit has to interrupt running Lua code and
  // cannot wait for a call into the host.
  EXPECT_THROW(rt->CallRpc("spin", {}, ""), gmserver::ApiError);
  EXPECT_EQ(rt->CallRpc("after", {}, ""), "after");
}

TEST_F(LuaRuntimeTest, FileReadStaysInsideTheRuntimeFolder) {
  std::ofstream(dir_.path() / "inside.json") << R"({"ok":true})";
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function(ctx, path)
      local ok, text = pcall(nk.file_read, path)
      if ok then return text end
      return "refused"
    end, "read")
  )");
  auto rt = Start();
  EXPECT_EQ(rt->CallRpc("read", {}, "inside.json"), R"({"ok":true})");
  // The paths step out at once, are absolute, step out after entering a real folder, or are empty.
  // "modules/../../x" shows that looking at the first part of a path is not enough.
  for (const char* path : {"../db.sqlite", "/etc/passwd", "modules/../../x", ""}) {
    EXPECT_EQ(rt->CallRpc("read", {}, path), "refused") << path;
  }
}

TEST_F(LuaRuntimeTest, ModulesHaveNoFileOrProcessAccessOfTheirOwn) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function()
      return tostring(io) .. tostring(os.execute) .. tostring(dofile) .. tostring(loadfile) ..
        tostring(package.loadlib) .. tostring(load) .. tostring(string.dump) .. tostring(coroutine)
    end, "probe")
  )");
  auto rt = Start();
  // Eight values are joined, so eight times "nil" is expected. The tables os, package and string
  // must still exist, since indexing a missing one would raise an error instead.
  EXPECT_EQ(rt->CallRpc("probe", {}, ""), "nilnilnilnilnilnilnilnil");
}

TEST_F(LuaRuntimeTest, AModuleThatFailsToLoadIsNamed) {
  Module("broken", "this is not lua");
  try {
    // Loading happens in the constructor, so a syntax error throws here and no runtime is left
    // behind.
    Start();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("broken.lua"), std::string::npos) << e.what();
  }
}

TEST_F(LuaRuntimeTest, StorageFromModulesKeepsOwnersAndVersions) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function(ctx, payload)
      local acks = nk.storage_write({ { collection = "c", key = "k", user_id = ctx.user_id, value = { n = 1 }, permission_read = 1, permission_write = 0 } })
      local ok = pcall(nk.storage_write, { { collection = "c", key = "k", user_id = ctx.user_id, value = { n = 2 }, version = "*" } })
      local objects = nk.storage_read({ { collection = "c", key = "k", user_id = ctx.user_id } })
      return nk.json_encode({ version = acks[1].version, second = ok, n = objects[1].value.n, owner = objects[1].user_id })
    end, "store")
  )");
  auto rt = Start();
  // The account is made in the same database the runtime works on, so the object's owner exists
  // when the module writes.
  const auto user = db_.AuthenticateDevice("device-abcdefghij", true, "");
  const auto out = nlohmann::json::parse(rt->CallRpc("store", {user.userId, "", {}, {}}, ""));
  // The second write asks for an object that does not exist yet. It must fail, and the read after
  // it must still find n = 1.
  EXPECT_EQ(out["second"], false) << "version \"*\" refuses an existing object";
  EXPECT_EQ(out["n"], 1);
  EXPECT_EQ(out["owner"], user.userId);
  EXPECT_FALSE(out["version"].get<std::string>().empty());
}

TEST_F(LuaRuntimeTest, TournamentScoresFromModulesKeepTheBestAndRefuseBadArguments) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function(ctx, payload)
      nk.tournament_create("cup", true, "desc", "best", 3600, "", {}, "", "", 0, 0, 0, 0, 0, false, true)
      nk.tournament_record_write("cup", ctx.user_id, "roya", 70, 2, { level = 4 })
      local kept = nk.tournament_record_write("cup", ctx.user_id, "roya", 30, 9)
      local noScore = pcall(nk.tournament_record_write, "cup", ctx.user_id, "roya")
      local noOwner = pcall(nk.tournament_record_write, "cup", "", "roya", 5)
      return nk.json_encode({ score = kept.score, subscore = kept.subscore, count = kept.num_score,
                              noScore = noScore, noOwner = noOwner })
    end, "score")
  )");
  auto rt = Start();
  const auto out = nlohmann::json::parse(rt->CallRpc("score", {"u1", "", {}, {}}, ""));
  // The board keeps the best entry: 70 with subscore 2 stays when 30 with subscore 9 follows, yet
  // both submissions are counted.
  EXPECT_EQ(out["score"], 70);
  EXPECT_EQ(out["subscore"], 2) << "a lower score leaves the best one's subscore";
  EXPECT_EQ(out["count"], 2);
  EXPECT_EQ(out["noScore"], false);
  EXPECT_EQ(out["noOwner"], false);
  // Read directly from the database to see the stored metadata, which the module's answer does not
  // include.
  const gmserver::TournamentRecords listed = db_.ListTournamentRecords("cup", {"u1"}, 10, "", std::nullopt, gmserver::Database::Now());
  ASSERT_EQ(listed.ownerRecords.size(), 1u);
  EXPECT_EQ(listed.ownerRecords[0].metadata, R"({"level":4})") << "a submission without metadata keeps the stored one";
}

}  // namespace

namespace {

// The modules deploy to the game server's Lua 5.1 runtime: nothing of later Lua versions.
TEST(ServerModules, UseOnlyTheLua51Subset) {
  // These are plain text searches and not a parse. The spaces around the operators are part of the
  // match, and a token inside a string would be reported too.
  const std::pair<const char*, const char*> later[] = {
      {"goto ", "goto"}, {"//", "integer division"}, {"table.unpack", "table.unpack"},
      {"utf8.", "the utf8 library"}, {"<const>", "const locals"}, {"<close>", "to-be-closed locals"},
      {"math.tointeger", "math.tointeger"}, {"string.pack", "string.pack"}, {" & ", "bitwise and"},
      {" | ", "bitwise or"}, {" << ", "shift"}, {" >> ", "shift"}, {"::", "labels"}};
  int files = 0;
  for (const auto& dir : {servertest::SourceDir() / "server/modules", servertest::FixtureModules()}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".lua") continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        // Cuts a Lua comment off at the first "--". Without one, find returns npos and the whole
        // line is kept.
        const auto code = line.substr(0, line.find("--"));
        for (const auto& [token, what] : later) {
          EXPECT_EQ(code.find(token), std::string::npos)
              << entry.path().filename() << ":" << n << " uses " << what << ": " << line;
        }
      }
    }
  }
  // A wrong or empty folder would otherwise pass without a single line having been checked.
  EXPECT_GE(files, 4);
}

}  // namespace

namespace {

class LuaRuntimeLimits : public LuaRuntimeTest {};

TEST_F(LuaRuntimeLimits, JsonConversionsCheckTheStackRefuseCyclesAndDeepValues) {
  Module("m", R"(
    local nk = require("nakama")
    local function nest(n)
      local t = { 1 }
      for i = 1, n do t = { t } end
      return t
    end
    nk.register_rpc(function(ctx, payload)
      local loop = {}
      loop.self = loop
      local cycle_ok, cycle_err = pcall(nk.json_encode, loop)
      local shared = { 1 }
      local twice = nk.json_encode({ a = shared, b = shared })
      local deep_ok = pcall(nk.json_encode, nest(200))
      local decode_ok = pcall(nk.json_decode, string.rep("[", 200) .. string.rep("]", 200))
      return nk.json_encode({ cycle = cycle_ok, cycle_err = tostring(cycle_err), twice = twice,
                              fifty = nk.json_encode(nest(50)), deep = deep_ok, decode = decode_ok,
                              back = nk.json_decode(nk.json_encode(nest(60))) ~= nil })
    end, "json")
  )");
  auto rt = Start();
  const auto out = nlohmann::json::parse(rt->CallRpc("json", {}, ""));
  EXPECT_EQ(out["cycle"], false);
  // The cycle must be noticed as such and not merely run into the depth limit.
  EXPECT_NE(out["cycle_err"].get<std::string>().find("holds itself"), std::string::npos) << out;
  // Only tables on the current path may count as a cycle; remembering every table seen would
  // refuse this value, which holds the same table under two keys.
  EXPECT_EQ(out["twice"], R"({"a":[1],"b":[1]})") << "a table met twice without a cycle is no cycle";
  // nest(50) wraps the first array 50 times and so has 51 levels: 51 opening brackets, a 1 and 51
  // closing ones, 103 characters.
  EXPECT_EQ(out["fifty"].get<std::string>().size(), 50 * 2 + 3u);
  EXPECT_EQ(out["deep"], false);
  EXPECT_EQ(out["decode"], false);
  // 61 levels must survive encoding and decoding, while 200 are refused in both directions, so the
  // limit lies between them.
  EXPECT_EQ(out["back"], true);
}

// The game server's Lua is 5.1: later syntax fails to load and later functions are absent.
TEST_F(LuaRuntimeLimits, ModulesRunOnLua51Semantics) {
  Module("probe", R"(
    local nk = require("nakama")
    nk.register_rpc(function()
      return nk.json_encode({ version = _VERSION, half = tostring(10 / 2), mtype = type(math.type),
        unpack = type(table.unpack), utf8 = type(utf8), pack = type(string.pack), move = type(table.move),
        tointeger = type(math.tointeger), loadstring = type(loadstring), coroutine = type(coroutine),
        getn = type(table.getn), os_keys = (function() local n = 0 for _ in pairs(os) do n = n + 1 end return n end)() })
    end, "probe")
  )");
  auto rt = Start();
  const auto out = nlohmann::json::parse(rt->CallRpc("probe", {}, ""));
  EXPECT_EQ(out["version"], "Lua 5.1");
  // Lua 5.3 and later would print 5.0 here, because they tell floats from integers.
  EXPECT_EQ(out["half"], "5");
  // Most of these came with later Lua versions. loadstring and coroutine belong to 5.1, but the
  // host does not offer them.
  for (const char* absent : {"mtype", "unpack", "utf8", "pack", "move", "tointeger", "loadstring", "coroutine"}) {
    EXPECT_EQ(out[absent], "nil") << absent;
  }
  EXPECT_EQ(out["getn"], "function");
  EXPECT_EQ(out["os_keys"], 4) << "os offers clock, date, difftime and time only";

  for (const char* later : {"return 7 // 2", "return 1 & 3", "return 1 << 2", "local x <const> = 1"}) {
    SCOPED_TRACE(later);
    // The valid module is removed so that only the new one can make the start fail. In later
    // rounds the file is already gone, which remove accepts.
    std::filesystem::remove(dir_.path() / "modules" / "probe.lua");
    Module("later", later);
    EXPECT_THROW(Start(), std::runtime_error);
  }
}

TEST_F(LuaRuntimeLimits, OneLoopingCallHoldsNoOtherCall) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function() while true do end end, "spin")
    nk.register_rpc(function() return "quick" end, "quick")
  )");
  // Starts with one state and allows two, so the second call can be answered only if the runtime
  // adds a state while the first is busy.
  auto rt = Start(std::chrono::milliseconds(1500), 1, 2);
  std::atomic<bool> spinEnded{false};
  std::thread spinner([&] {
    EXPECT_THROW(rt->CallRpc("spin", {}, ""), gmserver::ApiError);
    spinEnded = true;
  });
  // Gives the loop time to take the first state. The quick call then has about 1300 ms before the
  // loop reaches its limit.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(rt->CallRpc("quick", {}, ""), "quick");
  EXPECT_FALSE(spinEnded) << "the quick call was answered while the loop still ran";
  // The thread must end before the state count and log are checked, and before the runtime it uses
  // is destroyed.
  spinner.join();
  EXPECT_EQ(rt->StateCount(), 2);
  EXPECT_NE(Log().find("execution time limit exceeded"), std::string::npos) << Log();
}

TEST_F(LuaRuntimeLimits, AStateOutOfMemoryFailsTheCallOnly) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function() local s = string.rep("x", 400 * 1024 * 1024) return "never" end, "hog")
    nk.register_rpc(function() return "fine" end, "fine")
  )");
  auto rt = Start();
  // The function asks for one string of 419430400 bytes. The failed allocation has to surface as
  // an ApiError and leave the process able to serve the next call.
  EXPECT_THROW(rt->CallRpc("hog", {}, ""), gmserver::ApiError);
  EXPECT_EQ(rt->CallRpc("fine", {}, ""), "fine");
}

TEST_F(LuaRuntimeLimits, AnErrorWithoutACodeKeepsItsTextInTheLog) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function() error("secret detail") end, "plain")
    nk.register_rpc(function() return "fine" end, "fine")
  )");
  auto rt = Start();
  try {
    rt->CallRpc("plain", {}, "");
    FAIL();
  } catch (const gmserver::ApiError& e) {
    EXPECT_EQ(e.code(), gmserver::GrpcCode::Internal);
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
  }
  EXPECT_NE(Log().find("m.lua:3: secret detail"), std::string::npos) << Log();
  EXPECT_TRUE(rt->HasRpc("fine"));
  // The explicit length keeps the zero byte in the string; built from the bare literal it would
  // end at "fine" and match.
  EXPECT_FALSE(rt->HasRpc(std::string("fine\0x", 6))) << "ids match every byte";
}

// Every nk.* call of the modules names a function of the game server's Lua reference, with no
// more arguments than it takes; the server offers no function outside that list.
std::map<std::string, int> NakamaReference() {
  // Maps each function name to the most arguments it takes. The map iterates in name order, which
  // the comparison of name lists relies on.
  std::map<std::string, int> functions;
  std::ifstream in(servertest::SourceDir() / "server/NakamaLuaFunctions.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto open = line.find('('), close = line.find(')');
    const std::string args = line.substr(open + 1, close - open - 1);
    // Commas plus one give the number: "f(a, b)" has one comma and two arguments. Empty
    // parentheses are a case of their own, as they would otherwise count as one.
    functions[line.substr(0, open)] = args.empty() ? 0 : 1 + static_cast<int>(std::count(args.begin(), args.end(), ','));
  }
  return functions;
}

// The arguments of the call whose "(" is at open: top-level commas counted; strings, brackets
// and the blocks of function bodies skipped.
int CountArguments(const std::string& code, size_t open) {
  // Returns the count at the matching ")". For (a, {1, 2}, "x,y") only two commas are at depth 0,
  // so the result is 3; the others are inside a table and a string.
  int depth = 0, count = 0;
  bool any = false;
  for (size_t i = open + 1; i < code.size(); ++i) {
    const char c = code[i];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t end = i;
      while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_')) ++end;
      const std::string word = code.substr(i, end - i);
      // for and while are counted through their do, and if through its then. An elseif closes the
      // earlier then before its own opens a new block, so if a then x elseif b then y end returns
      // to the starting depth.
      if (word == "function" || word == "do" || word == "then" || word == "repeat") ++depth;
      if (word == "end" || word == "elseif" || word == "until") --depth;
      any = true;
      // The loop adds one itself, so this stops on the word's last character.
      i = end - 1;
    } else if (c == '"' || c == '\'') {
      for (++i; i < code.size() && code[i] != c; ++i) {
        // Skips the character after a backslash, so an escaped quote does not end the string.
        if (code[i] == '\\') ++i;
      }
      any = true;
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
      any = true;
    } else if (c == ')' || c == '}' || c == ']') {
      // At depth 0 this is the bracket that ends the call; otherwise it closes an inner one and
      // lowers the depth. any tells f() with no argument from f(x) with one, as neither has a
      // comma.
      if (depth-- == 0) return any ? count + 1 : 0;
    } else if (c == ',' && depth == 0) {
      ++count;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      any = true;
    }
  }
  // The call never closes, so there is no count; the caller skips its check for negative values.
  return -1;
}

TEST(ServerModules, CallOnlyTheGameServersLuaFunctionsWithTheirArguments) {
  const auto reference = NakamaReference();
  // Guards against a reference list that could not be read, which would otherwise show up as many
  // unknown functions.
  ASSERT_GE(reference.size(), 10u);
  int calls = 0;
  for (const auto& dir : {servertest::SourceDir() / "server/modules", servertest::FixtureModules()}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".lua") continue;
      std::ifstream in(entry.path());
      std::string code, line;
      while (std::getline(in, line)) code += line.substr(0, line.find("--")) + "\n";
      for (size_t at = code.find("nk."); at != std::string::npos; at = code.find("nk.", at + 3)) {
        // Skips longer names that merely end in nk, such as bank.total.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_')) continue;
        size_t end = at + 3;
        while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_')) ++end;
        const std::string name = code.substr(at + 3, end - at - 3);
        SCOPED_TRACE(entry.path().filename().string() + ": nk." + name);
        ++calls;
        const auto known = reference.find(name);
        ASSERT_NE(known, reference.end()) << "not in server/NakamaLuaFunctions.txt";
        // Stays -1 when the function is neither called directly nor through pcall; then only its
        // name is checked. For pcall(nk.file_read, path) the count is 2, less one for the function
        // itself.
        int args = -1;
        if (end < code.size() && code[end] == '(') {
          args = CountArguments(code, end);
        } else if (at >= 6 && code.compare(at - 6, 6, "pcall(") == 0) {
          args = CountArguments(code, at - 1) - 1;  // pcall(nk.f, a, b): the arguments after f
        }
        // Fewer arguments are accepted, since only exceeding the listed number is an error here.
        if (args >= 0) EXPECT_LE(args, known->second);
      }
    }
  }
  EXPECT_GE(calls, 20);
}

TEST_F(LuaRuntimeLimits, TheNakamaModuleOffersOnlyTheListedFunctions) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function()
      local names = {}
      for name in pairs(nk) do names[#names + 1] = name end
      table.sort(names)
      return table.concat(names, ",")
    end, "names")
  )");
  auto rt = Start();
  std::string listed;
  // Joins the sorted names with commas just as the module does after table.sort, so a missing or
  // an extra function makes the texts differ.
  for (const auto& [name, args] : NakamaReference()) listed += (listed.empty() ? "" : ",") + name;
  EXPECT_EQ(rt->CallRpc("names", {}, ""), listed);
}

TEST(ServerModules, EveryShippedModuleLoadsOnLua51) {
  TempDir dir;
  gmserver::Database db(dir.path() / "db.sqlite");
  gmserver::LuaLimits limits;
  limits.minStates = 1;
  // Declared before the runtime, whose log callback writes into it.
  std::vector<std::string> errors;
  gmserver::LuaRuntime rt(db, {servertest::SourceDir() / "server/modules"}, servertest::SourceDir() / "server",
                          [&](const std::string& level, const std::string& line) {
                            if (level == "error") errors.push_back(line);
                          },
                          limits);
  for (const char* id : {"check_user_data_status_rpc", "update_user_data_rpc", "get_game_data_rpc", "get_app_versions_rpc"}) {
    EXPECT_TRUE(rt.HasRpc(id)) << id;
  }
  EXPECT_TRUE(rt.HasBefore("writestorageobjects"));
  // The message part is evaluated only when the check fails, so front is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
