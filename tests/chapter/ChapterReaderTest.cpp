// Reading chapter XML into tasks and actions, and the faults that stop a reading.
#include "chapter/ChapterReader.h"

#include <gtest/gtest.h>

#include <string>

#include "chapter/ChapterError.h"
#include "support/LogCapture.h"

namespace {

using game::CDAction;
using game::ChapterError;
using game::ChapterReader;
using game::RoleType;
using game::Task;
using Dialect = ChapterReader::Dialect;

// Runs small XML strings through ParseDocument and ReadTaskList, then checks the resulting tasks
// and actions or the text of the ChapterError. Most tests go through ReadAction, which wraps one
// action element in a task and calls Read; the malformed documents call Read directly, so a fault
// from either step is caught. The document lives only as long as the call, so the element handles
// in the returned tasks must not be followed afterwards. The test that compares those handles
// therefore keeps a document of its own.
std::vector<Task> Read(const std::string& xml, Dialect dialect = Dialect::Chapter) {
  pugi::xml_document document;
  const pugi::xml_node root = ChapterReader::ParseDocument(document, xml, "Chapter9");
  return ChapterReader::ReadTaskList(root, dialect);
}

// The one action of a one-task chapter.
CDAction ReadAction(const std::string& actionXml, Dialect dialect = Dialect::Chapter) {
  const std::vector<Task> tasks = Read("<Chapter9><T>" + actionXml + "</T></Chapter9>", dialect);
  // These checks do not stop the function, so at() below is what guards an empty list: it throws
  // instead of reading past the end.
  EXPECT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks.at(0).actions.size(), 1u);
  return tasks.at(0).actions.at(0);
}

// One Data string with the values expected from it; the dialect is part of the case because it
// changes what is read.
struct BuildCase {
  const char* data;
  Dialect dialect;
  int32_t room, item, stage;
  float delay;
};

TEST(ChapterReader, BuildDataGivesRoomItemStageAndDelay) {
  // Missing pieces stay 0, as in "3;7", which gives stage 0 and delay 0. Spaces around a piece are
  // ignored and exponents are accepted, so " 2.5e-1 " gives 0.25. The last row has the same four
  // pieces as a chapter could, but a special plot takes the stage 3 and leaves the delay at 0.
  const BuildCase cases[] = {
      {"3;7", Dialect::Chapter, 3, 7, 0, 0.0f},
      {"3;7;2;1.5", Dialect::Chapter, 3, 7, 2, 1.5f},
      {"2;5;3", Dialect::Chapter, 2, 5, 3, 0.0f},
      {" 2 ; 5 ;0; 2.5e-1 ", Dialect::Chapter, 2, 5, 0, 0.25f},
      {"2;5;3;1.5", Dialect::SpecialPlot, 2, 5, 3, 0.0f},
  };
  for (const BuildCase& c : cases) {
    // Time has to be present, since an action without it is a fault.
    const CDAction action = ReadAction(std::string("<A Time=\"-1\"><Build Data=\"") + c.data + "\"/></A>", c.dialect);
    EXPECT_TRUE(action.buildConfig.isSet) << c.data;
    EXPECT_EQ(action.buildConfig.roomID, c.room) << c.data;
    EXPECT_EQ(action.buildConfig.itemID, c.item) << c.data;
    EXPECT_EQ(action.buildConfig.stageID, c.stage) << c.data;
    EXPECT_FLOAT_EQ(action.buildConfig.delayTime, c.delay) << c.data;
    // The Data string has no piece for the type; it is Select in each row.
    EXPECT_EQ(action.buildConfig.buildType, game::BuildType::Select);
  }
}

TEST(ChapterReader, AnActionWithOnlyATimeHasNoSectionAndCameraTimeZero) {
  const CDAction action = ReadAction("<A Time=\"-1\"/>");
  EXPECT_FLOAT_EQ(action.tm, -1.0f);
  // An action read from XML and one made by CreateAction differ here: without a Camera element the
  // reader leaves the camera time at 0, while CreateAction starts it at 0.5. Code that mixes both
  // sources can't rely on one default.
  EXPECT_FLOAT_EQ(action.camConfig.tm, 0.0f);
  EXPECT_FLOAT_EQ(CDAction::CreateAction().camConfig.tm, 0.5f);
  EXPECT_FLOAT_EQ(CDAction::CreateAction().tm, -1.0f);
  for (bool set : {action.camConfig.isSet, action.roleConfig.isSet, action.convConfig.isSet,
                   action.buildConfig.isSet, action.otherConfig.isSet, action.audioConfig.isSet}) {
    EXPECT_FALSE(set);
  }
}

