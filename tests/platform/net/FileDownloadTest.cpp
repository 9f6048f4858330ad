// Downloads into files: replaced only on a complete 2xx answer, never left half-written.
#include "net/FileDownload.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "NetTestSupport.h"
#include "net/HttpClient.h"

namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as "", the same as an empty one, so a test that cares about
// the difference must check for existence itself.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the download starts. Earlier content is replaced.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Looks into subfolders too and skips the folders themselves, so a leftover temporary raises the
// count wherever under the folder it was put.
std::size_t FileCount(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    n += e.is_regular_file() ? 1 : 0;
  }
  return n;
}

class FileDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& r = server.Routes();
    r.Get("/AB/good.ab", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("new bundle", "application/octet-stream");
    });
    r.Get("/AB/empty.ab", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("", "application/octet-stream");
    });
    // The error carries a body, so a client that wrote bytes before looking at the status would
    // put this page into the bundle.
    r.Get("/AB/broken.ab", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server error page", "text/html");
    });
    r.Get("/AB/truncated.ab", [](const httplib::Request&, httplib::Response& res) {
      // Promises 1000 bytes, sends 10 and hangs up.
      res.set_content_provider(1000, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The first call, at offset 0, sends 10 bytes and returns true.
                                 // The next starts at offset 10 and returns false, which makes the
                                 // server drop the connection 990 bytes short.
                                 if (offset == 0) sink.write("0123456789", 10);
                                 return offset == 0;
                               });
    });
    r.Get("/AB/slow.ab", [this](const httplib::Request&, httplib::Response& res) {
      server.HoldUntilReleased();
      res.set_content("late", "application/octet-stream");
    });
    server.Start();
  }

  // Runs one download to its end. The callback is run by the drain on this thread, so got needs no
  // lock, and the client has to live until then because its destruction would drop the callback.
  // If nothing arrives, the failure is recorded and a default response is returned.
  net::HttpResponse Download(const std::string& path, const std::filesystem::path& target,
                             net::Timeout timeout = net::Timeout{0}) {
    std::optional<net::HttpResponse> got;
    net::HttpClient client(queue.Poster());
    net::RequestOptions options;
    options.timeout = timeout;
    client.DownloadToFile(server.Url(path), target, options,
                          [&](const net::HttpResponse& r) { got = r; });
    EXPECT_TRUE(queue.DrainUntil([&] { return got.has_value(); }));
    return got.value_or(net::HttpResponse{});
  }

  nettest::TestQueue queue;
  nettest::LoopbackServer server;
  // The fixture is built anew for each test, so the file counts start from an empty folder.
  nettest::ScratchFolder folder;
};

TEST_F(FileDownloadTest, SuccessReplacesTheOldFile) {
  const auto target = folder.Path() / "good.ab";
  WriteFile(target, "old bundle");
  const auto got = Download("/AB/good.ab", target);
  EXPECT_TRUE(got.Ok()) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(ReadFile(target), "new bundle");
  EXPECT_EQ(FileCount(folder.Path()), 1u);  // no temporary file left behind
}

// An answer without a single body byte must still replace the old file. Creating the file on the
// first chunk of data would leave "old bundle" in place.
TEST_F(FileDownloadTest, EmptySuccessfulAnswerWritesAnEmptyFile) {
  const auto target = folder.Path() / "empty.ab";
  WriteFile(target, "old bundle");
  EXPECT_TRUE(Download("/AB/empty.ab", target).Ok());
  // Needed beside the next check, because ReadFile also gives "" for a missing file.
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(ReadFile(target), "");
}

TEST_F(FileDownloadTest, MissingFolderIsCreated) {
  const auto target = folder.Path() / "lua" / "lua.ab";
  EXPECT_TRUE(Download("/AB/good.ab", target).Ok());
  EXPECT_EQ(ReadFile(target), "new bundle");
}

struct FailureCase {
  const char* path;
  net::HttpResult result;
};

// No route is set for absent.ab, so the server's own 404 gives the protocol error. The 300 ms
// limit applies to all four cases but is there for slow.ab, which is held back by its handler.
TEST_F(FileDownloadTest, FailureKeepsTheOldFileAndLeavesNoTemporary) {
  const FailureCase cases[] = {
      {"/AB/broken.ab", net::HttpResult::ProtocolError},
      {"/AB/truncated.ab", net::HttpResult::ConnectionError},
      {"/AB/absent.ab", net::HttpResult::ProtocolError},
      {"/AB/slow.ab", net::HttpResult::Timeout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto target = folder.Path() / "bundle.ab";
    // Written afresh in each round, so a case that damaged the file cannot affect the next. All
    // rounds share the folder, and a count of 1 means the target alone.
    WriteFile(target, "old bundle");
    const auto got = Download(c.path, target, 300ms);
    EXPECT_FALSE(got.Ok());
    EXPECT_EQ(got.result, c.result) << got.error;
    EXPECT_FALSE(got.error.empty());
    EXPECT_EQ(ReadFile(target), "old bundle");
    EXPECT_EQ(FileCount(folder.Path()), 1u);
  }
}

TEST_F(FileDownloadTest, FailureWithNoOldFileCreatesNone) {
  const auto target = folder.Path() / "fresh.ab";
  EXPECT_FALSE(Download("/AB/broken.ab", target).Ok());
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(FileCount(folder.Path()), 0u);
}

TEST_F(FileDownloadTest, TargetThatIsAFolderIsAFileError) {
  const auto target = folder.Path() / "taken";
  // The subfolder makes the target non-empty, so a plain remove or rename could not replace it. It
  // also serves as the sign that nothing was deleted.
  std::filesystem::create_directories(target / "inside");
  const auto got = Download("/AB/good.ab", target);
  EXPECT_EQ(got.result, net::HttpResult::FileError);
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
}

}  // namespace
