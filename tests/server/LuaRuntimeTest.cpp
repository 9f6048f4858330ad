// The Lua host of the server modules: JSON conversions, errors with codes, the time limit, and
// the file reads kept inside the runtime folder.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "ApiError.h"
#include "Database.h"
#include "LuaRuntime.h"
#include "ServerProcess.h"

namespace {

using servertest::TempDir;

class LuaRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_.path() / "modules"); }
  void Module(const std::string& name, const std::string& code) {
    std::ofstream(dir_.path() / "modules" / (name + ".lua")) << code;
  }
  std::unique_ptr<gmserver::LuaRuntime> Start(std::chrono::milliseconds limit = std::chrono::seconds(5),
                                              int minStates = 1, int maxStates = 4) {
    gmserver::LuaLimits limits;
    limits.callLimit = limit;
    limits.minStates = minStates;
    limits.maxStates = maxStates;
    return std::make_unique<gmserver::LuaRuntime>(
        db_, std::vector<std::filesystem::path>{dir_.path() / "modules"}, dir_.path(),
        [this](const std::string& level, const std::string& line) {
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
  const auto out = nlohmann::json::parse(rt->CallRpc("echo_rpc", {"u1", "name", {}, {}}, R"({"a":[true,null,"x"],"b":{"c":1}})"));
  EXPECT_EQ(out["echo"]["a"], nlohmann::json::parse(R"([true,null,"x"])"));
  EXPECT_EQ(out["echo"]["b"]["c"], 1);
  EXPECT_TRUE(out["empty"].is_object());
  EXPECT_EQ(out["list"], nlohmann::json({1, 2, 3}));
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
    FAIL();
  } catch (const gmserver::ApiError& e) {
    EXPECT_EQ(e.code(), gmserver::GrpcCode::PermissionDenied);
    EXPECT_STREQ(e.what(), "not allowed");
  }
  for (const char* id : {"plain", "bad_json"}) {
    try {
      rt->CallRpc(id, {}, "");
      FAIL() << id;
    } catch (const gmserver::ApiError& e) {
      EXPECT_EQ(e.code(), gmserver::GrpcCode::Internal) << id;
    }
  }
  EXPECT_EQ(rt->CallRpc("fine", {}, ""), "fine");
}

TEST_F(LuaRuntimeTest, AModuleRunningPastItsLimitIsStopped) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function() while true do end end, "spin")
    nk.register_rpc(function() return "after" end, "after")
  )");
  auto rt = Start(std::chrono::milliseconds(200));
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
  EXPECT_EQ(rt->CallRpc("probe", {}, ""), "nilnilnilnilnilnilnilnil");
}

TEST_F(LuaRuntimeTest, AModuleThatFailsToLoadIsNamed) {
  Module("broken", "this is not lua");
  try {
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
  const auto user = db_.AuthenticateDevice("device-abcdefghij", true, "");
  const auto out = nlohmann::json::parse(rt->CallRpc("store", {user.userId, "", {}, {}}, ""));
  EXPECT_EQ(out["second"], false) << "version \"*\" refuses an existing object";
  EXPECT_EQ(out["n"], 1);
  EXPECT_EQ(out["owner"], user.userId);
  EXPECT_FALSE(out["version"].get<std::string>().empty());
}

TEST_F(LuaRuntimeTest, TournamentScoresFromModulesKeepTheBestAndRefuseBadArguments) {
  Module("m", R"(
    local nk = require("nakama")
    nk.register_rpc(function(ctx, payload)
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
  EXPECT_EQ(out["score"], 70);
  EXPECT_EQ(out["subscore"], 2) << "a lower score leaves the best one's subscore";
  EXPECT_EQ(out["count"], 2);
  EXPECT_EQ(out["noScore"], false);
  EXPECT_EQ(out["noOwner"], false);
  const gmserver::TournamentRecords listed = db_.ListTournamentRecords("cup", {"u1"}, 10);
  ASSERT_EQ(listed.ownerRecords.size(), 1u);
  EXPECT_EQ(listed.ownerRecords[0].metadata, R"({"level":4})") << "a submission without metadata keeps the stored one";
}

}  // namespace

namespace {

// The modules deploy to the game server's Lua 5.1 runtime: nothing of later Lua versions.
TEST(ServerModules, UseOnlyTheLua51Subset) {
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
        const auto code = line.substr(0, line.find("--"));
        for (const auto& [token, what] : later) {
          EXPECT_EQ(code.find(token), std::string::npos)
              << entry.path().filename() << ":" << n << " uses " << what << ": " << line;
        }
      }
    }
  }
  EXPECT_GE(files, 4);
}

}  // namespace
