// gildmere-store: a development stand-in for the store's servers. Purchases are made here for a
// product and a developer payload and get a token; the game server's purchase module asks here
// whether a token is a purchase and has it consumed. State lives in memory for the run.
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StoreBook.h"
#include "StoreRoutes.h"
#include "engine/system/CommandLine.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr int kMaxConnections = 64;
constexpr int kReadSeconds = 10;
constexpr size_t kMaxBodyBytes = 64 * 1024;

// One request, its answer, and the connection ends.
void Serve(gmstore::StoreBook& book, const nlohmann::json& products, tcp::socket sock) {
  timeval tv{};
  tv.tv_sec = kReadSeconds;
  setsockopt(sock.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(sock.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  beast::error_code ec;
  beast::flat_buffer buffer;
  http::request_parser<http::string_body> parser;
  // The limit must be set before the read. A body above 65536 bytes makes the read fail with an
  // error.
  parser.body_limit(kMaxBodyBytes);
  http::read(sock, buffer, parser, ec);
  // A request that could not be read gets no HTTP answer: the socket closes when it goes out of
  // scope on return.
  if (ec) return;
  gmserver::Response res = gmstore::Handle(book, products, parser.get());
  // Both calls change headers, so they come before the write: the first announces that the
  // connection closes, the second sets the body's length.
  res.keep_alive(false);
  res.prepare_payload();
  http::write(sock, res, ec);
  sock.shutdown(tcp::socket::shutdown_both, ec);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> address;
  std::optional<int64_t> port;
  std::optional<std::string> productsFile;
  engine::CommandLine cl("gildmere-store",
                         "A development stand-in for the store's servers: makes purchases, lists a "
                         "player's owned ones, answers the game server's purchase checks and consumes.");
  cl.AddText("address", "IP", "listen address (default 127.0.0.1, loopback only)", &address);
  cl.AddInteger("port", "N", "listen port, 0 for a free one (default 7360)", &port, 0, 65535);
  cl.AddText("products", "FILE", "the products the store lists with their titles and prices (default "
             "apps/gildmere-store/products.json of the source tree)", &productsFile);
  std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = cl.Parse(args);
  if (parsed.outcome == engine::CommandLine::Outcome::Help) {
    std::cout << cl.Help();
    return 0;
  }
  if (parsed.outcome == engine::CommandLine::Outcome::Error) {
    std::cerr << "gildmere-store: " << parsed.message << "\n(--help lists the flags)\n";
    // Wrong flags exit with 2, a failed start further down with 1.
    return 2;
  }

  const std::string productsPath = productsFile.value_or(std::string(GM_SOURCE_DIR) + "/apps/gildmere-store/products.json");
  nlohmann::json products;
  {
    std::ifstream in(productsPath);
    try {
      // A file that could not be opened reads as empty input, which the parser refuses, so a
      // missing file is reported by the same catch.
      products = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
      std::cerr << "gildmere-store: cannot read the product list " << productsPath << ": " << e.what() << "\n";
      return 1;
    }
    // The order matters: contains runs first because operator[] on a non-const object would insert
    // a missing key as null.
    if (!products.is_object() || !products.contains("products") || !products["products"].is_array()) {
      std::cerr << "gildmere-store: " << productsPath << " holds no list \"products\"\n";
      return 1;
    }
  }

  // The signals are blocked before any thread starts, since new threads inherit the mask. SIGINT
  // and SIGTERM then stay pending until sigwait at the end of main takes them, instead of ending
  // the process.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // By default SIGPIPE ends the whole process; ignored, a write to a closed peer is just an error
  // of that one connection.
  signal(SIGPIPE, SIG_IGN);

  asio::io_context ioc;
  tcp::acceptor acceptor(ioc);
  boost::system::error_code ec;
  const auto ip = asio::ip::make_address(address.value_or("127.0.0.1"), ec);
  if (ec) {
    std::cerr << "gildmere-store: bad listen address '" << address.value_or("") << "'\n";
    return 1;
  }
  const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port.value_or(7360)));
  acceptor.open(endpoint.protocol());
  acceptor.set_option(asio::socket_base::reuse_address(true));
  acceptor.bind(endpoint, ec);
  if (ec) {
    std::cerr << "gildmere-store: cannot listen on " << endpoint << ": " << ec.message() << "\n";
    return 1;
  }
  acceptor.listen();

  gmstore::StoreBook book;
  std::atomic<int> connections{0};
  std::thread accepting([&] {
    for (;;) {
      tcp::socket sock(ioc);
      boost::system::error_code aec;
      acceptor.accept(sock, aec);
      if (aec) {
        // These errors mean the listening socket was shut down or closed, so the thread ends.
        // Others concern a single attempt, and the loop goes on.
        if (!acceptor.is_open() || aec == asio::error::invalid_argument || aec == asio::error::bad_descriptor) return;
        continue;
      }
      // fetch_add returns the count before the addition: with 63 running it returns 63 and the
      // connection is the 64th; with 64 it is refused, the count is taken back and sock closes at
      // the end of this pass.
      if (connections.fetch_add(1) >= kMaxConnections) {
        connections.fetch_sub(1);
        continue;
      }
      std::thread([&book, &products, &connections, s = std::move(sock)]() mutable {
        Serve(book, products, std::move(s));
        connections.fetch_sub(1);
      }).detach();
    }
  });
  std::cout << "gildmere-store: purchases in memory for this run" << std::endl;
  // The port is asked from the socket because port 0 lets the system choose one. endl flushes, so
  // a program reading through a pipe sees the line at once.
  std::cout << "listening port " << acceptor.local_endpoint().port() << " on " << endpoint.address() << std::endl;

  int sig = 0;
  sigwait(&stopSignals, &sig);
  std::cout << "gildmere-store: stopping" << std::endl;
  ::shutdown(acceptor.native_handle(), SHUT_RDWR);
  // The shutdown above makes the blocked accept fail, which lets this join return. Detached
  // connection threads still refer to main's locals, so the process leaves by _Exit without
  // destroying them.
  accepting.join();
  // Connection threads may still be mid-request; nothing is kept beyond the run.
  std::_Exit(0);
}
