// The action editor and its section panels: inserting and deleting actions, the entries the
// panels add, and the summary of the current action.
#include "tools/chapter/CDActionManager.h"

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ChapterToolFixture.h"
#include "chapter/ChapterReader.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "tools/chapter/CDRoleAnimation.h"

namespace {

using game::CDAction;
using game::CDActionManager;
using testing_support::ChapterToolFixture;

// Drives the action editor the way a user would, by pressing buttons, setting toggles, typing and
// choosing, then checks both the stored action and the texts on screen. A test first writes
// Chapter1.xml and starts the tool, which makes the first action current if there is one; a panel
// is opened before its own controls are used. Edits land in the current action, and the summary
// list shows its sections that are set. The tests at the end need no tool: they call Summary and
// MoveEntry directly with values and compare the exact text.
class ActionEditor : public ChapterToolFixture {
 protected:
  std::vector<std::string> Lines() const { return actions()._actionTextList.texts(); }
  std::vector<std::string> Summary() const { return actions()._actionPreviewTextList.texts(); }
  // Dereferences without a check, so it may be used only while an action is current; with none,
  // GetCurrentAction returns null.
  CDAction& Current() const { return *actions().GetCurrentAction(); }
};

TEST_F(ActionEditor, InAnEmptyTaskAddingAfterOrBeforeMakesActionOneCurrent) {
  // In an empty task there is nothing to be before or after, so both buttons must end the same
  // way. Writing the chapter and starting the tool again inside the loop gives the second button
  // an empty task too.
  for (const char* button : {"action.add-after", "action.add-before"}) {
    WriteChapter(1, "<Task1/>");
    StartTool();
    Press(button);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Action 1"}) << button;
    EXPECT_EQ(actions().currentActionIdx, 0) << button;
    EXPECT_EQ(actions()._actionTextList.selected(), 0) << button;
    ASSERT_EQ(tasks().GetCurrentTask()->actions.size(), 1u);
    // A new action: its own time -1, the camera's 0.5, nothing set.
    EXPECT_EQ(Current(), CDAction::CreateAction());
  }
}

TEST_F(ActionEditor, DeletingTheFirstOfThreeMakesTheFormerSecondCurrentAsActionOne) {
  // The times serve to tell the actions apart. The labels are numbered afresh after a deletion, so
  // only the time 2 shows that the former second action has moved up.
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/><Action2 Time=\"2\"/><Action3 Time=\"3\"/></Task1>");
  StartTool();
  Press("action.delete");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Action 1", "Action 2"}));
  EXPECT_EQ(actions().currentActionIdx, 0);
  EXPECT_EQ(actions()._actionTextList.selected(), 0);
  EXPECT_EQ(Current().tm, 2.0f);
}

TEST_F(ActionEditor, DeletingTheOnlyActionLeavesNoneCurrent) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  StartTool();
  Press("action.delete");
  EXPECT_TRUE(Lines().empty());
  // An index of -1 and a null current action go together as the state for no action.
  EXPECT_EQ(actions().currentActionIdx, -1);
  EXPECT_EQ(actions().GetCurrentAction(), nullptr);
  EXPECT_TRUE(tasks().GetCurrentTask()->actions.empty());
  // Nothing more to delete.
  Press("action.delete");
  EXPECT_EQ(actions().currentActionIdx, -1);
}

TEST_F(ActionEditor, InsertingBeforeTheCurrentActionTakesItsPlace) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/><Action2 Time=\"2\"/></Task1>");
  StartTool();
  // Moves the current action from index 0 to 1, so that inserting before it differs from inserting
  // at the front of the list.
  Press("action.next");
  Press("action.add-before");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Action 1", "Action 2", "Action 3"}));
  EXPECT_EQ(actions().currentActionIdx, 1);
  const auto& list = tasks().GetCurrentTask()->actions;
  EXPECT_EQ(list[0].tm, 1.0f);
  // The new action, known by its default time of -1, takes index 1 and becomes current, while the
  // one with time 2 moves on to index 2.
  EXPECT_EQ(list[1].tm, -1.0f);
  EXPECT_EQ(list[2].tm, 2.0f);
}

TEST_F(ActionEditor, SectionTogglesAndTheTimeFieldWriteTheCurrentAction) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  StartTool();
  Set("section.other", true);
  Type("action.time", "2.5");
  EXPECT_TRUE(Current().otherConfig.isSet);
  EXPECT_EQ(Current().tm, 2.5f);
  // A negative time isn't kept as typed: -3 is stored as -1, the value a new action starts with.
  Type("action.time", "-3");
  EXPECT_EQ(Current().tm, -1.0f);
  Type("action.time", "");
  EXPECT_EQ(Current().tm, -1.0f);
}

