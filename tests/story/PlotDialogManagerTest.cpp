// The story conversation on virtual time with fixed font metrics: entries parsed onto the two
// panels, the portraits' slide, dim and cross-fade, the letter-by-letter reveal by language,
// tap to reveal and tap to end, the hand-made line breaks on Persian text, and the panels and
// cinema bars taken down after the last line.
#include "story/PlotDialogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "PlotScene.h"
#include "core/text/LanguageConfig.h"
#include "core/text/UIPersianUtils.h"
#include "core/ui/UiShapes.h"
#include "engine/input/Input.h"
#include "engine/system/Resources.h"
#include "engine/render/Screen.h"
#include "story/DialogUIManager.h"
#include "support/ScopedTempDir.h"
#include "encoding/Utf8.h"

namespace {

using engine::SystemLanguage;
using game::DialogUIManager;
using game::PlotDialogManager;
using namespace testing_support;

class PlotDialogTest : public PlotScene {
 protected:
  PlotDialogTest() {
    engine::Screen::SetResolution(1080, 1920);
    canvas = &game::UiShapes::RootCanvas("UI", 0);
    panel = &DialogUIManager::Build(*canvas);
    StartPlot();
    dialogs = PlotDialogManager::Instance();
    game::LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  }
  // The current language is static, so it is put back for the tests that follow.
  ~PlotDialogTest() override { game::LanguageConfig::SetCurrentLanguage(SystemLanguage::Unknown); }

  // LanguageTable is a list of language and text pairs: the key is set or overwritten in the
  // matching entry, and a language not yet listed gets an entry of its own.
  static void SetText(SystemLanguage language, const std::string& key, const std::string& value) {
    for (auto& [lang, texts] : game::LanguageConfig::LanguageTable) {
      if (lang == language) {
        texts[key] = value;
        return;
      }
    }
    game::LanguageConfig::LanguageTable.push_back({language, {{key, value}}});
  }

  // Each inner list is one conversation step and each string in it one line of that step. The task
  // is kept in a member because the plot is given its address, which has to stay valid after this
  // call returns.
  void Play(std::vector<std::vector<std::string>> steps) {
    std::vector<game::CDAction> actions;
    for (auto& lines : steps) actions.push_back(ConversationAction(std::move(lines)));
    task = TaskOf(std::move(actions));
    plot->StartNewPlot(&task);
  }
  // Steps until the current line can be tapped.
  bool UntilLineShown() { return StepUntil([this] { return panel->isDialogStart; }, 200); }
  // Press and release fall in separate frames, and the release is what advances a line. A line
  // needs at most two taps: one to complete a running reveal, one to end it. The default point
  // lies clear of the button that one test places in the middle.
  static void Tap(engine::Vector2 at = {540, 1400}) {
    engine::Input::InjectPointer(at, engine::PointerState::Down);
    Step();
    engine::Input::InjectPointer(at, engine::PointerState::Up);
    Step();
  }
  // rawText is the string in reading order, before shaping for display; text() gives the drawn
  // form. Side 0 is the left panel.
  std::string Shown(int side) const { return (side == 0 ? panel->leftContent : panel->rightContent)->rawText(); }

