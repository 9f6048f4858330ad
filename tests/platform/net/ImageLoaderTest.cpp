// The image cache: a second load of a URL is served from the cache file.
#include "net/ImageLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>

#include "NetTestSupport.h"

namespace {

// Runs an image loader against a loopback HTTP server and checks when a picture comes from the
// network, when from its cache file, and when the cache is left alone. A single route serves the
// picture or a 503, depending on a flag, and counts its requests, so the tests can tell a cache
// hit from a second fetch. Each load goes through one helper that drains the test queue until the
// callback has run, which makes the asynchronous call look synchronous. The picture holds NUL
// bytes, so its length of 17 is passed explicitly; without it the string would end after the first
// 8 bytes.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0picture", 17);

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ImageLoaderTest : public ::testing::Test {
 protected:
  // The route must exist before Start, and the port is known only after it, so Url gives a usable
  // address only once this has run.
  void SetUp() override {
    server.Routes().Get("/banner.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      if (failing) {
        res.status = 503;
        return;
      }
      res.set_content(kPicture, "image/png");
    });
    server.Start();
  }

  // The callback writes to a local by reference, so this must not return before the callback has
  // run. If the wait hits its limit, the test is marked failed and a default result comes back
  // instead of an empty optional being read.
  net::ImageResult Load(net::ImageLoader& loader, net::CacheMode mode) {
    std::optional<net::ImageResult> got;
    loader.Load(server.Url("/banner.png"), mode, {}, [&](const net::ImageResult& r) { got = r; });
    EXPECT_TRUE(queue.DrainUntil([&] { return got.has_value(); }));
    return got.value_or(net::ImageResult{});
  }

  // Members are destroyed in reverse order, so the client goes before the queue that its poster
  // was made from.
  nettest::TestQueue queue;
  nettest::LoopbackServer server;
  nettest::ScratchFolder folder;
  // Both this counter and the flag below are atomic because the handler uses them on a server
  // thread while the test thread reads and sets them.
  std::atomic<int> hits{0};
  std::atomic<bool> failing{false};
  net::HttpClient client{queue.Poster()};
};

TEST_F(ImageLoaderTest, SecondLoadIsACacheHit) {
  net::ImageLoader loader(client, folder.Path() / "images");
  const auto first = Load(loader, net::CacheMode::UseCache);
  ASSERT_TRUE(first.Ok()) << first.error;
  EXPECT_EQ(first.source, net::ImageSource::Network);
  EXPECT_EQ(first.bytes, kPicture);

  const auto second = Load(loader, net::CacheMode::UseCache);
  ASSERT_TRUE(second.Ok());
  EXPECT_EQ(second.source, net::ImageSource::Cache);
  EXPECT_EQ(second.bytes, kPicture);
  EXPECT_EQ(hits.load(), 1);
  EXPECT_EQ(ReadFile(loader.CachePathFor(server.Url("/banner.png"))), kPicture);
}

TEST_F(ImageLoaderTest, FailedLoadIsNotCached) {
  net::ImageLoader loader(client, folder.Path() / "images");
  failing = true;
  const auto failed = Load(loader, net::CacheMode::UseCache);
  EXPECT_FALSE(failed.Ok());
  // A 503 is an answer from the server, yet it is reported as a failed result and leaves no file
  // behind, so the retry has to reach the network.
  EXPECT_EQ(failed.result, net::HttpResult::ProtocolError);
  EXPECT_FALSE(std::filesystem::exists(loader.CachePathFor(server.Url("/banner.png"))));

  failing = false;
  const auto retried = Load(loader, net::CacheMode::UseCache);
  EXPECT_TRUE(retried.Ok());
  EXPECT_EQ(retried.source, net::ImageSource::Network);
  EXPECT_EQ(hits.load(), 2);
}

TEST_F(ImageLoaderTest, BypassNeitherReadsNorWritesTheCache) {
  net::ImageLoader loader(client, folder.Path() / "images");
  const auto cached = loader.CachePathFor(server.Url("/banner.png"));
  std::filesystem::create_directories(cached.parent_path());
  // The planted text differs from the picture, so it shows both faults: a cache read would return
  // it, and a cache write would replace it.
  std::ofstream(cached, std::ios::binary) << "stale";

  const auto got = Load(loader, net::CacheMode::Bypass);
  EXPECT_TRUE(got.Ok());
  EXPECT_EQ(got.bytes, kPicture);
  EXPECT_EQ(ReadFile(cached), "stale");
}

TEST_F(ImageLoaderTest, EvictedPictureIsFetchedAgain) {
  net::ImageLoader loader(client, folder.Path() / "images");
  ASSERT_TRUE(Load(loader, net::CacheMode::UseCache).Ok());
  loader.Evict(server.Url("/banner.png"));
  EXPECT_EQ(Load(loader, net::CacheMode::UseCache).source, net::ImageSource::Network);
  EXPECT_EQ(hits.load(), 2);
}

TEST_F(ImageLoaderTest, CacheFilesAreNamedByTheUrlHash) {
  net::ImageLoader loader(client, folder.Path());
  const auto a = loader.CachePathFor("https://cdn.example/a.png?x=../../etc");
  EXPECT_EQ(a.parent_path(), folder.Path());
  // The name has a fixed length and the parent is the cache folder itself, so the slashes and dots
  // in the query cannot lead to another folder.
  EXPECT_EQ(a.filename().string().size(), 64u);
  EXPECT_NE(a, loader.CachePathFor("https://cdn.example/b.png"));
  EXPECT_EQ(a, loader.CachePathFor("https://cdn.example/a.png?x=../../etc"));
}

}  // namespace