TEST_F(ActionEditor, MusicOptionThreeWritesItsPositionAsTheClipName) {
  // Four music entries but only one effect, so the two lists differ in length.
  WriteFile("../Editor/AudioConfig.json",
            R"({"data":[{"ID":1,"Music":"a","Effect":"x"},{"ID":2,"Music":"b"},{"ID":3,"Music":"c"},{"ID":4,"Music":"d"}]})");
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  StartTool();
  Set("section.audio", true);
  Press("open.audio");
  Set("audio.music-set", true);
  Choose("audio.music", "3");
  // The result is checked in the saved file and not in memory, so this also covers how the clip
  // and the flags are written out.
  Press("chapter.save");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(ReadFile("Chapter1.xml").c_str()));
  pugi::xml_node audio = doc.child("Chapter1").child("Task1").child("Action1").child("Audio");
  // What is saved is the number 3, not "c", the Music text of that entry in the config.
  EXPECT_STREQ(audio.attribute("MusicName").value(), "3");
  EXPECT_STREQ(audio.attribute("IsMusicSet").value(), "True");
}

TEST_F(ActionEditor, AConversationEntryNeedsBothTheTextAndTheName) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  StartTool();
  Set("section.conversation", true);
  Press("open.conversation");
  Type("conversation.text", "#Plot_9_9_9");
  Type("conversation.name", "");
  // With the name empty the button adds nothing, although the text is filled in.
  Press("conversation.add");
  EXPECT_TRUE(Current().convConfig.convList.empty());
  Type("conversation.name", "RoleName_John");
  // Must come before the add, because the choice also sets the portrait and the side, which are
  // the last two of the entry's five parts.
  Choose("conversation.character", "John");
  Press("conversation.add");
  // Choosing John turned the side to the right and the portraits to his.
  EXPECT_EQ(Current().convConfig.convList,
            std::vector<std::string>{"#Plot_9_9_9|RoleName_John|John|Butler_Common|right"});
  EXPECT_EQ(Summary(), std::vector<std::string>{"Conversation: #Plot_9_9_9|RoleName_John|John|Butler_Common|right"});
}

TEST_F(ActionEditor, TheCatSpeaksAsLunaAndCharactersWithoutPortraitsOfferNone) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  StartTool();
  Press("open.conversation");
  Type("conversation.text", "#Plot_9_9_8");
  Type("conversation.name", "RoleName_Cat");
  Choose("conversation.character", "Cat");
  Press("conversation.add");
  // The empty portrait still keeps its place between the bars, so the entry has five parts like
  // the others. This test never turns the conversation section on, and the entry is stored all the
  // same.
  EXPECT_EQ(Current().convConfig.convList, std::vector<std::string>{"#Plot_9_9_8|RoleName_Cat|Luna||right"});
  // Deleting twice: the entry, then nothing (an empty list stays empty).
  Press("conversation.delete");
  Press("conversation.delete");
  EXPECT_TRUE(Current().convConfig.convList.empty());
}

TEST_F(ActionEditor, AWalkEntryTakesWhereTheCharacterStandsAndFaces) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  StartTool();
  Set("section.role", true);
  Press("open.role");
  // A turn of 90 degrees about the y axis is the quaternion (0, sin 45°, 0, cos 45°), which gives
  // the two 0.70711 values in the expected entry.
  game::CDRoleAnimation::Instance()->PlaceRole({1.5f, 0.0f, -3.25f}, engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  Choose("role.animation", "Walk");
  Press("role.add");
  // Knock isn't a movement, so its entry is the bare name, without a place or a turn.
  Choose("role.animation", "Knock");
  Press("role.add");
  // The test chooses no character, so the entries go to Brena. The pointer is used again after the
  // deletion below, which removes an entry from her script but not Brena herself.
  const game::CDRoleAnim* brena = Current().roleConfig.Find(game::RoleType::Brena);
  ASSERT_NE(brena, nullptr);
  EXPECT_EQ(brena->anim, (std::vector<std::string>{"W(1.50, 0.00, -3.25)(0.00000, 0.70711, 0.00000, 0.70711)", "Knock"}));
  // The summary joins the entries of one character with nothing between them, so Knock follows the
  // closing bracket directly.
  EXPECT_EQ(Summary(), std::vector<std::string>{"Brena:W(1.50, 0.00, -3.25)(0.00000, 0.70711, 0.00000, 0.70711)Knock"});
  // Takes away the last entry, Knock, and leaves the walk.
  Press("role.delete");
  EXPECT_EQ(brena->anim, std::vector<std::string>{"W(1.50, 0.00, -3.25)(0.00000, 0.70711, 0.00000, 0.70711)"});
}

