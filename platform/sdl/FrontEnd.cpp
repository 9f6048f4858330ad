// Start-up of the front end's parts and its place in the frame.
#include "sdl/FrontEnd.h"

#include "engine/system/Debug.h"
#include "engine/objects/EngineHooks.h"
#include "engine/gui/GuiLayer.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/TextMeasurer.h"
#include "sdl/EventPump.h"
#include "sdl/GuiDrawer.h"
#include "sdl/PlaceholderArt.h"
#include "sdl/SceneScan.h"
#include "sdl/ScreenGui.h"
#include "sdl/TtfTextMeasurer.h"

namespace sdl {
namespace {

FrontEnd*& Current() {
  static FrontEnd* current = nullptr;
  return current;
}

}  // namespace

std::unique_ptr<FrontEnd> FrontEnd::Start(const FrontEndOptions& options) {
  auto fe = std::make_unique<FrontEnd>(Key{});
  fe->screenshot_ = options.screenshot;
  // A desktop has a mouse and its wheel, not a touch screen: the castle camera drags with the
  // mouse and zooms with the wheel.
  engine::Input::SetTouchSupported(false);
  PlaceholderArt::SetRules(options.placeholders);
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();

  // Fonts first: the interface lays out with them even when nothing is drawn.
  if (const auto files = FontSet::FindFiles()) {
    if (std::unique_ptr<FontSet> fonts = FontSet::Open(*files)) {
      fe->fonts_ = std::move(fonts);
      auto measurer = std::make_unique<TtfTextMeasurer>(fe->fonts_);
      fe->measurer_ = measurer.get();
      engine::TextMeasurer::Install(std::move(measurer));
    }
  }

  if (options.presentation == Presentation::Window) {
    std::string whyNot;
    fe->target_ = RenderTarget::OpenWindow(options.title, width, height, whyNot);
    if (fe->target_) {
      fe->presentation_ = Presentation::Window;
      // Typed text arrives as text events only while this is on.
      SDL_StartTextInput();
      fe->mixer_ = MixerAudio::Open();
      fe->audio_ = std::make_unique<AudioMirror>(*fe->mixer_);
    } else if (options.offscreenWithoutWindow && (fe->target_ = RenderTarget::OpenOffscreen(width, height))) {
      fe->presentation_ = Presentation::Offscreen;
      fe->notice_ = whyNot + "; drawing offscreen";
    } else {
      fe->notice_ = whyNot + "; running headless";
    }
  } else if (options.presentation == Presentation::Offscreen) {
    fe->target_ = RenderTarget::OpenOffscreen(width, height);
    if (fe->target_) {
      fe->presentation_ = Presentation::Offscreen;
    } else {
      fe->notice_ = "no offscreen surface; running headless";
    }
  }

  if (fe->target_) {
    fe->list_ = std::make_unique<DrawList>(fe->target_->renderer());
    fe->sprites_ = std::make_unique<SpriteTextures>(*fe->list_, fe->fonts_.get());
    if (fe->fonts_) fe->text_ = std::make_unique<TextPainter>(*fe->fonts_);
    fe->scene_ = std::make_unique<SceneDrawer>(*fe->list_, *fe->sprites_);
    fe->ui_ = std::make_unique<UiDrawer>(*fe->list_, *fe->sprites_, fe->fonts_.get(), fe->text_.get());
    if (fe->text_) {
      fe->guiFrame_ = std::make_shared<GuiFrame>();
      auto gui = std::make_unique<ScreenGui>(*fe->fonts_, *fe->text_, fe->guiFrame_, width, height);
      fe->gui_ = gui.get();
      engine::GuiLayer::Install(std::move(gui));
    }
    // Hooks stay for the whole run; this one reaches whichever front end is current.
    engine::EngineHooks::Add(engine::FrameStage::Input, &FrontEnd::OnFrameStart);
    Current() = fe.get();
  }
  return fe;
}

FrontEnd::~FrontEnd() {
  if (Current() == this) Current() = nullptr;
  // A newer front end's measurer stays.
  if (measurer_ != nullptr && &engine::TextMeasurer::Get() == measurer_) engine::TextMeasurer::Install(nullptr);
  if (gui_ != nullptr && engine::GuiLayer::Installed() == gui_) engine::GuiLayer::Install(nullptr);
}

void FrontEnd::OnFrameStart() {
  if (FrontEnd* fe = Current()) fe->FrameStart();
}

void FrontEnd::FrameStart() {
  // Offscreen frames are drawn once, at the end; a window shows every one.
  if (presentation_ != Presentation::Window) return;
  const bool lost = EventPump::Pump(target_->height());
  Record();
  // An unchanged picture is left on the screen: a still menu then costs next to nothing.
  const bool mayKeep = !lost && keptInARow_ < kMostFramesKept;
  if (mayKeep && list_->SameAsPlayed()) {
    list_->Drop();
    ++keptInARow_;
    ++framesKept_;
    return;
  }
  // Where the window keeps its picture, only the parts that changed are drawn again.
  if (mayKeep && target_->keepsPicture()) {
    if (const auto areas = list_->ChangedAreas(target_->width(), target_->height(), target_->ChangeMargin())) {
      list_->PlayWithin(*areas);
      ++keptInARow_;
      ++framesDrawnInParts_;
      if (!areas->empty()) target_->Present();
      return;
    }
  }
  keptInARow_ = 0;
  ++framesShown_;
  list_->Play();
  target_->Present();
}

void FrontEnd::Record() {
  const SceneScan scan = SceneScan::Collect();
  scene_->Draw(scan, target_->width(), target_->height());
  ui_->Draw(scan, target_->width(), target_->height());
  if (guiFrame_ && text_) GuiDrawer::Draw(*list_, *text_, *guiFrame_);
  if (text_) text_->EndFrame();
  if (audio_) audio_->Sync(scan.audioSources);
}

void FrontEnd::DrawFrame() {
  if (!target_) return;
  Record();
  list_->Play();
  target_->Present();
}

bool FrontEnd::Finish() {
  if (presentation_ != Presentation::Offscreen || !screenshot_) return true;
  return WriteFrame(*screenshot_);
}

bool FrontEnd::WriteFrame(const std::filesystem::path& path) {
  if (!target_) {
    engine::Debug::LogError("no frame to write: nothing is drawn in this run");
    return false;
  }
  DrawFrame();
  return target_->SavePng(path);
}

SurfacePtr FrontEnd::ReadPixels() const { return target_ ? target_->ReadPixels() : nullptr; }

}  // namespace sdl