TEST(ChapterReader, TheModelPointsAtTheElementsItWasReadFrom) {
  // Declared in the test so that it outlives the tasks, whose handles point into it.
  pugi::xml_document document;
  const pugi::xml_node root =
      ChapterReader::ParseDocument(document, "<Chapter9><T><A Time=\"1\"><Build Data=\"1;2\"/></A></T></Chapter9>", "Chapter9");
  const std::vector<Task> tasks = ChapterReader::ReadTaskList(root, Dialect::Chapter);
  // Comparing pugi nodes tests for the same element, not for equal content, so a copy of the
  // element would fail.
  EXPECT_EQ(tasks.at(0).taskElem, root.child("T"));
  EXPECT_EQ(tasks[0].actions.at(0).actionElem, root.child("T").child("A"));
  EXPECT_EQ(tasks[0].actions[0].buildConfig.buildElem, root.child("T").child("A").child("Build"));
  // A section that was not in the XML keeps an empty handle, which converts to false.
  EXPECT_FALSE(tasks[0].actions[0].camConfig.camElem);
}

TEST(ChapterReader, OtherWithOnlyARoomSetsTheRoomAndNoFlag) {
  // The element's presence alone sets isSet; its attributes then fill single fields, and those not
  // given stay false or 0.
  const CDAction room = ReadAction("<A Time=\"0\"><Other UnlockRoomID=\"4\"/></A>");
  EXPECT_TRUE(room.otherConfig.isSet);
  EXPECT_EQ(room.otherConfig.unlockRoomID, 4);
  EXPECT_FALSE(room.otherConfig.isChapterEnd || room.otherConfig.isCatRename ||
               room.otherConfig.isCastleRename || room.otherConfig.isBlackScreen);
  // An empty flag value reads as false and is no fault, unlike "maybe" in the table of malformed
  // documents.
  const CDAction bare = ReadAction("<A Time=\"0\"><Other IsChapterEnd=\"\"/></A>");
  EXPECT_TRUE(bare.otherConfig.isSet);
  EXPECT_FALSE(bare.otherConfig.isChapterEnd);
  EXPECT_EQ(bare.otherConfig.unlockRoomID, 0);
  // Flags ignore letter case and surrounding spaces, so "TRUE" is true and " false " is false.
  const CDAction flags = ReadAction("<A Time=\"0\"><Other IsCatRename=\"TRUE\" IsBlackScreen=\" false \"/></A>");
  EXPECT_TRUE(flags.otherConfig.isCatRename);
  EXPECT_FALSE(flags.otherConfig.isBlackScreen);
  // Special plots open no room.
  EXPECT_EQ(ReadAction("<A Time=\"0\"><Other UnlockRoomID=\"4\"/></A>", Dialect::SpecialPlot)
                .otherConfig.unlockRoomID,
            0);
}

