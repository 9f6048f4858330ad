/*
 * Turns command-line flags into a queue of tool actions and plays them back in order. Each flag
 * handler checks the form of its value while the command line is read and queues a closure; the
 * closure looks up controls and managers only when Run reaches it, since earlier steps may change
 * what is open. A set optional string means refusal, both from a handler and from an action, and
 * an empty one means success. Most actions work the named controls, while the camera, role and
 * print steps talk to the tool's managers directly. Frames pass only through the step function
 * handed to Run.
 */
#include "tools/chapter/ChapterToolScript.h"

#include <iostream>
#include <utility>

#include "chapter/ChapterFormat.h"
#include "core/config/MathTool.h"
#include "core/hooks/StoryState.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "story/DialogUIManager.h"
#include "engine/objects/Runtime.h"
#include "engine/system/CommandLine.h"
#include "engine/loop/Time.h"
#include "tools/chapter/CDActionManager.h"
#include "tools/chapter/CDCamera.h"
#include "tools/chapter/CDChapterManager.h"
#include "tools/chapter/CDConversation.h"
#include "tools/chapter/CDRoleAnimation.h"
#include "tools/chapter/CDTaskManager.h"
#include "tools/chapter/CinemaDirector.h"
#include "tools/chapter/ToolControls.h"