TEST_F(ActionEditor, AHeldLeftArrowTurnsTheCharacterADegreeAFrame) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  StartTool();
  Press("open.role");
  game::CDRoleAnimation::Instance()->PlaceRole({0.0f, 0.0f, 0.0f}, engine::Quaternion::identity());
  engine::Input::InjectKeyDown(engine::KeyCode::LeftArrow);
  // At one degree a frame, 90 frames make a quarter turn. The 30 frames after the key is released
  // must add nothing, or the recorded 0.70711 would be off.
  Step(90);
  engine::Input::InjectKeyUp(engine::KeyCode::LeftArrow);
  Step(30);
  Choose("role.animation", "Run");
  Press("role.add");
  EXPECT_EQ(Current().roleConfig.Find(game::RoleType::Brena)->anim,
            std::vector<std::string>{"R(0.00, 0.00, 0.00)(0.00000, 0.70711, 0.00000, 0.70711)"});
  // The right arrow turns back; closed, the panel turns nobody.
  engine::Input::InjectKeyDown(engine::KeyCode::RightArrow);
  // Turns back 45 of the 90 degrees. The next 45 frames run with the key still down but the camera
  // panel open, and would bring the angle to 0 if they counted.
  Step(45);
  Press("open.camera");
  Step(45);
  engine::Input::InjectKeyUp(engine::KeyCode::RightArrow);
  Press("open.role");
  Choose("role.animation", "Flash");
  Press("role.add");
  // The angle left is 45 degrees, so y is sin 22.5° = 0.38268 and w is cos 22.5° = 0.92388.
  EXPECT_EQ(Current().roleConfig.Find(game::RoleType::Brena)->anim.back(),
            "F(0.00, 0.00, 0.00)(0.00000, 0.38268, 0.00000, 0.92388)");
}

TEST_F(ActionEditor, TheCameraPanelRecordsAPlaceAndFollowsACharacter) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  StartTool();
  Set("section.camera", true);
  Press("open.camera");
  ASSERT_FALSE(controls.Press("camera.record").has_value());  // no castle camera: logged, nothing taken
  EXPECT_EQ(Current().camConfig.size, 0.0f);
  Type("camera.time", "1.5");
  EXPECT_EQ(Current().camConfig.tm, 1.5f);
  Choose("camera.target", "Arthur");
  Set("camera.follow", true);
  EXPECT_EQ(Current().camConfig.followRole, game::RoleType::Arthur);
  // Once the camera follows someone, the summary names only the character; the time of 1.5 set
  // above doesn't appear.
  EXPECT_EQ(Summary(), std::vector<std::string>{"Camera: Follow(Arthur)"});
}

struct SummaryCase {
  const char* section;
  // Fills in a fresh action, so a case states only the fields that differ from a new one.
  std::function<void(CDAction&)> set;
  std::vector<std::string> lines;
};

