// Game server request fuzz target: bytes are read as an HTTP request and, when one is read,
// answered by the server's routes over a scratch database and the shipped modules; the body also
// goes through the JSON reader and a module that decodes and encodes it again. Nothing may crash,
// and every answer must be one the gateway could send.
#include <unistd.h>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ApiError.h"
#include "ApiRoutes.h"
#include "Database.h"
#include "JsonLimits.h"
#include "LuaRuntime.h"
#include "ServerContext.h"

namespace {

namespace http = boost::beast::http;

struct Server {
  std::filesystem::path dir;
  std::unique_ptr<gmserver::Database> db;
  std::unique_ptr<gmserver::LuaRuntime> runtime;
  std::unique_ptr<gmserver::ServerContext> context;
  std::unique_ptr<gmserver::ApiRoutes> routes;
};

Server& TheServer() {
  static Server* server = [] {
    auto* s = new Server;
    s->dir = std::filesystem::temp_directory_path() / ("gm-fuzz-server-" + std::to_string(::getpid()));
    std::filesystem::remove_all(s->dir);
    std::filesystem::create_directories(s->dir / "modules");
    std::ofstream(s->dir / "modules" / "fuzz_echo.lua")
        << "local nk = require('nakama')\n"
           "nk.register_rpc(function(context, payload) return nk.json_encode(nk.json_decode(payload)) end, 'fuzz_echo')\n";
    s->db = std::make_unique<gmserver::Database>(s->dir / "db.sqlite");
    gmserver::LuaLimits limits;
    limits.callLimit = std::chrono::seconds(2);
    limits.minStates = 1;
    limits.maxStates = 1;
    const std::filesystem::path source = GM_SOURCE_DIR;
    s->runtime = std::make_unique<gmserver::LuaRuntime>(
        *s->db, std::vector<std::filesystem::path>{source / "server/modules", s->dir / "modules"}, source / "server",
        [](const std::string&, const std::string&) {}, limits);
    gmserver::ServerSettings settings;
    settings.sessionKey = "fuzz-session-key-0000000000000000";
    s->context = std::make_unique<gmserver::ServerContext>(settings, *s->db, *s->runtime, nullptr);
    s->routes = std::make_unique<gmserver::ApiRoutes>(*s->context);
    std::atexit([] { std::filesystem::remove_all(TheServer().dir); });
    return s;
  }();
  return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Server& server = TheServer();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  http::request_parser<http::string_body> parser;
  parser.eager(true);
  parser.body_limit(1 << 16);
  parser.header_limit(16 * 1024);
  boost::beast::error_code ec;
  parser.put(boost::asio::buffer(bytes), ec);
  if (!ec && parser.is_header_done() && !parser.need_eof()) {
    if (parser.is_done()) {
      const gmserver::Response res = server.routes->Handle(parser.get());
      const int status = static_cast<int>(res.result());
      if (status < 200 || status > 599) std::abort();
      if (res.body().empty() == false && status != 200 && !gmserver::ParseJson(res.body())) std::abort();
    }
  }

  if (const auto value = gmserver::ParseJson(bytes)) {
    // What the reader took, the writer writes.
    if (!gmserver::ParseJson(value->dump())) std::abort();
  }
  try {
    server.runtime->CallRpc("fuzz_echo", {}, bytes);
  } catch (const gmserver::ApiError&) {
    // Refused input is an answer too.
  }
  return 0;
}