TEST(ChapterReader, CameraRoleAndConversationAreReadFromTheirFirstElements) {
  // The second Camera has other values in each attribute, so a reader that took the last one, or
  // merged the two, would fail the checks on position, size, time and target.
  const CDAction action = ReadAction(
      "<A Time=\"2.5\"><Camera Pos=\"(1.5, -2, 3.25)\" Size=\"6\" Time=\"0.75\" IsFollow=\"true\" "
      "FollowTarget=\"Cat\"/><Camera Pos=\"(9,9,9)\" Size=\"1\" Time=\"1\" IsFollow=\"False\" FollowTarget=\"John\"/>"
      "<Role><John Anim=\"Talk;;W(1.00, 0.00, -3.25)(0.00000, 0.70711, 0.00000, 0.70711)\"/><Cat/></Role>"
      "<Conversation Content=\"#a|n|John|Butler_Common|Left;\"/></A>");
  EXPECT_FLOAT_EQ(action.tm, 2.5f);
  EXPECT_TRUE(action.camConfig.isSet);
  EXPECT_EQ(action.camConfig.pos, engine::Vector3(1.5f, -2.0f, 3.25f));
  EXPECT_FLOAT_EQ(action.camConfig.size, 6.0f);
  EXPECT_FLOAT_EQ(action.camConfig.tm, 0.75f);
  EXPECT_TRUE(action.camConfig.isFollow);
  EXPECT_EQ(action.camConfig.followRole, RoleType::Cat);
  ASSERT_EQ(action.roleConfig.roles.size(), 2u);
  EXPECT_EQ(action.roleConfig.roles[0].first, RoleType::John);
  // Anim is split at semicolons only, and empty pieces are kept: "Talk;;W(...)" gives three
  // entries with an empty one in the middle. Commas and brackets inside a piece are left alone.
  EXPECT_EQ(action.roleConfig.roles[0].second.anim,
            (std::vector<std::string>{"Talk", "", "W(1.00, 0.00, -3.25)(0.00000, 0.70711, 0.00000, 0.70711)"}));
  // A character without Anim gets one empty entry, not an empty list, the same as splitting an
  // empty string.
  EXPECT_EQ(action.roleConfig.Find(RoleType::Cat)->anim, (std::vector<std::string>{""}));
  // The semicolon at the end adds an empty last line. The bars inside a line are not split at this
  // stage.
  EXPECT_EQ(action.convConfig.convList, (std::vector<std::string>{"#a|n|John|Butler_Common|Left", ""}));
}

TEST(ChapterReader, EmptySectionsAreSetWithTheirDefaults) {
  // A bare element counts as set. Conversation then holds one empty line, while Role holds no
  // characters at all, so code that walks the two lists sees one step and none.
  const CDAction action = ReadAction("<A Time=\"1\"><Audio/><Conversation/><Role/></A>");
  EXPECT_TRUE(action.audioConfig.isSet);
  EXPECT_FALSE(action.audioConfig.isMusicSet);
  EXPECT_FALSE(action.audioConfig.isEffectSet);
  EXPECT_TRUE(action.convConfig.isSet);
  EXPECT_EQ(action.convConfig.convList, (std::vector<std::string>{""}));
  EXPECT_TRUE(action.roleConfig.isSet);
  EXPECT_TRUE(action.roleConfig.roles.empty());
}

TEST(ChapterReader, AudioPartsReadClipsByNameOrNumber) {
  // Music and effect each have their own IsSet flag and their own name, loop, stop and time
  // attributes. Here the music clip is given by name and the effect clip by number.
  const CDAction action = ReadAction(
      "<A Time=\"1\"><Audio IsMusicSet=\"True\" MusicName=\"sound_horn\" IsMusicLoop=\"True\" "
      "IsMusicStop=\"False\" MusicMinTime=\"1\" MusicMaxTime=\"2.5\" IsEffectSet=\"true\" EffectName=\"7\" "
      "IsEffectLoop=\"false\" IsEffectStop=\"true\" EffectMinTime=\"0\" EffectMaxTime=\"0.5\"/></A>");
  EXPECT_TRUE(action.audioConfig.isMusicSet);
  EXPECT_EQ(action.audioConfig.musicName, game::MusicClip::sound_horn);
  EXPECT_TRUE(action.audioConfig.isMusicLoop);
  EXPECT_FLOAT_EQ(action.audioConfig.musicMaxTime, 2.5f);
  EXPECT_TRUE(action.audioConfig.isEffectSet);
  // Compared as a number because the XML gave 7 and no clip name.
  EXPECT_EQ(static_cast<int32_t>(action.audioConfig.effectName), 7);
  EXPECT_TRUE(action.audioConfig.isEffectStop);
}

TEST(ChapterReader, SubTasksAnywhereBelowATaskReplaceItsActions) {
  // The two SubTask elements sit at different depths, one directly in the task and one inside
  // Wrapper, and both become steps in document order. Direct is dropped because the task has
  // steps. Task and action elements may have free names, such as Anything, X and Z; SubTask is the
  // name that matters.
  const std::vector<Task> tasks = Read(
      "<Chapter9><Anything><Direct Time=\"1\"/><SubTask><X Time=\"1\"/><Y Time=\"2\"/></SubTask>"
      "<Wrapper><SubTask/></Wrapper></Anything><Plain><Z Time=\"3\"/></Plain><Empty/></Chapter9>");
  ASSERT_EQ(tasks.size(), 3u);
  ASSERT_TRUE(tasks[0].subTaskList.has_value());
  ASSERT_EQ(tasks[0].subTaskList->size(), 2u);
  EXPECT_TRUE(tasks[0].actions.empty());
  EXPECT_EQ((*tasks[0].subTaskList)[0].actions.size(), 2u);
  // An empty SubTask still counts as a step, with no actions.
  EXPECT_TRUE((*tasks[0].subTaskList)[1].actions.empty());
  // A task without SubTask has no list at all, which is different from an empty list.
  EXPECT_FALSE(tasks[1].subTaskList.has_value());
  EXPECT_FLOAT_EQ(tasks[1].actions.at(0).tm, 3.0f);
  EXPECT_TRUE(tasks[2].actions.empty());
}