TEST(CDActionManagerSummary, EachSetSectionGivesItsLines) {
  // The expected lines are exact, spaces and missing spaces included. A section that isn't set
  // gives no line at all, while the other and audio sections, when set but empty, each give one
  // empty line.
  const std::vector<SummaryCase> cases = {
      {"nothing set", [](CDAction&) {}, {}},
      {"camera move",
       [](CDAction& a) {
         a.camConfig.isSet = true;
         // The place is printed with two decimals, so 17.254 becomes 17.25, while size and time
         // drop trailing zeros: 4.0 prints as 4.
         a.camConfig.pos = {-6.5f, 0.0f, 17.254f};
         a.camConfig.size = 4.0f;
         a.camConfig.tm = 1.5f;
       },
       {"Camera: Pos(-6.50, 0.00, 17.25) Size(4) Time(1.5)"}},
      {"roles, the empty script left out",
       [](CDAction& a) {
         a.roleConfig.isSet = true;
         // John has a role but no animations, so no line may appear for him.
         a.roleConfig.roles.push_back({game::RoleType::John, {}});
         a.roleConfig.roles.push_back({game::RoleType::Cat, {{}, {0, 0, 0, 0}, {"Meow", "Rub"}}});
       },
       {"Cat:MeowRub"}},
      {"conversation",
       [](CDAction& a) {
         a.convConfig.isSet = true;
         // Each entry gets a line of its own, unlike the animations of one character, which share
         // a line.
         a.convConfig.convList = {"#a|b|Brena|Brena_Glad|Left", "#c|d|John|Butler_Common|right"};
       },
       {"Conversation: #a|b|Brena|Brena_Glad|Left", "Conversation: #c|d|John|Butler_Common|right"}},
      {"build",
       [](CDAction& a) {
         a.buildConfig.isSet = true;
         a.buildConfig.roomID = 1;
         a.buildConfig.itemID = 2;
         a.buildConfig.stageID = 3;
         a.buildConfig.delayTime = 0.5f;
       },
       {"Build: Room(1) Item(2)Stage(3)DelayTime(0.5)"}},
      {"other",
       [](CDAction& a) {
         a.otherConfig.isSet = true;
         a.otherConfig.isChapterEnd = true;
         a.otherConfig.isBlackScreen = true;
         a.otherConfig.unlockRoomID = 4;
       },
       {"IsChapterEnd = True;IsBlackScreen = True;UnlockRoomID = 4;"}},
      {"other with nothing in it", [](CDAction& a) { a.otherConfig.isSet = true; }, {""}},
      {"audio, both parts",
       [](CDAction& a) {
         a.audioConfig.isSet = true;
         a.audioConfig.isMusicSet = true;
         a.audioConfig.isMusicLoop = true;
         a.audioConfig.musicName = game::MusicClip::sound_horn;
         // Only the upper limit is set, so the range reads 0~2; the effect sets neither limit and
         // reads 0~0. The effect part follows the music part in the same string with no break
         // between them.
         a.audioConfig.musicMaxTime = 2.0f;
         a.audioConfig.isEffectSet = true;
         a.audioConfig.isEffectStop = true;
         // A clip given as a bare number is printed as that number, whereas the music clip above
         // is printed by its name.
         a.audioConfig.effectName = static_cast<game::EffectClip>(7);
       },
       {"IsMusicSet = True;IsMusicLoop = True;IsMusicStop = False;\nMusicName = sound_horn;MusicLimitTime = 0~2"
        "IsEffectSet = True;IsEffectLoop = False;IsEffectStop = True;\nEffectName = 7;EffectLimitTime = 0~0"}},
      {"audio, neither part", [](CDAction& a) { a.audioConfig.isSet = true; }, {""}},
  };
  for (const SummaryCase& c : cases) {
    // A new action for each case keeps the sections set by one case out of the next.
    CDAction action = CDAction::CreateAction();
    c.set(action);
    EXPECT_EQ(CDActionManager::Summary(action), c.lines) << c.section;
  }
}

}  // namespace

namespace {

// The kind is the letter the entry starts with: W, R and F are what the panel records for Walk,
// Run and Flash.
struct MoveCase {
  char kind;
  engine::Vector3 pos;
  engine::Quaternion rotation;
  const char* entry;
};

TEST(CDRoleAnimationEntries, AMoveEntryHasTwoDecimalsForThePlaceAndFiveForTheTurn) {
  // The second row covers values that are or round to zero from below: -0.0 and -0.004 must print
  // as 0.00 without a minus sign. In the third, 17.255f prints as 17.25 because the nearest float
  // lies just under 17.255.
  const MoveCase cases[] = {
      {'W', {1.5f, 0.0f, -3.25f}, {0.0f, 0.70710677f, 0.0f, 0.70710677f}, "W(1.50, 0.00, -3.25)(0.00000, 0.70711, 0.00000, 0.70711)"},
      {'R', {-0.0f, -0.0001f, -0.004f}, {-0.0f, -0.38268343f, -0.0f, 0.9238795f}, "R(0.00, 0.00, 0.00)(0.00000, -0.38268, 0.00000, 0.92388)"},
      {'F', {-6.534f, 0.0f, 17.255f}, {0.0f, 0.0f, 0.0f, 1.0f}, "F(-6.53, 0.00, 17.25)(0.00000, 0.00000, 0.00000, 1.00000)"},
  };
  for (const MoveCase& c : cases) {
    EXPECT_EQ(game::CDRoleAnimation::MoveEntry(c.kind, c.pos, c.rotation), c.entry);
  }
}

}  // namespace