namespace game {

namespace {

using Refusal = std::optional<std::string>;

// Numbers separated by ','; nothing when any is not one or the count differs.
std::optional<std::vector<float>> Numbers(std::string_view text, std::size_t count) {
  // The count is compared after parsing, so for a count of 4 "1,0,2,4" gives four floats, while
  // "1,0,2" and "1,x,2,4" both give nothing.
  std::vector<float> values;
  for (const std::string& piece : ChapterFormat::Split(text, ',')) {
    const auto value = MathTool::ParseFloat(piece);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

// "NAME=VALUE".
std::optional<std::pair<std::string, std::string>> Assignment(std::string_view text) {
  // The first '=' splits, so a value may hold more of them: "a=b=c" gives "a" and "b=c". An empty
  // name is refused, but an empty value passes, which lets a field be cleared with "FIELD=".
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  return std::make_pair(std::string(text.substr(0, eq)), std::string(text.substr(eq + 1)));
}

// Taps the object's middle, as a player's finger would.
bool TapObject(const char* name, const ChapterToolScript::StepFrame& step) {
  // Returns false without using up a frame when the object is missing, inactive or has no
  // RectTransform; the caller then has to step by itself.
  engine::GameObject* go = engine::GameObject::Find(name);
  const auto* rect = go != nullptr && go->activeInHierarchy() ? dynamic_cast<const engine::RectTransform*>(&go->transform()) : nullptr;
  if (rect == nullptr) return false;
  const engine::Vector2 at = engine::RectTransformUtility::ScreenCenter(*rect);
  // Press and release go in separate frames, so the input system sees the pointer down before it
  // sees it up. A successful tap therefore takes two frames.
  engine::Input::InjectPointer(at, engine::PointerState::Down);
  step();
  engine::Input::InjectPointer(at, engine::PointerState::Up);
  step();
  return true;
}

// A story played without a player: each line is read to its end and tapped away, a name asked
// for is taken as offered.
void PlayOneFrame(const ChapterToolScript::StepFrame& step) {
  // Every path through here advances at least one frame, which keeps the clock moving for the
  // waiting loop in "play".
  const DialogUIManager* dialog = DialogUIManager::Instance();
  // A tap is sent only once the whole line is showing and the dialog accepts control.
  if (dialog != nullptr && dialog->isDialogStart && dialog->underControl && dialog->showStringFinish) {
    // The tap has already stepped its two frames, so it returns here; a failed tap falls through
    // to the rename check and the single step below.
    if (TapObject(dialog->isLeftDialogShow ? "LeftDialog" : "RightDialog", step)) return;
  }
  // The button's handlers are invoked directly, without a pointer, and the step below gives them a
  // frame to take effect.
  if (engine::GameObject* rename = engine::GameObject::Find("RenameDlg/Panel/Buttons/Button")) {
    if (engine::Button* ok = rename->GetComponent<engine::Button>(); ok != nullptr && rename->activeInHierarchy()) {
      ok->onClick.Invoke();
    }
  }
  step();
}

// With nothing selected, selected() is -1, which matches no index, so every line gets the blank
// margin.
void Print(const std::string& title, const ToolLineList& list) {
  std::cout << title << ":\n";
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::cout << (static_cast<int>(i) == list.selected() ? "> " : "  ") << list.text(i) << "\n";
  }
}

}  // namespace

// The flag text is kept beside the action only so that Run can name the step that was refused.
void ChapterToolScript::Add(std::string flag, Action action) { steps_.push_back({std::move(flag), std::move(action)}); }

// The handlers capture this, so the script has to stay in place until the command line has been
// parsed. They receive a string_view, and each queued action holds its own copies of the values
// because it runs after the handler has returned.
void ChapterToolScript::AddFlags(engine::CommandLine& cl) {
  cl.AddValue("load", "CHAPTER[,TASK]",
              "type the chapter field (a listed chapter from 0, or the next number to make one) and "
              "the task field (from 0), and press Load",
              [this](std::string_view text) -> Refusal {
                // Both parts must be whole numbers, yet they are passed on as text because they
                // are typed into fields. Whether such a chapter or task exists is left to the tool
                // when Load is pressed.
                const auto parts = ChapterFormat::Split(text, ',');
                if (parts.size() > 2 || !MathTool::ParseInt(parts[0]) ||
                    (parts.size() == 2 && !MathTool::ParseInt(parts[1]))) {
                  return "'" + std::string(text) + "' is not CHAPTER[,TASK]";
                }
                // A missing task counts as 0: "3" types "3" and "0", while "3,2" types "3" and
                // "2".
                Add("--load " + std::string(text),
                    [chapter = parts[0], task = parts.size() == 2 ? parts[1] : std::string("0")](
                        const ToolControls& c, const StepFrame&) -> Refusal {
                      // Both fields are filled before Load is pressed, and a refusal on either one
                      // returns before the press, so Load never runs on a half-filled pair.
                      if (auto why = c.Type("chapter.number", chapter)) return why;
                      if (auto why = c.Type("chapter.task", task)) return why;
                      return c.Press("chapter.load");
                    });
                return std::nullopt;
              });
  cl.AddValue("press", "BUTTON", "press a button (chapter.save, task.add-after, action.delete, ...)",
              [this](std::string_view text) -> Refusal {
                // The button name is not checked here; an unknown one is refused when the step
                // runs.
                Add("--press " + std::string(text), [name = std::string(text)](const ToolControls& c, const StepFrame&) {
                  return c.Press(name);
                });
                return std::nullopt;
              });
  cl.AddValue("type", "FIELD=TEXT", "type the text into a field (action.time, conversation.text, ...)",
              [this](std::string_view text) -> Refusal {
                const auto set = Assignment(text);
                if (!set) return "'" + std::string(text) + "' is not FIELD=TEXT";
                Add("--type " + std::string(text), [set = *set](const ToolControls& c, const StepFrame&) {
                  return c.Type(set.first, set.second);
                });
                return std::nullopt;
              });
  cl.AddValue("toggle", "TOGGLE=on|off", "switch a toggle (section.camera, other.chapter-end, ...)",
              [this](std::string_view text) -> Refusal {
                const auto set = Assignment(text);
                // Only the exact words "on" and "off" pass, so the comparison with "on" in the
                // action can take anything else as off.
                if (!set || (set->second != "on" && set->second != "off")) {
                  return "'" + std::string(text) + "' is not TOGGLE=on|off";
                }
                Add("--toggle " + std::string(text), [set = *set](const ToolControls& c, const StepFrame&) {
                  return c.Set(set.first, set.second == "on");
                });
                return std::nullopt;
              });
  cl.AddValue("choose", "LIST=OPTION", "choose an option of a list by its text or position",
              [this](std::string_view text) -> Refusal {
                const auto set = Assignment(text);
                if (!set) return "'" + std::string(text) + "' is not LIST=OPTION";
                Add("--choose " + std::string(text), [set = *set](const ToolControls& c, const StepFrame&) {
                  return c.Choose(set.first, set.second);
                });
                return std::nullopt;
              });
  cl.AddValue("camera-at", "X,Y,Z,SIZE",
              "record that camera place and size into the open camera panel, as if the castle "
              "camera stood there",
              [this](std::string_view text) -> Refusal {
                // Four numbers are needed: "1,0,2,4" records position (1, 0, 2) with size 4.
                const auto v = Numbers(text, 4);
                if (!v) return "'" + std::string(text) + "' is not X,Y,Z,SIZE";
                Add("--camera-at " + std::string(text), [v = *v](const ToolControls&, const StepFrame&) -> Refusal {
                  CDCamera* camera = CDCamera::Instance();
                  // Checked when the step runs, because an earlier step such as a load or an added
                  // action may be what opens the action being edited.
                  if (camera == nullptr || CDActionManager::Edited() == nullptr) return std::string("no action to record into");
                  camera->Record({v[0], v[1], v[2]}, v[3]);
                  return std::nullopt;
                });
                return std::nullopt;
              });
  cl.AddValue("role-at", "X,Y,Z,YAW",
              "stand the roles panel's character there, turned YAW degrees about the vertical",
              [this](std::string_view text) -> Refusal {
                const auto v = Numbers(text, 4);
                if (!v) return "'" + std::string(text) + "' is not X,Y,Z,YAW";
                Add("--role-at " + std::string(text), [v = *v](const ToolControls&, const StepFrame&) -> Refusal {
                  CDRoleAnimation* roles = CDRoleAnimation::Instance();
                  if (roles == nullptr) return std::string("no roles panel");
                  // The fourth number is the turn about the y axis, in degrees; the other two
                  // angles stay zero, so the character stands upright.
                  roles->PlaceRole({v[0], v[1], v[2]}, engine::Quaternion::Euler(0.0f, v[3], 0.0f));
                  return std::nullopt;
                });
                return std::nullopt;
              });
  cl.AddValue("play", "task|action",
              "play the current task or action in the castle to the story's end, then show the tool again",
              [this](std::string_view text) -> Refusal {
                if (text != "task" && text != "action") return "'" + std::string(text) + "' is not task or action";
                Add("--play " + std::string(text), [what = std::string(text)](const ToolControls& c, const StepFrame& step) -> Refusal {
                  if (auto why = c.Press(what == "task" ? "task.play" : "action.play")) return why;
                  // The limit is in game time: a story begun at 12 seconds is given up at 612.
                  const float until = engine::Time::time() + kDefaultPlaySeconds;
                  // One frame passes between the press and the first look at PlotFinished.
                  step();
                  while (!StoryState::PlotFinished() && engine::Time::time() < until) PlayOneFrame(step);
                  // The tool is shown again before the outcome is judged, so later steps find it
                  // active even when the story ran out of time.
                  if (CinemaDirector* director = CinemaDirector::Instance()) director->gameObject().SetActive(true);
                  if (!StoryState::PlotFinished()) return std::string("the story did not end");
                  return std::nullopt;
                });
                return std::nullopt;
              });
  cl.AddValue("wait", "SECONDS", "let the castle run that many game seconds",
              [this](std::string_view text) -> Refusal {
                const auto seconds = MathTool::ParseFloat(text);
                // Zero is accepted: the loop then does not run, and only the frame that Run adds
                // after each step passes.
                if (!seconds || *seconds < 0) return "'" + std::string(text) + "' is not a number of seconds";
                Add("--wait " + std::string(text), [s = *seconds](const ToolControls&, const StepFrame& step) -> Refusal {
                  // The end is measured from when the step starts, not from when the flag was
                  // read: 2 seconds begun at 10 runs until the clock reaches 12, overshooting by
                  // at most part of a frame.
                  const float until = engine::Time::time() + s;
                  while (engine::Time::time() < until) step();
                  return std::nullopt;
                });
                return std::nullopt;
              });
  cl.AddValue("print", "chapters|tasks|actions|summary|controls", "print a list of the tool, the selected line marked '>'",
              [this](std::string_view text) -> Refusal {
                if (text != "chapters" && text != "tasks" && text != "actions" && text != "summary" && text != "controls") {
                  return "'" + std::string(text) + "' is not a list of the tool";
                }
                Add("--print " + std::string(text), [what = std::string(text)](const ToolControls& c, const StepFrame&) -> Refusal {
                  // The list name was checked when the flag was read, so the last branch only has
                  // "actions" and "summary" left, both held by the action manager. A manager that
                  // is absent prints nothing and the step still succeeds.
                  if (what == "controls") {
                    for (const std::string& name : c.Names()) std::cout << name << "\n";
                  } else if (what == "chapters") {
                    if (CDChapterManager* m = CDChapterManager::Instance()) Print(what, m->_chapterTextList);
                  } else if (what == "tasks") {
                    if (CDTaskManager* m = CDTaskManager::Instance()) Print(what, m->_taskTextList);
                  } else if (CDActionManager* m = CDActionManager::Instance()) {
                    Print(what, what == "actions" ? m->_actionTextList : m->_actionPreviewTextList);
                  }
                  // Flushed so the list is out before the following steps run.
                  std::cout.flush();
                  return std::nullopt;
                });
                return std::nullopt;
              });
}

// The queue is not consumed, so a second call would play the same steps again.
std::optional<std::string> ChapterToolScript::Run(const ToolControls& controls, const StepFrame& stepFrame) const {
  for (const Step& step : steps_) {
    // The reason is prefixed with its flag, as in "--press foo: there is no control 'foo'". Steps
    // after it do not run, and what earlier steps did is not undone.
    if (auto why = step.action(controls, stepFrame)) return step.flag + ": " + *why;
    // A frame follows every successful step, the last included, so the tool can react before the
    // next step.
    stepFrame();
  }
  return std::nullopt;
}

}  // namespace game