  engine::RectTransform* canvas = nullptr;
  DialogUIManager* panel = nullptr;
  PlotDialogManager* dialogs = nullptr;
  game::Task task;
};

TEST_F(PlotDialogTest, AnEntryShowsItsLineNameAndPortraitOnTheSideItNames) {
  SetText(SystemLanguage::English, "1001", "Welcome home");
  SetText(SystemLanguage::English, "nameKey", "John the butler");
  ScopedTempDir pictures;
  std::filesystem::create_directories(pictures.path() / "Sprites/Textures/Role");
  std::filesystem::copy_file(engine::Resources::Root() / "Sprites/Castle/castle_door.png",
                             pictures.path() / "Sprites/Textures/Role/img.png");
  const std::filesystem::path shipped = engine::Resources::Root();
  // An entry reads text key, name key, role, picture, side; the text key loses its first
  // character, so x1001 looks up 1001. The picture is found under the resource root, which
  // therefore points at the temporary folder until the line is shown.
  engine::Resources::SetRoot(pictures.path());
  Play({{"x1001|nameKey|John|img|Left"}});
  ASSERT_TRUE(UntilLineShown());
  engine::Resources::SetRoot(shipped);
  EXPECT_TRUE(panel->leftDialog->activeSelf());
  EXPECT_FALSE(panel->rightDialog->activeSelf());
  EXPECT_EQ(panel->currDialog.content, "1001");
  EXPECT_EQ(panel->leftRoleName->rawText(), "John the butler");
  EXPECT_EQ(dialogs->currDialogData->roleType, static_cast<int32_t>(game::RoleType::John));
  const auto& sprite = panel->leftRoleImage->sprite();
  ASSERT_TRUE(sprite.has_value() && sprite->file.has_value());
  EXPECT_EQ(*sprite->file, pictures.path() / "Sprites/Textures/Role/img.png");
  const auto native = panel->leftRoleImage->nativeSize();
  ASSERT_TRUE(native.has_value());
  EXPECT_EQ(panel->leftRoleImage->rectTransform()->sizeDelta(), *native) << "the portrait takes its picture's size";
  ASSERT_TRUE(StepUntil([this] { return panel->showStringFinish; }, 100));
  EXPECT_EQ(Shown(0), "Welcome home");
}

TEST_F(PlotDialogTest, ASideFieldOtherThanLeftInThatSpellingGoesRight) {
  // The comparison is case-sensitive: "left" is not "Left", and what does not match goes to the
  // right panel, showType 1.
  Play({{"#Key|Name|Brena|Pic|left"}});
  ASSERT_TRUE(UntilLineShown());
  EXPECT_TRUE(panel->rightDialog->activeSelf());
  EXPECT_FALSE(panel->leftDialog->activeSelf());
  EXPECT_EQ(panel->showType, 1);
  EXPECT_EQ(dialogs->currDialogData->roleType, 0);
}

TEST_F(PlotDialogTest, AnEntryWithFewerThanFiveFieldsIsSkippedWithALoggedError) {
  SetText(SystemLanguage::English, "Key2", "The second");
  // The first entry has three fields and is dropped; the conversation goes on with the next
  // instead of stopping.
  Play({{"#Key1|Name|John", "#Key2|Name|Luna|Cat|Left"}});
  ASSERT_TRUE(UntilLineShown());
  EXPECT_EQ(panel->currDialog.content, "Key2");
  EXPECT_EQ(dialogs->currDialogData->roleType, static_cast<int32_t>(game::RoleType::Cat));
  EXPECT_TRUE(log.Contains("fewer than five fields"));
}

TEST_F(PlotDialogTest, TheSameSpeakerOnTheSameSideDoesNotSlideInAgain) {
  Play({{"#A|Name|John|Butler|Left", "#B|Name|John|Butler|Left"}});
  ASSERT_TRUE(UntilLineShown());
  engine::Transform& portrait = panel->leftRoleImage->transform();
  const float restX = portrait.localPosition().x;
  EXPECT_NEAR(restX, panel->leftEndPosition->localPosition().x, 0.5f) << "the first line slid in";
  Tap();
  Tap();
  ASSERT_TRUE(panel->leftDialog->activeSelf()) << "kept up for the next line";
  // Watched on every frame, since a portrait that slid out and back would be at rest again by the
  // time the line can be tapped.
  bool moved = false;
  ASSERT_TRUE(StepUntil([&] {
    moved = moved || std::fabs(portrait.localPosition().x - restX) > 0.5f;
    return panel->isDialogStart;
  }, 200));
  EXPECT_EQ(panel->currDialog.content, "B");
  EXPECT_FALSE(moved);
  EXPECT_EQ(&panel->leftRoleImage->transform(), &portrait) << "the same portrait stays";
  EXPECT_NEAR(portrait.localScale().x, 1.0f, 1e-3f);
}

TEST_F(PlotDialogTest, ANewSpeakerCrossFadesAndTheOtherSideIsDimmed) {
  Play({{"#A|Name|John|Butler|Left", "#B|Name|Brena|Glad|right", "#C|Name|Arthur|Knight|Left"}});
  ASSERT_TRUE(UntilLineShown());
  // Kept only to compare addresses: a change of speaker on a side makes a new portrait, where the
  // same speaker keeps the old one.
  const engine::Image* firstPortrait = panel->leftRoleImage.get();
  Tap();
  Tap();
  ASSERT_TRUE(UntilLineShown());
  // While the right side speaks, the left portrait is shrunk and darkened and its background
  // hidden; the third line has to undo all three.
  StepSeconds(DialogUIManager::kDimSeconds + 0.05f);
  EXPECT_TRUE(panel->leftDialog->activeSelf()) << "the left panel stays up, dimmed";
  EXPECT_NEAR(panel->leftRoleImage->transform().localScale().x, DialogUIManager::kDimScale, 1e-3f);
  EXPECT_NEAR(panel->leftRoleImage->color().r, DialogUIManager::kDimColor.r, 1e-3f);
  EXPECT_FALSE(panel->leftBg->gameObject().activeSelf());
  Tap();
  Tap();
  ASSERT_TRUE(UntilLineShown());
  StepSeconds(DialogUIManager::kFadeInSeconds);
  EXPECT_NE(panel->leftRoleImage.get(), firstPortrait) << "a new portrait faded in";
  EXPECT_EQ(panel->leftImageName, "Knight");
  EXPECT_NEAR(panel->leftRoleImage->color().a, 1.0f, 1e-3f);
  EXPECT_NEAR(panel->leftRoleImage->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_TRUE(panel->leftBg->gameObject().activeSelf());
}

TEST_F(PlotDialogTest, ATapDuringTheRevealShowsTheWholeLineAndTheNextEndsIt) {
  // At 200 characters a second the 150 take 0.75 s, so after a few frames the tap still lands in
  // the reveal. Having no spaces, the text gets no line breaks and can be compared as it is.
  const std::string line(150, 'a');
  SetText(SystemLanguage::English, "Long", line);
  Play({{"#Long|Name|John|Butler|Left"}});
  ASSERT_TRUE(UntilLineShown());
  Step(3);
  EXPECT_LT(Shown(0).size(), line.size());
  Tap();
  EXPECT_TRUE(panel->showStringFinish);
  EXPECT_EQ(Shown(0), line);
  EXPECT_FALSE(plot->isStepFinished);
  Tap();
  EXPECT_FALSE(panel->isDialogStart);
  EXPECT_TRUE(StepUntil([this] { return plot->isPlotFinish; }, 5)) << "the last line's end ends the step";
}

TEST_F(PlotDialogTest, ALineShownWholeByATapIsBrokenToTheWidthAsTheRevealWould) {
  std::string line;
  for (int i = 0; i < 40; ++i) line += (i > 0 ? " " : "") + std::string("aaaa");
  SetText(SystemLanguage::English, "Long", line);
  Play({{"#Long|Name|John|Butler|Left"}});
  ASSERT_TRUE(UntilLineShown());
  Tap();
  ASSERT_TRUE(panel->showStringFinish);
  std::string joined = panel->currContent;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  EXPECT_EQ(joined, line) << "only spaces became breaks";
  std::size_t from = 0;
  int lines = 0;
  while (from <= panel->currContent.size()) {
    // find gives npos on the last line, and min turns that into the end of the text.
    const std::size_t end = std::min(panel->currContent.find('\n', from), panel->currContent.size());
    const std::string one = panel->currContent.substr(from, end - from);
    EXPECT_LT(panel->GetContentLength(one), 910.0f) << one;
    // A ninth word would make 44 characters, 968 wide. The check holds for the last line too,
    // because 40 words fill five lines of eight exactly.
    EXPECT_GE(panel->GetContentLength(one + " aaaa"), 910.0f) << "a line takes every word that fits";
    ++lines;
    from = end + 1;
    if (end == panel->currContent.size()) break;
  }
  EXPECT_EQ(lines, 5);  // 8 words of 4 and 7 spaces: 39 characters, 858 wide
  EXPECT_EQ(Shown(0), panel->currContent);
}

TEST_F(PlotDialogTest, AReleaseOverAnInterfaceElementDoesNotAdvanceTheLine) {
  // The button covers the middle of the screen and takes raycasts, so a release at (540, 960)
  // belongs to it both during the reveal and after it.
  engine::RectTransform& button = game::UiShapes::Place("Skip", *canvas, {200, 200}, {0, 0});
  game::UiShapes::Fill(button, engine::Color::white()).SetRaycastTarget(true);
  SetText(SystemLanguage::English, "Long", std::string(150, 'a'));
  Play({{"#Long|Name|John|Butler|Left"}});
  ASSERT_TRUE(UntilLineShown());
  Tap({540, 960});
  EXPECT_FALSE(panel->showStringFinish);
  ASSERT_TRUE(StepUntil([this] { return panel->showStringFinish; }, 200));
  Tap({540, 960});
  EXPECT_TRUE(panel->isDialogStart) << "still up";
  // The default point is off the button, and as the reveal is done one tap ends the line.
  Tap();
  EXPECT_FALSE(panel->isDialogStart);
}

struct Speed {
  SystemLanguage language;
  float charactersPerSecond;
};

class PlotDialogSpeed : public PlotDialogTest, public ::testing::WithParamInterface<Speed> {};

TEST_P(PlotDialogSpeed, TheRevealRunsAtTheLanguagesSpeed) {
  game::LanguageConfig::SetCurrentLanguage(GetParam().language);
  SetText(GetParam().language, "Long", std::string(400, 'a'));
  Play({{"#Long|Name|John|Butler|Left"}});
  ASSERT_TRUE(UntilLineShown());
  // Sixty frames are one second, so the count of shown characters equals the speed; one frame at
  // 200 adds over three, hence the tolerance of 4. The 400 characters keep the reveal from
  // finishing first.
  Step(60);
  EXPECT_FLOAT_EQ(panel->showSpeed, GetParam().charactersPerSecond);
  EXPECT_NEAR(static_cast<float>(Shown(0).size()), GetParam().charactersPerSecond, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Languages, PlotDialogSpeed,
                         ::testing::Values(Speed{SystemLanguage::Chinese, 70}, Speed{SystemLanguage::Japanese, 70},
                                           Speed{SystemLanguage::Korean, 70}, Speed{SystemLanguage::English, 200},
                                           Speed{SystemLanguage::Unknown, 200}),
                         [](const auto& info) { return std::string(engine::SystemLanguageName(info.param.language)); });

// One call of DealShowString: the text before, the panel width, how far the reveal has come in
// characters, and the text after.
struct Wrap {
  const char* name;
  const char* before;
  float width;
  int showIndex;
  const char* after;
};

class PlotDialogWrap : public PlotDialogTest, public ::testing::WithParamInterface<Wrap> {};

// A character is 22 wide at the panel's font size 44.
TEST_P(PlotDialogWrap, BreaksOnceBeforeTheFirstWordThatReachesTheWidthLessTen) {
  // DealShowString works on the panel's own fields, so these are set directly and no conversation
  // has to run.
  panel->currContent = GetParam().before;
  panel->textMaxLenght = GetParam().width;
  panel->DealShowString(GetParam().showIndex);
  EXPECT_EQ(panel->currContent, GetParam().after);
}

constexpr float kInfinite = std::numeric_limits<float>::infinity();

// Width 208 gives a limit of 198, exactly "aaaa bbbb", so reaching the limit already breaks. With
// index 5 the reveal has not come to "cccc", which starts at 10. In the two-line text the first
// line, 308 wide, is left alone because only the part after the last break is measured. A single
// word has no space to turn into a break, however wide.
INSTANTIATE_TEST_SUITE_P(
    Lines, PlotDialogWrap,
    ::testing::Values(
        // "aaaa bbbb" is 198 wide, "aaaa bbbb cccc" 308: the limit 220 falls between.
        Wrap{"BeforeTheWordReachingTheLimit", "aaaa bbbb cccc dddd eeee", 230, 30, "aaaa bbbb\ncccc dddd eeee"},
        Wrap{"OnlyOnceTheRevealReachedThatWord", "aaaa bbbb cccc dddd eeee", 230, 5, "aaaa bbbb cccc dddd eeee"},
        Wrap{"ExactlyAtTheLimitBreaks", "aaaa bbbb cccc", 208, 30, "aaaa\nbbbb cccc"},
        Wrap{"TheLastLineOnly", "aaaa bbbb cccc\naaaa bbbb cccc dddd", 230, 40, "aaaa bbbb cccc\naaaa bbbb\ncccc dddd"},
        Wrap{"OneWordNoBreak", "aaaaaaaaaaaaaaaaaaaaaaaa", 100, 30, "aaaaaaaaaaaaaaaaaaaaaaaa"},
        Wrap{"InfiniteWidthNoBreak", "aaaa bbbb cccc dddd eeee", kInfinite, 30, "aaaa bbbb cccc dddd eeee"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotDialogTest, EachCallAddsAtMostOneBreak) {
  panel->currContent = "aaaa bbbb cccc dddd eeee ffff";
  panel->textMaxLenght = 230;
  // After this first break the rest is still 418 wide against a limit of 220; a second call is
  // needed, and it measures from the new break.
  panel->DealShowString(100);
  EXPECT_EQ(panel->currContent, "aaaa bbbb\ncccc dddd eeee ffff");
  panel->DealShowString(100);
  EXPECT_EQ(panel->currContent, "aaaa bbbb\ncccc dddd\neeee ffff");
}

TEST_F(PlotDialogTest, PersianLinesBreakOnTheirDrawnWidthInReadingOrderAndShowShaped) {
  game::LanguageConfig::SetCurrentLanguage(SystemLanguage::Unknown);
  // Words of four letters in reading order and three when drawn (lam and alef join into one):
  // eleven of them reach the 910 limit drawn (43 characters), though eight would in reading order.
  const std::string first = "سلام";
  const std::string hat = "کلاه";
  // Drawn, ten words are 39 characters and 858 wide, and the eleventh would make 946, over the
  // limit of 910; so ten stay on the first line and one goes down.
  std::string line = first;
  for (int i = 1; i < 11; ++i) line += " " + hat;
  SetText(SystemLanguage::Unknown, "Hat", line);
  Play({{"#Hat|Name|John|Butler|Left"}});
  ASSERT_TRUE(UntilLineShown());
  ASSERT_EQ(panel->textMaxLenght, 920.0f);
  Step(3);
  // Cut by code points and not by bytes, as a Persian letter takes more than one byte in UTF-8.
  const std::u32string logical = encoding::Utf8::Decode(line);
  const std::string revealed = Shown(0);
  ASSERT_GE(encoding::Utf8::Decode(revealed).size(), 6u);
  EXPECT_EQ(encoding::Utf8::Encode(logical.substr(0, encoding::Utf8::Decode(revealed).size())), revealed)
      << "the revealed part is the line's start in reading order";
  EXPECT_EQ(panel->leftContent->text(), game::UIPersianUtils::ToPersian(revealed)) << "drawn shaped";
  ASSERT_TRUE(StepUntil([this] { return panel->showStringFinish; }, 200));
  std::string expected = first;
  for (int i = 1; i < 10; ++i) expected += " " + hat;
  expected += "\n" + hat;
  EXPECT_EQ(panel->currContent, expected);
  EXPECT_EQ(Shown(0), expected);
  const std::string drawn = panel->leftContent->text();
  EXPECT_EQ(drawn, game::UIPersianUtils::ToPersian(expected)) << "drawn shaped, line by line";
  const std::string firstDrawnLine = drawn.substr(0, drawn.find('\n'));
  const std::string shapedFirst = game::UIPersianUtils::ToPersian(first);
  // ToPersian gives the letters in drawing order from left to right, so the first word read is the
  // end of the drawn line.
  ASSERT_GE(firstDrawnLine.size(), shapedFirst.size());
  EXPECT_EQ(firstDrawnLine.substr(firstDrawnLine.size() - shapedFirst.size()), shapedFirst)
      << "right to left: the first word is drawn at the line's right end";
  EXPECT_EQ(drawn.find(hat), std::string::npos) << "no letter is drawn unjoined";
}

TEST_F(PlotDialogTest, TheLastLineWithNoConversationAfterItTakesThePanelsAndBarsDown) {
  Play({{"#A|Name|John|Butler|Left"}, {"#B|Name|Brena|Glad|right"}});
  ASSERT_TRUE(UntilLineShown());
  EXPECT_TRUE(castle->isPlotMaskShow);
  Tap();
  Tap();
  ASSERT_TRUE(StepUntil([this] { return plot->currStep == 2; }, 10));
  EXPECT_TRUE(panel->leftDialog->activeSelf()) << "the next step speaks too";
  EXPECT_TRUE(castle->isPlotMaskShow);
  ASSERT_TRUE(UntilLineShown());
  Tap();
  Tap();
  // Between the two steps the panels stay, since a conversation is still to come; with none left,
  // the tap that ends the line also takes down panels and bars.
  EXPECT_FALSE(panel->leftDialog->activeSelf());
  EXPECT_FALSE(panel->rightDialog->activeSelf());
  EXPECT_FALSE(panel->isLeftDialogShow || panel->isRightDialogShow);
  EXPECT_FALSE(castle->isPlotMaskShow);
  EXPECT_TRUE(StepUntil([this] { return plot->isPlotFinish; }, 5));
}

TEST_F(PlotDialogTest, AStopDropsTheConversationAndTakesThePanelDownWithNoReport) {
  Play({{"#A|Name|John|Butler|Left", "#B|Name|John|Butler|Left"}});
  ASSERT_TRUE(UntilLineShown());
  dialogs->StopStep();
  EXPECT_FALSE(panel->leftDialog->activeSelf());
  EXPECT_FALSE(panel->isDialogStart);
  // Ten frames give a late report the chance to show up; the condition stays false, so whoever
  // calls StopStep has to settle the step itself.
  Step(10);
  EXPECT_EQ(plot->stepFinishCondition, std::vector<bool>{false});
}

TEST_F(PlotDialogTest, TheLegacyKeyPathSpeaksItsRowAndReportsWhenTapped) {
  dialogs->dialogConfig = {{"Hello", 1, 2, "Arthur", "Knight"}};
  // No plot is played here: StartDialog finds the row by its key in dialogConfig and speaks it
  // alone.
  dialogs->plotStep = -1;
  dialogs->StartDialog("Hello");
  ASSERT_TRUE(UntilLineShown());
  EXPECT_TRUE(panel->rightDialog->activeSelf());
  EXPECT_EQ(panel->currDialog.roleName, "Arthur");
  Tap();
  Tap();
  EXPECT_FALSE(panel->isDialogStart);
}

}  // namespace
