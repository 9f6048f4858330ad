// The frame-rate and memory overlay: its scale, its label text and its half-second average.
#include "core/log/FPS.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/gui/GuiLayer.h"
#include "engine/system/MemoryCounters.h"
#include "engine/render/Screen.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"
#include "support/RecordingGui.h"

namespace {

using game::FPS;

// The tests run the overlay against a fixed screen size and made-up memory counters, so the
// expected text does not depend on the machine. The fixture's constructor sets both before it
// creates the overlay, and its destructor clears them because they are global and would reach
// later tests. Frames are advanced with Step; the tests then read the overlay's own fields, or the
// labels kept by a recording GUI or by the engine's GUI layer.
class FPSTest : public testing_support::EngineFixture {
 protected:
  FPSTest() {
    engine::Screen::SetResolution(1920, 1080);
    engine::MemoryCounters::SetOverride([] {
      engine::MemoryCounters counters;
      // Shown as 12M: the figures are cut to whole millions, not rounded. In the same way
      // 250,500,000 gives 250M and 49,500,000 gives 49M.
      counters.managedHeapInUse = 12'999'999;
      counters.totalReserved = 300'000'000;
      counters.totalAllocated = 250'500'000;
      counters.graphicsDriver = 64'000'000;
      counters.totalUnusedReserved = 49'500'000;
      return counters;
    });
    overlay = &engine::GameObject::Create("InitGame").AddComponent<FPS>();
  }
  ~FPSTest() override {
    engine::MemoryCounters::SetOverride({});
    engine::Screen::Reset();
    engine::Time::SetTimeScale(1.0f);
  }

  FPS* overlay = nullptr;
  testing_support::RecordingGui gui;
};

TEST_F(FPSTest, OnA1920By1080ScreenTheFontIs45AndTheLabel300By90) {
  Step();
  EXPECT_EQ(overlay->style.fontSize, 45);
  EXPECT_EQ(overlay->rect, engine::Rect(10, 70, 300, 90));
  // The half-second interval counts down, so one frame has been taken off 0.5.
  EXPECT_FLOAT_EQ(overlay->timeleft, 0.5f - kFrameTime);
}

TEST_F(FPSTest, LabelListsTheMemoryFiguresInMillionsAndTheLastHalfSecondsRate) {
  Step();
  const std::string memory =
      "Heap:12M\nGfxDriver:64M\nAllMemory:250M\nReservedMemory:300M\nUnUsedReserved:49M\n";
  // Until the first interval ends there is no rate, and the line stops after "FPS:".
  EXPECT_EQ(overlay->sb, memory + "FPS:\n");
  // The first interval still holds the 1/60 s frame; the later ones are all 1/50 s.
  Step(80, 1.0f / 50.0f);
  // 80 frames of 1/50 s last 1.6 s, long enough for later intervals to replace the mixed one.
  EXPECT_EQ(overlay->sb, memory + "FPS:50.00\n");
  EXPECT_EQ(overlay->FPSAAA, "50.00");
}

TEST_F(FPSTest, TheRateIsTheMeanOfEachFramesRateOverTheInterval) {
  Step();
  // Half a second made of frames of 1/20 s and 1/60 s: rates 20 and 60 in equal numbers.
  for (int i = 0; i < 8; ++i) {
    Step(1, 1.0f / 20.0f);
    Step(1, 1.0f / 60.0f);
  }
  // The first frame, seven pairs and one more 1/20 s frame end the interval: eight frames of each
  // rate, (8*20 + 8*60) / 16 = 40. Dividing 16 frames by their 0.533 s would give 30.
  EXPECT_EQ(overlay->FPSAAA, "40.00");
}

TEST_F(FPSTest, FramesWithoutTimeLeaveTheRateAlone) {
  // 40 frames pass the half second, so there is a rate to keep.
  Step(40);
  const std::string before = overlay->FPSAAA;
  engine::Time::SetTimeScale(0.0f);
  Step(40);
  EXPECT_EQ(overlay->FPSAAA, before);
  EXPECT_EQ(overlay->sb.find("nan"), std::string::npos);
}

TEST_F(FPSTest, DrawsARedLabelOnlyWhenMemoryDisplayIsSet) {
  Step();
  overlay->OnGUI(gui);
  EXPECT_TRUE(gui.labels.empty());
  overlay->OnMemoryGUI = true;
  overlay->OnGUI(gui);
  ASSERT_EQ(gui.labels.size(), 1u);
  EXPECT_EQ(gui.labels[0].text, overlay->sb);
  EXPECT_EQ(gui.labels[0].rect, engine::Rect(10, 70, 300, 90));
  EXPECT_EQ(gui.labels[0].style.fontSize, 45);
  ASSERT_TRUE(gui.color.has_value());
  EXPECT_EQ(*gui.color, engine::Color(1, 0, 0, 1));
}

TEST_F(FPSTest, InTheSceneItDrawsItsLabelEveryFrameThroughTheEnginesInterface) {
  overlay->OnMemoryGUI = true;
  Step();
  const engine::RecordedGui& drawn = engine::GuiLayer::Recorded();
  ASSERT_EQ(drawn.labels.size(), 1u);
  EXPECT_EQ(drawn.labels[0].text,
            "Heap:12M\nGfxDriver:64M\nAllMemory:250M\nReservedMemory:300M\nUnUsedReserved:49M\nFPS:\n");
  EXPECT_EQ(drawn.labels[0].rect, engine::Rect(10, 70, 300, 90));
  EXPECT_EQ(drawn.color, engine::Color(1, 0, 0, 1));
  StepUntil([] { return engine::Time::time() >= 0.6f; });
  // Still one label after many frames: the record holds the latest frame, not a running total.
  ASSERT_EQ(drawn.labels.size(), 1u);
  EXPECT_NE(drawn.labels[0].text.find("FPS:60.00\n"), std::string::npos) << drawn.labels[0].text;
  overlay->SetEnabled(false);
  Step();
  EXPECT_TRUE(drawn.labels.empty());
}

}  // namespace
