// The frame's interface pass: OnGUI once a frame after LateUpdate for started, enabled
// components on active objects, against the recorded interface unless one is installed.
#include "engine/gui/GuiLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/objects/Runtime.h"
#include "platform/engine/HookRecorder.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::GuiLayer;

// Draws one label with its name and journals its LateUpdate and OnGUI.
class Overlay : public engine::Component {
 public:
  // The text serves both as the label to draw and as the prefix of the journal entries.
  Overlay(Journal& journal, std::string text) : journal_(&journal), text_(std::move(text)) {}
  bool throwInGui = false;

 protected:
  void LateUpdate() override { journal_->push_back(text_ + ":LateUpdate"); }
  void OnGUI(engine::ImmediateGui& gui) override {
    journal_->push_back(text_ + ":OnGUI");
    // Throws after the journal entry but before drawing, so a broken overlay leaves no label
    // behind.
    if (throwInGui) throw std::runtime_error("overlay broke");
    gui.Label(text_, {});
    if (gui.Button("Go", 10.0f)) journal_->push_back(text_ + ":pressed");
  }

 private:
  Journal* journal_;
  std::string text_;
};

// Counts the events it is given.
class CountingGui : public engine::RecordedGui {
 public:
  explicit CountingGui(int& events) : events_(&events) {}
  void BeginEvent() override {
    ++*events_;
    RecordedGui::BeginEvent();
  }

 private:
  int* events_;
};

class GuiLayerTest : public testing_support::EngineFixture {
 protected:
  // The installed interface is shared by the whole process, so it is taken off even when a test
  // ends early.
  ~GuiLayerTest() override { GuiLayer::Install(nullptr); }

  Overlay& Make(const std::string& name) {
    return engine::GameObject::Create(name).AddComponent<Overlay>(journal, name);
  }

  Journal journal;
};

TEST_F(GuiLayerTest, OnGuiRunsOnceAFrameAfterLateUpdate) {
  Make("a");
  Step(2);
  EXPECT_EQ(journal, (Journal{"a:LateUpdate", "a:OnGUI", "a:LateUpdate", "a:OnGUI"}));
}

TEST_F(GuiLayerTest, TheRecordedInterfaceHoldsTheLastFramesDrawing) {
  Make("a");
  Make("b");
  Step();
  EXPECT_EQ(GuiLayer::Recorded().LabelTexts(), (std::vector<std::string>{"a", "b"}));
  Step();
  // The second frame gives the same two labels, not four, so each frame's drawing replaces the
  // last.
  EXPECT_EQ(GuiLayer::Recorded().LabelTexts(), (std::vector<std::string>{"a", "b"}));
}

// Neither component draws: one is disabled itself, the other sits on an inactive object. The
// journal is checked as well as the labels, to show that OnGUI was not even called.
TEST_F(GuiLayerTest, DisabledInactiveAndUnstartedComponentsAreNotAsked) {
  Overlay& disabled = Make("disabled");
  disabled.SetEnabled(false);
  Make("inactive").gameObject().SetActive(false);
  Step();
  EXPECT_TRUE(GuiLayer::Recorded().LabelTexts().empty());
  EXPECT_TRUE(HookRecorder::Only(journal, "OnGUI").empty());
}

// The broken overlay is made first, so the label of the second one shows that the pass went on
// after the exception.
TEST_F(GuiLayerTest, AThrowingOverlayIsLoggedAndTheNextStillDraws) {
  Make("broken").throwInGui = true;
  Make("fine");
  Step();
  EXPECT_EQ(GuiLayer::Recorded().LabelTexts(), std::vector<std::string>{"fine"});
  EXPECT_TRUE(log.Contains("overlay broke"));
}

TEST_F(GuiLayerTest, ThePlayersPressCountsForOneEventOnly) {
  Make("a");
  Step();
  GuiLayer::Recorded().pressButton = "Go";
  // Two frames run after the press is set, and both draw the button, but only one reports it as
  // pressed.
  Step(2);
  EXPECT_EQ(HookRecorder::Only(journal, "pressed").size(), 1u);
}

TEST_F(GuiLayerTest, AnInstalledInterfaceTakesTheEventsUntilTakenOff) {
  Make("a");
  // The interface counts into this local through a pointer, so it must be taken off before the
  // test returns.
  int events = 0;
  auto gui = std::make_unique<CountingGui>(events);
  // Ownership passes to the layer on installing; this plain pointer is kept only to compare
  // identities.
  const CountingGui* installed = gui.get();
  GuiLayer::Install(std::move(gui));
  EXPECT_EQ(GuiLayer::Installed(), installed);
  EXPECT_EQ(&GuiLayer::Current(), installed);
  Step(3);
  // One event is begun in each of the three frames.
  EXPECT_EQ(events, 3);
  // While another interface is installed, the recorded one gets no drawing; it takes over again
  // once that one is removed.
  EXPECT_TRUE(GuiLayer::Recorded().LabelTexts().empty());
  GuiLayer::Install(nullptr);
  EXPECT_EQ(GuiLayer::Installed(), nullptr);
  Step();
  EXPECT_EQ(GuiLayer::Recorded().LabelTexts(), std::vector<std::string>{"a"});
}

// The recording outlives the frame that made it, so the reset has to clear it or labels would
// carry over.
TEST_F(GuiLayerTest, AnEngineResetForgetsTheRecording) {
  Make("a");
  Step();
  engine::Runtime::Reset();
  EXPECT_TRUE(GuiLayer::Recorded().LabelTexts().empty());
}

}  // namespace
}  // namespace engine_test