TEST(ChapterReader, AnUnreadablePositionIsLoggedAndZero) {
  // Has to exist before the reading, since the message is logged during it.
  testing_support::LogCapture log;
  const CDAction action = ReadAction(
      "<A Time=\"1\"><Camera Pos=\"(a, 2, 3)\" Size=\"6\" Time=\"1\" IsFollow=\"False\" FollowTarget=\"Brena\"/></A>");
  EXPECT_TRUE(action.camConfig.isSet);
  // Bad numbers in a position give the zero vector and a log line, and reading goes on. A missing
  // Pos attribute, in contrast, throws. The logged text has lost its outer brackets.
  EXPECT_EQ(action.camConfig.pos, engine::Vector3::zero());
  EXPECT_TRUE(log.Contains("Failed to parse Vector3 from string: a, 2, 3"));
}

// One document that must fail. The name also becomes part of the test's name, so it has to stay
// unique.
struct Malformed {
  const char* name;
  const char* document;
  const char* fault;  // the error names the element and the reason
};

// Faults are given as parts of the message, some with the path to the element. The path adds a
// position only where siblings share a name: the second of two T elements is "T[2]", a lone one is
// "T". Character names are case-sensitive, so "john" fails, although flags are not. Setting
// IsMusicSet to True makes the other music attributes required, while a bare Audio is accepted.
// Text, comments and CDATA are refused where an element is expected, and a document type
// declaration is refused before its entities matter.
const Malformed kMalformed[] = {
    {"no time", "<Chapter9><T><A/></T></Chapter9>", "Chapter9/T/A: attribute \"Time\" is missing"},
    {"time not a number", "<Chapter9><T><A Time=\"soon\"/></T></Chapter9>", "Time \"soon\" is not a number"},
    {"camera without size",
     "<Chapter9><T><A Time=\"1\"><Camera Pos=\"(0,0,0)\" Time=\"1\" IsFollow=\"False\" FollowTarget=\"Brena\"/></A></T></Chapter9>",
     "Chapter9/T/A/Camera: attribute \"Size\" is missing"},
    {"camera without position",
     "<Chapter9><T><A Time=\"1\"><Camera Size=\"1\" Time=\"1\" IsFollow=\"False\" FollowTarget=\"Brena\"/></A></T></Chapter9>",
     "attribute \"Pos\" is missing"},
    {"follow flag", "<Chapter9><T><A Time=\"1\"><Camera Pos=\"(0,0,0)\" Size=\"1\" Time=\"1\" IsFollow=\"yes\" FollowTarget=\"Brena\"/></A></T></Chapter9>",
     "IsFollow \"yes\" is not True or False"},
    {"follow target", "<Chapter9><T><A Time=\"1\"><Camera Pos=\"(0,0,0)\" Size=\"1\" Time=\"1\" IsFollow=\"True\" FollowTarget=\"Merlin\"/></A></T></Chapter9>",
     "FollowTarget \"Merlin\" is not a character"},
    {"role name", "<Chapter9><T><A Time=\"1\"><Role><john Anim=\"Talk\"/></Role></A></T></Chapter9>",
     "Chapter9/T/A/Role/john: the element name \"john\" is not a character"},
    {"role twice", "<Chapter9><T><A Time=\"1\"><Role><John Anim=\"Talk\"/><John Anim=\"Walk\"/></Role></A></T></Chapter9>",
     "a second script for \"John\""},
    {"role text", "<Chapter9><T><A Time=\"1\"><Role>John</Role></A></T></Chapter9>",
     "Chapter9/T/A/Role: text where a character element is expected"},
    {"build one piece", "<Chapter9><T><A Time=\"1\"><Build Data=\"3\"/></A></T></Chapter9>", "Data \"3\" needs a room and an item"},
    {"build without data", "<Chapter9><T><A Time=\"1\"><Build/></A></T></Chapter9>", "needs a room and an item"},
    {"build item", "<Chapter9><T><A Time=\"1\"><Build Data=\"3;x\"/></A></T></Chapter9>", "the item in Data \"x\" is not an integer"},
    {"build stage", "<Chapter9><T><A Time=\"1\"><Build Data=\"3;7;1.5\"/></A></T></Chapter9>", "the stage in Data \"1.5\" is not an integer"},
    {"build delay", "<Chapter9><T><A Time=\"1\"><Build Data=\"3;7;1;later\"/></A></T></Chapter9>", "the delay in Data \"later\" is not a number"},
    {"other flag", "<Chapter9><T><A Time=\"1\"><Other IsChapterEnd=\"maybe\"/></A></T></Chapter9>", "IsChapterEnd \"maybe\" is not True or False"},
    {"other room", "<Chapter9><T><A Time=\"1\"><Other UnlockRoomID=\"two\"/></A></T></Chapter9>", "UnlockRoomID \"two\" is not an integer"},
    {"music without name", "<Chapter9><T><A Time=\"1\"><Audio IsMusicSet=\"True\" IsMusicLoop=\"True\" IsMusicStop=\"False\" MusicMinTime=\"0\" MusicMaxTime=\"0\"/></A></T></Chapter9>",
     "Chapter9/T/A/Audio: attribute \"MusicName\" is missing"},
    {"music clip", "<Chapter9><T><A Time=\"1\"><Audio IsMusicSet=\"True\" MusicName=\"sound_bell\" IsMusicLoop=\"True\" IsMusicStop=\"False\" MusicMinTime=\"0\" MusicMaxTime=\"0\"/></A></T></Chapter9>",
     "MusicName \"sound_bell\" is not a clip name"},
    {"effect time", "<Chapter9><T><A Time=\"1\"><Audio IsEffectSet=\"True\" EffectName=\"sound_cat\" IsEffectLoop=\"True\" IsEffectStop=\"False\" EffectMinTime=\"x\" EffectMaxTime=\"0\"/></A></T></Chapter9>",
     "EffectMinTime \"x\" is not a number"},
    {"text in a task", "<Chapter9><T>hello<A Time=\"1\"/></T></Chapter9>", "Chapter9/T: text where an action element is expected"},
    {"comment among tasks", "<Chapter9><!-- note --><T/></Chapter9>", "Chapter9: a comment where a task element is expected"},
    {"cdata in a sub-task", "<Chapter9><T><SubTask><![CDATA[x]]></SubTask></T></Chapter9>", "Chapter9/T/SubTask: a CDATA section"},
    {"same names told apart", "<Chapter9><T><A Time=\"1\"/></T><T><A/></T></Chapter9>", "Chapter9/T[2]/A: attribute \"Time\" is missing"},
    {"no root", "<Chapter8><T/></Chapter8>", "the root element \"Chapter9\" is missing"},
    {"not XML", "<Chapter9><T></Chapter9>", "not well-formed XML"},
    {"empty", "", "not well-formed XML"},
    {"outside entity",
     "<?xml version=\"1.0\"?><!DOCTYPE Chapter9 [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Chapter9><T><A Time=\"1\"><Conversation Content=\"&x;\"/></A></T></Chapter9>",
     "a document type declaration is not allowed"},
};

// Turns each row of the table into a test of its own, so one failing document does not hide the
// others.
class MalformedChapter : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedChapter, FailsWithItsReason) {
  const Malformed& c = GetParam();
  try {
    // The result is dropped; getting past this call means nothing was thrown, which the next line
    // reports. An exception of another type is not caught here and fails the test too.
    Read(c.document);
    ADD_FAILURE() << c.name << " was read";
  } catch (const ChapterError& e) {
    // Looks for a part of the message, so text around the expected fault may change without
    // breaking the test.
    EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
  }
}

// The function at the end builds the test names from the rows.
INSTANTIATE_TEST_SUITE_P(Documents, MalformedChapter, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // Test names may hold only letters, digits and underscores, so "cdata
                             // in a sub-task" becomes "cdata_in_a_sub_task". Two names that differ
                             // only in punctuation would clash. The cast is needed because isalnum
                             // is undefined for negative char values.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
