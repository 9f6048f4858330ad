/*
 * Builds the whole chapter authoring screen in code: a root object with a canvas, the managers as
 * components on it, three list columns, the row for the current action, six section panels over
 * one area, and a banner. Each control is wired in up to three ways: a listener calls the
 * component, a handle on the component points back at the control, and a name in ToolControls lets
 * other code find it. Managers are added before the controls that call them, and the section
 * panels are closed only after the action editor holds handles to them. Positions are fixed
 * numbers in a reference width, which the canvas scales to the screen.
 */
#include "tools/chapter/ChapterToolLayout.h"

#include <array>
#include <functional>
#include <string>

#include "castle/interface/CastleSceneManager.h"
#include "core/config/UIConfig.h"
#include "core/ui/UiRects.h"
#include "engine/objects/Handle.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"
#include "tools/chapter/CDActionConfig.h"
#include "tools/chapter/CDActionManager.h"
#include "tools/chapter/CDAnimation.h"
#include "tools/chapter/CDAudio.h"
#include "tools/chapter/CDBuild.h"
#include "tools/chapter/CDCamera.h"
#include "tools/chapter/CDChapterManager.h"
#include "tools/chapter/CDConfigManager.h"
#include "tools/chapter/CDConversation.h"
#include "tools/chapter/CDOther.h"
#include "tools/chapter/CDRoleAnimation.h"
#include "tools/chapter/CDTaskManager.h"
#include "tools/chapter/CinemaDirector.h"
#include "tools/panel/ToolPanel.h"

