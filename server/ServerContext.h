// What every part of the server's API works with: its settings, the database, the module runtime
// and, under the test switch, the fault switches.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "Faults.h"
#include "ServerSettings.h"

namespace gmserver {

class Database;
class LuaRuntime;

struct ServerContext {
  ServerContext(ServerSettings s, Database& d, LuaRuntime& r, Faults* f)
      : settings(std::move(s)), db(d), runtime(r), faults(f), refreshKey(settings.sessionKey + "/refresh") {}

  ServerSettings settings;
  Database& db;
  LuaRuntime& runtime;
  Faults* faults;  // null unless the server runs with the test switch
  std::string refreshKey;

  // Holds the answer of a route as long as the fault switches ask.
  void Delay(const std::string& route) const {
    if (!faults) return;
    if (const int ms = faults->DelayFor(route); ms > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
  }
};

}  // namespace gmserver
