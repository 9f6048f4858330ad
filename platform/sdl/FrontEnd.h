// The screen, speaker and touch screen of the game: a window when there is a display, an
// offscreen surface for screenshots, or nothing at all (headless). Once started it draws the
// scene, the interface and the immediate-mode overlays at the start of every frame (the state
// the last frame left), takes the mouse, keys and typed text into engine input and plays the
// audio sources; the interface's text measurer and the immediate-mode interface are its own
// while it lives (the built-in measurer and the recorded interface again after it).
//
//   auto frontEnd = sdl::FrontEnd::Start({sdl::Presentation::Window, "Gildmere"});
//   if (!frontEnd->notice().empty()) std::cerr << frontEnd->notice() << "\n";
//   engine::MainLoop::Run(loop);
//   frontEnd->Finish();  // writes the screenshot in offscreen mode
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/gui/ImmediateGui.h"
#include "engine/ui/ITextMeasurer.h"
#include "sdl/AudioMirror.h"
#include "sdl/DrawList.h"
#include "sdl/FontSet.h"
#include "sdl/GuiFrame.h"
#include "sdl/MixerAudio.h"
#include "sdl/PlaceholderRules.h"
#include "sdl/RenderTarget.h"
#include "sdl/SceneDrawer.h"
#include "sdl/SpriteTextures.h"
#include "sdl/TextPainter.h"
#include "sdl/UiDrawer.h"

namespace sdl {

enum class Presentation { Window, Offscreen, Headless };

struct FrontEndOptions {
  Presentation presentation = Presentation::Window;
  std::string title;
  // Offscreen: where Finish writes the last frame.
  std::optional<std::filesystem::path> screenshot;
  // How the game's sprites without an image are drawn (PlaceholderArt).
  PlaceholderRules placeholders;
  // Window: frames are still wanted where no window opens (the test driver's shots), so the
  // front end draws offscreen instead of running headless.
  bool offscreenWithoutWindow = false;
};

class FrontEnd {
 public:
  // Never null. The size is the engine's screen size. A window that cannot open (no display)
  // gives a headless front end with a notice saying so. At most one front end draws at a time;
  // a newer one takes over from an older one.
  static std::unique_ptr<FrontEnd> Start(const FrontEndOptions& options);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // What it became.
  Presentation presentation() const { return presentation_; }
  // One line when it fell back to headless; empty otherwise.
  const std::string& notice() const { return notice_; }

  // Draws the current state (window: and shows it). Headless: nothing.
  void DrawFrame();
  // A window frame whose drawing calls are those of the frame on the screen is not drawn again,
  // and one whose calls changed in a few places is drawn again there only (where the window
  // keeps its picture), unless the window lost its picture or this many frames went by.
  static constexpr int kMostFramesKept = 60;
  // Window frames drawn whole and shown, those left as they were (nothing had changed), and
  // those drawn again only where they changed.
  int64_t framesShown() const { return framesShown_; }
  int64_t framesKept() const { return framesKept_; }
  int64_t framesDrawnInParts() const { return framesDrawnInParts_; }
  // Offscreen with a screenshot path: draws the last frame and writes it; false (logged) when
  // that failed. True otherwise.
  bool Finish();
  // Draws the current state and writes it as a PNG; false (logged) without pictures or when
  // the write failed.
  bool WriteFrame(const std::filesystem::path& path);
  // The last drawn frame; null when headless.
  SurfacePtr ReadPixels() const;
  bool hasFonts() const { return fonts_ != nullptr; }

 private:
  struct Key {};

 public:
  explicit FrontEnd(Key) {}

 private:
  static void OnFrameStart();
  void FrameStart();
  // Records the frame's drawing calls.
  void Record();

  Presentation presentation_ = Presentation::Headless;
  std::string notice_;
  std::optional<std::filesystem::path> screenshot_;
  // Declared so that everything holding textures goes before the target's renderer.
  std::shared_ptr<FontSet> fonts_;
  const engine::ITextMeasurer* measurer_ = nullptr;  // installed by this front end
  const engine::ImmediateGui* gui_ = nullptr;         // installed by this front end
  std::shared_ptr<GuiFrame> guiFrame_;
  std::unique_ptr<MixerAudio> mixer_;
  std::unique_ptr<AudioMirror> audio_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<DrawList> list_;
  int64_t framesShown_ = 0;
  int64_t framesKept_ = 0;
  int64_t framesDrawnInParts_ = 0;
  int keptInARow_ = 0;
  std::unique_ptr<SpriteTextures> sprites_;
  std::unique_ptr<TextPainter> text_;
  std::unique_ptr<SceneDrawer> scene_;
  std::unique_ptr<UiDrawer> ui_;
};

}  // namespace sdl
