// What a player sees: a dialog open over the start scene, drawn offscreen by the front end and
// written as a PNG (build folder, "dialog_over_start_scene.png").
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "core/text/TextLabel.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdl/FrontEnd.h"
#include "support/DialogScene.h"

namespace {

// SDL's virtual drivers, whatever the machine has, set before any test starts SDL.
[[maybe_unused]] const bool virtualDrivers = [] {
  // The final 1 replaces a value that is already set in the environment. This runs while the
  // namespace's variables are initialised, and only the side effect matters, not the stored bool.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  return true;
}();

using game::DialogType;

constexpr engine::Color kSky{0.45f, 0.70f, 0.92f, 1.0f};
constexpr DialogType kKind = DialogType::NoticeDlg;

// Adding 0.5 before the cut to an integer rounds to the nearest step: 0.45 * 255 is 114.75, which
// becomes 115. Channels must lie between 0 and 1 to fit a byte. Alpha is set to opaque whatever
// the input says.
SDL_Color ToSdl(engine::Color c) {
  return {static_cast<Uint8>(c.r * 255 + 0.5f), static_cast<Uint8>(c.g * 255 + 0.5f),
          static_cast<Uint8>(c.b * 255 + 0.5f), 255};
}

// Each channel may differ by the tolerance on its own, and alpha is ignored: (100, 100, 100) is
// near (110, 90, 100) but not (111, 100, 100). The bytes are widened to int before subtracting, so
// a negative difference does not wrap.
bool Near(SDL_Color a, SDL_Color b, int tolerance = 10) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(SDL_Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The constructor loads the scene, starts the front end and creates the dialog, still hidden. The
// test then shows it, finishes the drawing and fills the pixels, which At() needs and which are
// null until then.
class DialogScreenshotTest : public testing_support::DialogScene {
 protected:
  std::filesystem::path file = std::filesystem::path(GM_BINARY_DIR) / "dialog_over_start_scene.png";
  std::unique_ptr<sdl::FrontEnd> frontEnd;
  sdl::SurfacePtr pixels;

  DialogScreenshotTest() {
    // Removes the picture of an earlier run, so that finding the file later proves this run wrote
    // it. A file that does not exist is no error here.
    std::filesystem::remove(file);
    // The start scene as the player first sees it: a backdrop and the loading line under a camera.
    engine::SceneManager::RegisterScene("StartScene", [](engine::Scene&) {
      auto& cameraGo = engine::GameObject::Create("Main Camera");
      cameraGo.SetTag("MainCamera");
      cameraGo.transform().SetPosition({0, 0, -10});
      cameraGo.AddComponent<engine::Camera>().SetOrthographic(true);
      auto& canvasGo = engine::GameObject::Create<engine::RectTransform>("Canvas");
      canvasGo.AddComponent<engine::Canvas>();
      auto& backdrop = engine::GameObject::Create<engine::RectTransform>("Backdrop", &canvasGo.transform());
      auto& rect = static_cast<engine::RectTransform&>(backdrop.transform());
      // Anchors at opposite corners together with a zero size delta stretch the backdrop over the
      // whole canvas, so the sky colour reaches the corner sampled later.
      rect.SetAnchors({0, 0}, {1, 1});
      rect.SetSizeDelta({0, 0});
      backdrop.AddComponent<engine::Image>().SetColor(kSky);
      auto& loading = engine::GameObject::Create<engine::RectTransform>("Loading", &canvasGo.transform());
      static_cast<engine::RectTransform&>(loading.transform()).SetSizeDelta({900, 120});
      static_cast<engine::RectTransform&>(loading.transform()).SetAnchoredPosition({0, -800});
      auto& label = loading.AddComponent<game::TextLabel>();
      label.SetFontSize(48);
      label.SetAlignment(engine::TextAnchor::MiddleCenter);
      label.SetText("در حال بارگذاری...");
    });
    engine::SceneManager::LoadScene("StartScene");
    frontEnd = sdl::FrontEnd::Start({sdl::Presentation::Offscreen, "dialogs", file});

    // The existing dialog must be gone first, because CreateDialog does not make a kind twice and
    // would leave the new template unused.
    manager().DestroyDialog(kKind);
    Step();
    engine::Prefabs::Register(game::DialogResourcePath(kKind), [](engine::Transform& parent) -> engine::GameObject& {
      game::DialogLook look(parent, kKind);
      look.AddDialog<game::BaseDialog>();
      look.title().SetText("اطلاعیه");
      look.AddText("اتصال به سرور برقرار نشد. لطفاً اینترنت خود را بررسی کنید و دوباره تلاش کنید.");
      look.AddButton("تایید", game::ButtonStyle::Primary);
      look.AddButton("انصراف", game::ButtonStyle::Danger);
      look.AddCloseButton();
      return look.root();
    });
    manager().CreateDialog(kKind);
  }
  // Ends the front end explicitly while the scene of the base class still exists; the pixels are
  // released after it.
  ~DialogScreenshotTest() override { frontEnd.reset(); }

  // Origin bottom-left, as the engine counts screen pixels.
  SDL_Color At(float x, float y) const {
    const int px = static_cast<int>(x);
    // Surface rows count from the top, so y is flipped: in a picture 1920 high, y = 20 reads row
    // 1899. The point must lie on the surface.
    const int py = pixels->h - 1 - static_cast<int>(y);
    SDL_Color c{};
    // The pitch is the length of a row in bytes and can exceed the width times four, so the offset
    // is added to a byte pointer before the row is read as 32-bit pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + py * pixels->pitch);
    SDL_GetRGBA(row[px], pixels->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  engine::Rect ScreenRect(std::string_view path) const {
    const auto* t = dialog(kKind).transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    const auto corners = static_cast<const engine::RectTransform&>(*t).GetWorldCorners();
    return engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
  }
};

TEST_F(DialogScreenshotTest, AnOpenDialogDimsTheStartSceneAndShowsItsPanel) {
  // The front end may report another presentation than the one asked for. The test is then skipped
  // with the front end's own notice instead of failing.
  if (frontEnd->presentation() != sdl::Presentation::Offscreen) GTEST_SKIP() << frontEnd->notice();
  // The opening animation has to end before the picture is taken, or the panel and the dim would
  // be caught halfway.
  ShowSettled(kKind);
  ASSERT_TRUE(frontEnd->Finish());
  ASSERT_TRUE(std::filesystem::exists(file));
  pixels = frontEnd->ReadPixels();
  ASSERT_NE(pixels, nullptr);
  // The samples below use engine coordinates directly as pixels, which holds only while the
  // picture has exactly the size of the screen.
  ASSERT_EQ(pixels->w, 1080);
  ASSERT_EQ(pixels->h, 1920);

  // The start scene shows through the dim.
  const float keep = 1.0f - game::DialogLook::kDim.a;
  // A dark layer of opacity a leaves 1 - a of what lies below. With an alpha of 0.6, for example,
  // 0.4 of the sky stays and its red falls from 115 to 46.
  const SDL_Color dimmed = ToSdl({kSky.r * keep, kSky.g * keep, kSky.b * keep, 1.0f});
  EXPECT_TRUE(Near(At(20, 20), dimmed)) << Show(At(20, 20)) << " vs " << Show(dimmed);

  const engine::Rect panel = ScreenRect("Panel");
  const engine::Rect titleBar = ScreenRect("Panel/TitleBar");
  const engine::Rect buttons = ScreenRect("Panel/Buttons");
  // Panel colour in the margin beside the text, title bar colour at its right end.
  EXPECT_TRUE(Near(At(panel.xMin() + 20, panel.center().y), ToSdl(game::DialogLook::kPanel)))
      << Show(At(panel.xMin() + 20, panel.center().y));
  EXPECT_TRUE(Near(At(titleBar.xMax() - 20, titleBar.center().y), ToSdl(game::DialogLook::kTitleBar)))
      << Show(At(titleBar.xMax() - 20, titleBar.center().y));
  // The first button (read first) on the right, both in their colours near their edges (the
  // labels sit in the middle).
  const auto* row = dialog(kKind).transform().Find("Panel/Buttons");
  // Children stand in the order they were added, so child 0 is the confirming button and child 1
  // the cancelling one.
  const auto right = static_cast<const engine::RectTransform&>(*row->GetChild(0)).GetWorldCorners();
  const auto left = static_cast<const engine::RectTransform&>(*row->GetChild(1)).GetWorldCorners();
  // Compares the left edge of the first button with the right edge of the second, so the two may
  // neither overlap nor touch.
  EXPECT_GT(right[0].x, left[2].x);
  // Corners 0 and 1 are the two ends of the left edge; the mean of their heights gives the middle,
  // and 8 pixels inwards stays clear of the border.
  EXPECT_TRUE(Near(At(right[0].x + 8, (right[0].y + right[1].y) / 2), ToSdl(game::DialogLook::kPrimary)));
  EXPECT_TRUE(Near(At(left[0].x + 8, (left[0].y + left[1].y) / 2), ToSdl(game::DialogLook::kDanger)));
  EXPECT_GT(buttons.height, 100);

  // The title's letters are drawn light on the bar.
  if (frontEnd->hasFonts()) {
    // Without fonts no letters are drawn, so they are looked for only when the front end has some.
    int light = 0;
    // Samples every second pixel along the middle of the bar, leaving out 150 at either end. A bar
    // from 100 to 980 gives 290 samples, of which more than five must be light.
    for (float x = titleBar.xMin() + 150; x < titleBar.xMax() - 150; x += 2) {
      const SDL_Color c = At(x, titleBar.center().y);
      if (c.r > 200 && c.g > 190) ++light;
    }
    EXPECT_GT(light, 5);
  }
}

}  // namespace