namespace game {

namespace {

using namespace tool_look;

constexpr engine::Color kPanelBack{0.16f, 0.18f, 0.21f, 0.88f};
constexpr engine::Color kListBack{0.95f, 0.95f, 0.92f, 1.0f};
constexpr engine::Color kBannerBack{0.0f, 0.0f, 0.0f, 1.0f};

constexpr float kColumnWidth = 335.0f;
// Left edges of the three columns. With kColumnWidth the first ends at 15 + 335 = 350 and the
// second at 372 + 335 = 707, which leaves a gap of 22 before the next one.
constexpr std::array<float, 3> kColumns = {15.0f, 372.0f, 729.0f};
constexpr float kListTop = 140.0f;
constexpr float kListHeight = 300.0f;
// The lists' background ends at 140 + 300 + 370 = 810, 20 above this. The panels end at 830 + 560
// = 1390, again 20 above the banner, so a change to one of these heights has to be carried through
// the others.
constexpr float kPanelsTop = 830.0f;
constexpr float kPanelHeight = 560.0f;
constexpr float kBannerTop = 1410.0f;

// Runs the action on the component while it lives.
template <class T>
std::function<void()> On(T& component, void (T::*method)()) {
  // The callback outlives this function and may outlive the component, so it keeps a handle and
  // looks the component up on each call. Once the component is gone, a click does nothing.
  const engine::Handle<T> handle(component);
  return [handle, method] {
    if (T* c = handle.get()) (c->*method)();
  };
}

// The same guard as On, for listeners that receive a value. Callers must name T and Arg, because a
// lambda cannot be matched to a std::function parameter by deduction. For text fields Arg is const
// std::string&, so that it fits the listener's signature.
template <class T, class Arg>
std::function<void(Arg)> OnValue(T& component, std::function<void(T&, Arg)> act) {
  const engine::Handle<T> handle(component);
  return [handle, act](Arg value) {
    if (T* c = handle.get()) act(*c, value);
  };
}

engine::Image& Back(ToolPanel& panel, const std::string& name, float x, float y, float w, float h,
                    engine::Color colour) {
  engine::RectTransform& rect = panel.Place(name, x, y, w, h);
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.SetColor(colour);
  // The background is only for show and must not catch clicks meant for something else.
  image.SetRaycastTarget(false);
  return image;
}

// A light box whose lines the list draws.
void ListBox(ToolPanel& panel, const std::string& name, float x, float y, float w, float h, ToolLineList& list) {
  engine::RectTransform& box = *Back(panel, name, x, y, w, h, kListBack).rectTransform();
  engine::RectTransform& content = MakeRect("Content", box);
  // Anchored along the top edge of the box with a zero size delta, the content is as wide as the
  // box and starts with no height, 4 units below the top. The pivot in the top left corner makes
  // that the point it is placed by.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0, 1});
  content.SetSizeDelta({0, 0});
  content.SetAnchoredPosition({0, -4.0f});
  // The list belongs to a component and only draws into this box, so that component must exist
  // before its box is built.
  list.Bind(&content);
}

// A section panel: an object over the panels' area, hidden until its section is opened.
engine::RectTransform& SectionPanel(ToolPanel& root, const std::string& title) {
  // All sections get the same place and size, so two open at once would cover each other. The
  // width of 1050 runs from the first column's left edge to about the right edge of the third, 729
  // + 335 = 1064.
  engine::RectTransform& rect = root.Place("Panel " + title, kColumns[0], kPanelsTop, 1050.0f, kPanelHeight);
  rect.gameObject().AddComponent<engine::Image>().SetColor(kPanelBack);
  rect.gameObject().GetComponent<engine::Image>()->SetRaycastTarget(false);
  ToolPanel(rect).Header(title, 10, 8);
  return rect;
}

// Positions here count from the panel's own corner, not from the root, and rows start at 50 to
// clear the header at 8. The place and size are labels whose handles the component keeps, so it
// can change their text later; the time, follow and target controls report each change to it.
void BuildCamera(engine::RectTransform& rect, CDCamera& cam, ToolControls& c) {
  ToolPanel p(rect);
  float y = 50;
  p.Label("Position", 10, y, 100);
  cam.cameraPos = &p.Label("(0.00, 0.00, 0.00)", 120, y, 300);
  p.Label("Size", 440, y, 60);
  cam.cameraSize = &p.Label("0", 500, y, 100);
  c.Add("camera.record", p.Button("Record", 620, y, 120, On(cam, &CDCamera::BtnRecClicked)));
  y += kRowStep;
  p.Label("Time", 10, y, 100);
  engine::InputField& tm = p.Input("CameraTime", "0", 120, y, 100);
  tm.onValueChanged.AddListener(OnValue<CDCamera, const std::string&>(cam, [](CDCamera& x, const std::string& t) { x.OnTimeChange(t); }));
  cam.tmInput = &tm;
  c.Add("camera.time", tm);
  engine::Toggle& follow = p.Toggle("Follow", 240, y, 120);
  follow.onValueChanged.AddListener(OnValue<CDCamera, bool>(cam, [](CDCamera& x, bool on) { x.OnFollowChange(on); }));
  cam.followToggle = &follow;
  c.Add("camera.follow", follow);
  // The chooser is created without options; the component has the handle through which they can be
  // filled in.
  engine::Dropdown& target = p.Chooser("FollowTarget", {}, 370, y, 200);
  target.onValueChanged.AddListener(OnValue<CDCamera, int>(cam, [](CDCamera& x, int v) { x.OnTargetChange(v); }));
  cam.followTarget = &target;
  c.Add("camera.target", target);
}

// Both choosers start empty and report the chosen option's index, not its text. The two labels
// show "(0,0,0)" until the component writes the character's place and rotation through its
// handles.
void BuildRole(engine::RectTransform& rect, CDRoleAnimation& role, ToolControls& c) {
  ToolPanel p(rect);
  float y = 50;
  engine::Dropdown& who = p.Chooser("SelectRole", {}, 10, y, 200);
  who.onValueChanged.AddListener(OnValue<CDRoleAnimation, int>(role, [](CDRoleAnimation& x, int v) { x.OnRoleChange(v); }));
  role.selectRole = &who;
  c.Add("role.character", who);
  engine::Dropdown& anim = p.Chooser("SelectAnim", {}, 220, y, 240);
  anim.onValueChanged.AddListener(OnValue<CDRoleAnimation, int>(role, [](CDRoleAnimation& x, int v) { x.OnAnimChange(v); }));
  role.selectAnim = &anim;
  c.Add("role.animation", anim);
  c.Add("role.add", p.Button("Add", 470, y, 100, On(role, &CDRoleAnimation::BtnAddClicked)));
  c.Add("role.delete", p.Button("Delete", 580, y, 100, On(role, &CDRoleAnimation::BtnDelClicked)));
  y += kRowStep;
  p.Label("Stands at", 10, y, 100);
  role.charPosition = &p.Label("(0,0,0)", 120, y, 260);
  p.Label("Turned", 400, y, 80);
  role.charRotation = &p.Label("(0,0,0)", 480, y, 400);
  y += kRowStep;
  p.Label("Hold the left or right arrow to turn the character", 10, y, 600);
  y += kRowStep;
  // The list takes what is left of the panel: its height is the panel's less the rows above and a
  // margin of 10, so adding a row shortens it instead of pushing it out of the panel. The width of
  // 1030 leaves 10 on either side of 1050.
  ListBox(p, "AnimList", 10, y, 1030, kPanelHeight - y - 10, role._animTextList);
}

// Only the character chooser and the two buttons call the component. The text, name, portrait and
// side controls have no listener, so a change to them has no effect until the component looks at
// them through its handles.
void BuildConversation(engine::RectTransform& rect, CDConversation& conv, ToolControls& c) {
  ToolPanel p(rect);
  float y = 50;
  p.Label("Text", 10, y, 60);
  engine::InputField& text = p.Input("TextID", "", 70, y, 300, 64);
  conv.textIDInput = &text;
  c.Add("conversation.text", text);
  p.Label("Name", 390, y, 60);
  engine::InputField& name = p.Input("NameID", "Name", 450, y, 250, 64);
  conv.nameIDInput = &name;
  c.Add("conversation.name", name);
  y += kRowStep;
  engine::Dropdown& who = p.Chooser("SelectRole", {}, 10, y, 200);
  who.onValueChanged.AddListener(OnValue<CDConversation, int>(conv, [](CDConversation& x, int v) { x.OnRoleChange(v); }));
  conv.selectRole = &who;
  c.Add("conversation.character", who);
  engine::Dropdown& face = p.Chooser("SelectExpression", {}, 220, y, 260);
  conv.selectExpression = &face;
  c.Add("conversation.portrait", face);
  // The group lets only one of the two sides be on at a time. Left starts on and right off, so the
  // pair already agrees with that rule when it joins the group.
  auto& group = rect.gameObject().AddComponent<engine::ToggleGroup>();
  engine::Toggle& left = p.Toggle("Left", 500, y, 90, true);
  engine::Toggle& right = p.Toggle("Right", 600, y, 90, false);
  left.SetGroup(&group);
  right.SetGroup(&group);
  conv.leftToggle = &left;
  conv.rightToggle = &right;
  c.Add("conversation.left", left);
  c.Add("conversation.right", right);
  c.Add("conversation.add", p.Button("Add", 710, y, 100, On(conv, &CDConversation::BtnAddClicked)));
  c.Add("conversation.delete", p.Button("Delete", 820, y, 100, On(conv, &CDConversation::BtnDelClicked)));
  y += kRowStep + 4;
  ListBox(p, "TextList", 10, y, 1030, kPanelHeight - y - 10, conv._textList);
}

void BuildBuild(engine::RectTransform& rect, CDBuild& build, ToolControls& c) {
  ToolPanel p(rect);
  float y = 50;
  // One row for each number field: its label, its control name, the handle to fill and the method
  // to call. Pointers to members let a single loop wire them all, so a new field needs only a new
  // row and a larger array size.
  struct Field {
    const char* label;
    const char* name;
    engine::Handle<engine::InputField> CDBuild::*field;
    void (CDBuild::*change)(const std::string&);
  };
  const std::array<Field, 4> fields = {{{"Room", "build.room", &CDBuild::roomID, &CDBuild::OnRoomChange},
                                        {"Item", "build.item", &CDBuild::itemID, &CDBuild::OnItemChange},
                                        {"Stage", "build.stage", &CDBuild::stageID, &CDBuild::OnStageChange},
                                        {"Delay", "build.delay", &CDBuild::delayTime, &CDBuild::OnDelayChange}}};
  float x = 10;
  for (const Field& f : fields) {
    p.Label(f.label, x, y, 60);
    engine::InputField& input = p.Input(f.name, "0", x + 60, y, 90);
    // Copied out because the table is local to this function, while the listener runs after it has
    // returned. Capturing f by reference would leave the listener with a dangling one.
    const auto change = f.change;
    input.onValueChanged.AddListener(OnValue<CDBuild, const std::string&>(build, [change](CDBuild& b, const std::string& t) { (b.*change)(t); }));
    build.*(f.field) = &input;
    c.Add(f.name, input);
    // A label of 60 and an input of 90 take 150, so a step of 170 leaves 20 between fields: they
    // start at 10, 180, 350 and 520.
    x += 170;
  }
  y += kRowStep;
  auto& group = rect.gameObject().AddComponent<engine::ToggleGroup>();
  engine::Toggle& select = p.Toggle("Choose variant", 10, y, 200, true);
  engine::Toggle& plain = p.Toggle("Build", 220, y, 120, false);
  select.SetGroup(&group);
  plain.SetGroup(&group);
  build.selectToggle = &select;
  build.buildToggle = &plain;
}

void BuildOther(engine::RectTransform& rect, CDOther& other, ToolControls& c) {
  ToolPanel p(rect);
  float y = 50;
  // Works like the table in BuildBuild, with toggles for inputs: label, control name, handle and
  // the method that takes the new state.
  struct Flag {
    const char* label;
    const char* name;
    engine::Handle<engine::Toggle> CDOther::*toggle;
    void (CDOther::*change)(bool);
  };
  const std::array<Flag, 4> flags = {{{"Chapter end", "other.chapter-end", &CDOther::stageFinalToggle, &CDOther::OnStageFinalChange},
                                      {"Black screen", "other.black-screen", &CDOther::blackScreenToggle, &CDOther::OnBlackScreenChange},
                                      {"Cat rename", "other.cat-rename", &CDOther::catRenameToggle, &CDOther::OnCatRenameChange},
                                      {"Castle rename", "other.castle-rename", &CDOther::castleRenameToggle, &CDOther::OnCastleRenameChange}}};
  float x = 10;
  for (const Flag& f : flags) {
    engine::Toggle& t = p.Toggle(f.label, x, y, 190);
    const auto change = f.change;
    t.onValueChanged.AddListener(OnValue<CDOther, bool>(other, [change](CDOther& o, bool on) { (o.*change)(on); }));
    other.*(f.toggle) = &t;
    c.Add(f.name, t);
    x += 200;
  }
  y += kRowStep;
  engine::Toggle& unlock = p.Toggle("Open room", 10, y, 190);
  // The toggle and the room number both call the same method and drop the new value, since the
  // method takes no argument. Whichever of the two changes, the room setting is handled as a
  // whole.
  unlock.onValueChanged.AddListener(OnValue<CDOther, bool>(other, [](CDOther& o, bool) { o.OnUnlockRoomChange(); }));
  other.unlockRoomToggle = &unlock;
  c.Add("other.open-room", unlock);
  engine::InputField& room = p.Input("UnlockRoomID", "", 210, y, 90);
  room.onValueChanged.AddListener(OnValue<CDOther, const std::string&>(other, [](CDOther& o, const std::string&) { o.OnUnlockRoomChange(); }));
  other.unlockRoomIDInput = &room;
  c.Add("other.room", room);
}

void BuildAudio(engine::RectTransform& rect, CDAudio& audio, ToolControls& c) {
  ToolPanel p(rect);
  // Music and effect have the same controls, so each is one row of this table. The arrays go by
  // position: toggles[i] belongs to flags[i] and times[i] to timeKinds[i], and the order must also
  // match the labels and name endings below. Swapping entries in only one of them would make a
  // control set the wrong value.
  struct Part {
    const char* label;
    const char* prefix;
    engine::Handle<engine::Dropdown> CDAudio::*list;
    void (CDAudio::*choose)(int);
    std::array<engine::Handle<engine::Toggle> CDAudio::*, 3> toggles;
    std::array<CDAudio::Flag, 3> flags;
    std::array<engine::Handle<engine::InputField> CDAudio::*, 2> times;
    std::array<CDAudio::Time, 2> timeKinds;
  };
  const std::array<Part, 2> parts = {{
      {"Music", "audio.music", &CDAudio::selectMusic, &CDAudio::OnMusicChange,
       {&CDAudio::musicToggle, &CDAudio::musicLoopToggle, &CDAudio::musicStopToggle},
       {CDAudio::Flag::MusicSet, CDAudio::Flag::MusicLoop, CDAudio::Flag::MusicStop},
       {&CDAudio::musicTimeMinInput, &CDAudio::musicTimeMaxInput},
       {CDAudio::Time::MusicMin, CDAudio::Time::MusicMax}},
      {"Effect", "audio.effect", &CDAudio::selectEffect, &CDAudio::OnEffectChange,
       {&CDAudio::effectToggle, &CDAudio::effectLoopToggle, &CDAudio::effectStopToggle},
       {CDAudio::Flag::EffectSet, CDAudio::Flag::EffectLoop, CDAudio::Flag::EffectStop},
       {&CDAudio::effectTimeMinInput, &CDAudio::effectTimeMaxInput},
       {CDAudio::Time::EffectMin, CDAudio::Time::EffectMax}},
  }};
  float y = 50;
  constexpr std::array<const char*, 3> kFlagNames = {"", "-loop", "-stop"};
  constexpr std::array<const char*, 3> kFlagLabels = {"On", "Loop", "Stop"};
  constexpr std::array<const char*, 2> kTimeNames = {"-min", "-max"};
  for (const Part& part : parts) {
    p.Label(part.label, 10, y, 80);
    engine::Dropdown& list = p.Chooser(std::string(part.prefix), {}, 90, y, 240);
    const auto choose = part.choose;
    list.onValueChanged.AddListener(OnValue<CDAudio, int>(audio, [choose](CDAudio& a, int v) { (a.*choose)(v); }));
    audio.*(part.list) = &list;
    c.Add(part.prefix, list);
    float x = 350;
    for (std::size_t i = 0; i < 3; ++i) {
      engine::Toggle& t = p.Toggle(kFlagLabels[i], x, y, 90);
      // Flag, time kind and method are copied for the listeners, because the table is gone by the
      // time they run.
      const CDAudio::Flag flag = part.flags[i];
      t.onValueChanged.AddListener(OnValue<CDAudio, bool>(audio, [flag](CDAudio& a, bool on) { a.OnFlagChange(flag, on); }));
      audio.*(part.toggles[i]) = &t;
      // Control names are the row's prefix and an ending, which gives "audio.music-set",
      // "audio.music-loop" and "audio.music-stop" for the first row. The chooser itself goes by
      // the bare prefix.
      c.Add(std::string(part.prefix) + (i == 0 ? "-set" : kFlagNames[i]), t);
      x += 100;
    }
    // x carries on from the toggles at 350 + 3 * 100 = 650. The inputs therefore start at 700 and
    // 840, and the last ends at 920, inside the panel's 1050.
    for (std::size_t i = 0; i < 2; ++i) {
      p.Label(i == 0 ? "from" : "to", x, y, 50);
      engine::InputField& field = p.Input(std::string(part.prefix) + kTimeNames[i], "0", x + 50, y, 80);
      const CDAudio::Time kind = part.timeKinds[i];
      field.onValueChanged.AddListener(OnValue<CDAudio, const std::string&>(audio, [kind](CDAudio& a, const std::string& t) { a.OnTimeChange(kind, t); }));
      audio.*(part.times[i]) = &field;
      c.Add(std::string(part.prefix) + kTimeNames[i], field);
      x += 140;
    }
    y += kRowStep;
  }
}

}  // namespace

// Creates the tool and returns its root object, filling c with the named controls on the way. The
// order matters: components first, then the controls that take references to them, then the
// section panels, and the links to the banner and the castle last.
engine::GameObject& ChapterToolLayout::Build(ToolControls& c) {
  auto& rootGo = engine::GameObject::Create<engine::RectTransform>("CinemaDirector");
  auto& canvas = rootGo.AddComponent<engine::Canvas>();
  canvas.SetSortingLayerName(std::string(UIConfig::SORTING_LAYER_UI));
  canvas.SetSortingOrder(kSortingOrder);
  // Everything below is laid out in units of kReferenceWidth, whatever the screen. On a screen
  // twice that wide the factor is 2 and the layout still fills the width; the height plays no
  // part.
  canvas.SetScaleFactor(static_cast<float>(engine::Screen::width()) / kReferenceWidth);
  rootGo.AddComponent<engine::GraphicRaycaster>();
  auto& rootRect = static_cast<engine::RectTransform&>(rootGo.transform());
  ToolPanel root(rootRect);

  // Added for its presence on the root object; nothing below needs the reference.
  CDConfigManager& options = rootGo.AddComponent<CDConfigManager>();
  (void)options;
  CinemaDirector& director = rootGo.AddComponent<CinemaDirector>();
  CDActionConfig& config = rootGo.AddComponent<CDActionConfig>();
  CDActionManager& actions = rootGo.AddComponent<CDActionManager>();
  CDTaskManager& tasks = rootGo.AddComponent<CDTaskManager>();
  CDAnimation& animation = rootGo.AddComponent<CDAnimation>();
  (void)animation;

  // The three lists.
  Back(root, "ListsBack", 0, 0, kReferenceWidth, kListTop + kListHeight + 370.0f, kPanelBack);
  float x = kColumns[0];
  root.Header("Chapters", x, 8);
  // Places a button on the root and registers it under its name in one step. It captures root and
  // c by reference, so it must not be kept beyond this function; the action is moved into the
  // button.
  auto button = [&root, &c](const char* name, const char* label, float bx, float by, float w, std::function<void()> act,
                            engine::Color back = kButtonBack) { c.Add(name, root.Button(label, bx, by, w, std::move(act), back)); };
  // The chapter manager starts by listing the folder and loading the first chapter, which needs
  // the task list and the action editor awake first.
  CDChapterManager& chapters = rootGo.AddComponent<CDChapterManager>();
  button("chapter.previous", "<", x, 44, 50, On(chapters, &CDChapterManager::BtnPrevChapterClicked));
  button("chapter.next", ">", x + 56, 44, 50, On(chapters, &CDChapterManager::BtnNextChapterClicked));
  button("chapter.load", "Load", x + 112, 44, 108, On(chapters, &CDChapterManager::BtnLoadChapterClicked));
  button("chapter.save", "Save", x + 226, 44, 108, On(chapters, &CDChapterManager::BtnSaveChapterClicked), kToolBack);
  const std::array<const char*, 3> fieldLabels = {"Ch.", "Task", "Sub"};
  const std::array<const char*, 3> fieldNames = {"chapter.number", "chapter.task", "chapter.subtask"};
  // The three arrays go by position, so field i gets label i, name i and handle i.
  const std::array<engine::Handle<engine::InputField> CDChapterManager::*, 3> fields = {
      &CDChapterManager::chapterNumInput, &CDChapterManager::taskNumInput, &CDChapterManager::subTaskNumInput};
  for (std::size_t i = 0; i < 3; ++i) {
    // Steps of 112 put the fields at 15, 127 and 239; each uses 46 for the label and 60 for the
    // input, which leaves 6 before the next.
    const float fx = x + 112.0f * static_cast<float>(i);
    root.Label(fieldLabels[i], fx, 92, 46);
    engine::InputField& field = root.Input(fieldNames[i], "", fx + 46, 92, 60);
    chapters.*(fields[i]) = &field;
    c.Add(fieldNames[i], field);
  }
  ListBox(root, "ChapterList", x, kListTop, kColumnWidth, kListHeight, chapters._chapterTextList);

  x = kColumns[1];
  root.Header("Tasks", x, 8);
  // The upper row has three buttons of 108 and ends at 226 + 108 = 334, just inside the column's
  // 335. The lower row ends at 238 + 96 = 334 as well, so a wider button would run out of the
  // column.
  button("task.add-before", "+ Before", x, 44, 108, On(tasks, &CDTaskManager::BtnAddPrevTaskClicked));
  button("task.add-after", "+ After", x + 113, 44, 108, On(tasks, &CDTaskManager::BtnAddNextTaskClicked));
  button("task.add-subtask", "+ Sub", x + 226, 44, 108, On(tasks, &CDTaskManager::BtnAddSubTaskClicked));
  button("task.previous", "<", x, 92, 60, On(tasks, &CDTaskManager::BtnPrevTaskClicked));
  button("task.next", ">", x + 66, 92, 60, On(tasks, &CDTaskManager::BtnNextTaskClicked));
  button("task.delete", "Delete", x + 132, 92, 100, On(tasks, &CDTaskManager::BtnDelTaskClicked));
  button("task.play", "Play", x + 238, 92, 96, On(tasks, &CDTaskManager::BtnRunTaskClicked), kToolBack);
  ListBox(root, "TaskList", x, kListTop, kColumnWidth, kListHeight, tasks._taskTextList);

  x = kColumns[2];
  root.Header("Actions", x, 8);
  button("action.add-before", "+ Before", x, 44, 108, On(actions, &CDActionManager::BtnAddPrevActionClicked));
  button("action.add-after", "+ After", x + 113, 44, 108, On(actions, &CDActionManager::BtnAddNextActionClicked));
  button("action.delete", "Delete", x + 226, 44, 108, On(actions, &CDActionManager::BtnDelActionClicked));
  button("action.previous", "<", x, 92, 60, On(actions, &CDActionManager::PrevActionClicked));
  button("action.next", ">", x + 66, 92, 60, On(actions, &CDActionManager::NextActionClicked));
  button("action.clear", "Clear", x + 132, 92, 100, On(actions, &CDActionManager::BtnClearActionClicked));
  button("action.play", "Play", x + 238, 92, 96, On(actions, &CDActionManager::BtnRunActionClicked), kToolBack);
  ListBox(root, "ActionList", x, kListTop, kColumnWidth, kListHeight, actions._actionTextList);

  // The current action: its time, the section toggles and the buttons that open their panels.
  float y = kListTop + kListHeight + 14.0f;
  root.Label("Time", kColumns[0], y, 60);
  engine::InputField& time = root.Input("action.time", "-1", kColumns[0] + 60, y, 100);
  time.onValueChanged.AddListener(OnValue<CDActionConfig, const std::string&>(config, [](CDActionConfig& a, const std::string& t) { a.OnTimeValueChange(t); }));
  config.actionTime = &time;
  c.Add("action.time", time);
  y += kRowStep + 4;
  // The order is the section index used throughout: kSectionNames, the panelActive handles and the
  // panels array below must all follow it, or a toggle would belong to another section's panel.
  constexpr std::array<const char*, CDActionConfig::kSectionCount> kTitles = {"Camera", "Roles", "Conversation", "Build", "Other", "Audio"};
  for (int i = 0; i < CDActionConfig::kSectionCount; ++i) {
    // Three sections to a row: index 4 lands in column 4 % 3 = 1 of row 4 / 3 = 1, under "Roles".
    const float sx = kColumns[static_cast<std::size_t>(i % 3)];
    const float sy = y + kRowStep * static_cast<float>(i / 3);
    engine::Toggle& on = root.Toggle(kTitles[static_cast<std::size_t>(i)], sx, sy, 200);
    on.onValueChanged.AddListener(OnValue<CDActionConfig, bool>(config, [i](CDActionConfig& a, bool v) { a.OnPanelActiveValueChange(i, v); }));
    config.panelActive[static_cast<std::size_t>(i)] = &on;
    const std::string section = CDActionConfig::kSectionNames[static_cast<std::size_t>(i)];
    c.Add("section." + section, on);
    const engine::Handle<CDActionConfig> cfg(config);
    // Written out instead of using On, because the method needs the section's index. It holds the
    // same kind of handle, so a click after the editor is gone does nothing.
    c.Add("open." + section, root.Button("Edit", sx + 210, sy, 110, [cfg, i] {
      if (CDActionConfig* a = cfg.get()) a->SelectBtnClicked(i);
    }));
  }
  // Two rows, because six sections are laid out three to a row.
  y += kRowStep * 2 + 8;
  root.Header("Summary", kColumns[0], y);
  y += kRowStep;
  // Takes the height left between its header and the section panels, less a margin of 10, so
  // taller rows above make the summary shorter.
  ListBox(root, "Summary", kColumns[0], y, 1050.0f, kPanelsTop - y - 10.0f, actions._actionPreviewTextList);

  // The section panels, all over one area.
  const std::array<engine::RectTransform*, CDActionConfig::kSectionCount> panels = {
      &SectionPanel(root, "Camera"), &SectionPanel(root, "Roles"), &SectionPanel(root, "Conversation"),
      &SectionPanel(root, "Build"),  &SectionPanel(root, "Other"), &SectionPanel(root, "Audio")};
  // Each section's component lives on its own panel object, unlike the managers on the root. The
  // Build functions take it by reference and fill its handles, so it has to be added first.
  BuildCamera(*panels[0], panels[0]->gameObject().AddComponent<CDCamera>(), c);
  BuildRole(*panels[1], panels[1]->gameObject().AddComponent<CDRoleAnimation>(), c);
  BuildConversation(*panels[2], panels[2]->gameObject().AddComponent<CDConversation>(), c);
  BuildBuild(*panels[3], panels[3]->gameObject().AddComponent<CDBuild>(), c);
  BuildOther(*panels[4], panels[4]->gameObject().AddComponent<CDOther>(), c);
  BuildAudio(*panels[5], panels[5]->gameObject().AddComponent<CDAudio>(), c);
  for (std::size_t i = 0; i < panels.size(); ++i) config.panels[i] = &panels[i]->gameObject();
  // Comes after the loop that fills config.panels, since the editor can reach the panels only
  // through those handles.
  config.CloseAll();

  // The banner, over the castle below the panels.
  engine::Image& banner = Back(root, "InfoBanner", 0, kBannerTop, kReferenceWidth, 70.0f, kBannerBack);
  engine::RectTransform& bannerText = MakeRect("InfoText", *banner.rectTransform());
  // The text follows the banner's size, with 20 kept free on the left and right.
  Stretch(bannerText, 20.0f, 20.0f);
  engine::Text& info = ToolPanel::MakeText(bannerText, "", kButtonText, 28, engine::TextAnchor::MiddleCenter);
  director.infoBanner = &banner;
  director.infoText = &info;

  // The castle manager is optional: without one the tool is still built and returned, just not
  // linked to a castle.
  if (CastleSceneManager* castle = CastleSceneManager::Instance()) {
    castle->cinemaDirector = &rootGo;
    castle->IsInDevelopment = true;
  }
  return rootGo;
}

}  // namespace game
