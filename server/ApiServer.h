// The HTTP API and realtime socket of the game server, the subset the game's client uses, on one
// port; with the test switch, a fault admin listener on a second port.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "ServerSettings.h"

namespace gmserver {

class Database;
class Faults;
class LuaRuntime;

class ApiServer {
 public:
  // faults is null unless the server runs with the test switch.
  ApiServer(ServerSettings settings, Database& db, LuaRuntime& runtime, Faults* faults);
  ~ApiServer();
  ApiServer(const ApiServer&) = delete;
  ApiServer& operator=(const ApiServer&) = delete;

  void Start();  // binds the listeners; throws std::runtime_error when it cannot
  void Stop();
  uint16_t port() const { return port_; }
  uint16_t adminPort() const { return adminPort_; }

  // Test fault actions.
  void CloseAllSockets();
  void SetRefuseConnect(bool refuse);

  struct Impl;

 private:
  void AcceptLoop();
  void AdminLoop();

  std::unique_ptr<Impl> impl_;
  uint16_t port_ = 0;
  uint16_t adminPort_ = 0;
  std::thread acceptThread_;
  std::thread adminThread_;
};

}  // namespace gmserver
