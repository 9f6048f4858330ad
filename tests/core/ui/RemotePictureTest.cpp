// Pictures from a web address: the size read from a PNG's or JPEG's head, and a scene picture
// that takes the place of another at the same world height.
#include "core/ui/RemotePicture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/objects/GameObject.h"
#include "platform/net/NetTestSupport.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace game {
namespace {

// Image heads are built byte by byte to check how a picture's size is read, and a local web server
// then feeds a scene sprite. PNG numbers are big-endian, which this helper writes. In the scene
// tests, loading ends in a callback with an error text that is empty on success, and frames are
// stepped until it arrives. A loaded picture replaces the sprite with its pixels per unit adjusted
// to keep the world height; a failed one leaves the sprite alone.
std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The head of a PNG: its signature and the IHDR chunk's size fields.
std::string PngHead(uint32_t w, uint32_t h) {
  // The 13 is the chunk's data length: 4 bytes of width, 4 of height and the 5 that follow. The
  // last string needs its explicit length because it holds zero bytes, at which a plain literal
  // would end.
  return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x06\0\0\0", 5);
}

// A JPEG start with one application segment before its frame header.
std::string JpegHead(uint16_t w, uint16_t h) {
  // The segment's length of 4 counts its own two bytes, so two more are skipped to reach the next
  // marker.
  std::string s("\xFF\xD8\xFF\xE0\x00\x04\x4A\x46", 8);
  s += std::string("\xFF\xC0\x00\x11\x08", 5);
  // A JPEG frame gives the height before the width, the reverse of a PNG.
  s += {static_cast<char>(h >> 8), static_cast<char>(h), static_cast<char>(w >> 8), static_cast<char>(w)};
  // The frame's length of 17 covers 2 length bytes, 1 for the precision and 4 for the size. Ten
  // are left, which these twelve zeros cover.
  s += std::string(12, '\0');
  return s;
}

TEST(RemotePicture, TheSizeOfAPngOrAJpegIsReadFromItsHead) {
  struct Case {
    const char* name;
    std::string bytes;
    // Holds width, then height; nullopt means that no size can be read.
    std::optional<std::pair<int, int>> size;
  };
  // Cut at 20 bytes, the PNG has its width but no height, since 8 + 4 + 4 + 4 = 20. A width of
  // zero is refused although the head is complete. In the broken JPEG a byte other than FF stands
  // where the next marker should begin.
  const Case cases[] = {
      {"png", PngHead(1080, 1920), std::pair{1080, 1920}},
      {"jpeg", JpegHead(640, 1136), std::pair{640, 1136}},
      {"png cut short", PngHead(10, 10).substr(0, 20), std::nullopt},
      {"png of no size", PngHead(0, 10), std::nullopt},
      {"jpeg without a frame", std::string("\xFF\xD8\xFF\xE0\x00\x04\x4A\x46", 8), std::nullopt},
      {"jpeg with a broken segment", std::string("\xFF\xD8\x12\x34\x00\x04\x00\x00\x00\x00\x00\x00", 12), std::nullopt},
      {"text", "<html>not a picture</html>", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RemotePicture::PictureSize(c.bytes), c.size) << c.name;
}

class RemotePictureScene : public testing_support::EngineFixture {
 protected:
  testing_support::ScopedDataDir data;
};

TEST_F(RemotePictureScene, ASceneBackdropIsReplacedAtTheSameWorldHeight) {
  nettest::LoopbackServer server;
  const std::string picture = PngHead(400, 800);
  server.Routes().Get("/bg.png", [&picture](const httplib::Request&, httplib::Response& res) {
    res.set_content(picture, "image/png");
  });
  server.Start();
  // The scene's own picture: 540 x 960 pixels at 60 a unit, 16 units tall.
  const std::filesystem::path own = data.path() / "own.png";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // sprite refers to it.
  std::ofstream(own, std::ios::binary) << PngHead(540, 960);
  auto& backdrop = engine::GameObject::Create("Backdrop").AddComponent<engine::SpriteRenderer>();
  backdrop.SetSprite(engine::SpriteRef{"game_background", own, 60.0f});

  RemotePicture pictures;
  std::optional<std::string> outcome;
  pictures.Load(backdrop, "http://127.0.0.1:" + std::to_string(server.Port()) + "/bg.png", "game_backGround",
                [&outcome](const std::string& error) { outcome = error; });
  ASSERT_TRUE(StepUntil([&outcome] {
    // The download runs in real time, so a short sleep per frame keeps the steps from running out
    // before the answer arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return outcome.has_value();
  }, 5000));
  // The callback came, and its empty text means success.
  EXPECT_EQ(*outcome, "");
  ASSERT_TRUE(backdrop.sprite().has_value());
  EXPECT_EQ(backdrop.sprite()->name, "game_backGround");
  ASSERT_TRUE(backdrop.sprite()->file.has_value());
  // 800 pixels over 16 units.
  EXPECT_FLOAT_EQ(backdrop.sprite()->pixelsPerUnit, 50.0f);
}

TEST_F(RemotePictureScene, AFailedDownloadLeavesTheScenePicture) {
  nettest::LoopbackServer server;
  server.Routes().Get("/bg.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server.Start();
  auto& backdrop = engine::GameObject::Create("Backdrop").AddComponent<engine::SpriteRenderer>();
  // No file is needed here, because the picture fails to arrive and no height has to be matched.
  backdrop.SetSprite(engine::SpriteRef{"game_background", std::nullopt, 60.0f});
  RemotePicture pictures;
  std::optional<std::string> outcome;
  pictures.Load(backdrop, "http://127.0.0.1:" + std::to_string(server.Port()) + "/bg.png", "game_backGround",
                [&outcome](const std::string& error) { outcome = error; });
  ASSERT_TRUE(StepUntil([&outcome] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return outcome.has_value();
  }, 5000));
  // The callback also runs on failure, so a caller waiting for it is not left hanging.
  EXPECT_NE(*outcome, "");
  EXPECT_EQ(backdrop.sprite()->name, "game_background");
}

}  // namespace
}  // namespace game
