// The companion dialog as the player uses it: sends, replies and failures in bubbles, the
// picture's moods, the chips, reopening, the back key and a companion switched off meanwhile.
#include "social/chat/AIChatBotDialogue.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "encoding/Utf8.h"

#include "core/config/GeneralConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "core/ui/UiRects.h"
#include "dialogs/FixedLayoutSize.h"
#include "engine/math/Random.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Screen.h"
#include "social/chat/AIChatMessageItem.h"
#include "social/chat/ChatBotSuggestionBox.h"
#include "support/DialogScene.h"
#include "support/OnlineFakes.h"
#include "support/ScopedDataDir.h"

namespace {

using game::AIChatBotDialogue;
using game::CharacterReactionType;
using game::DialogType;

// Drives the companion dialog through its own handlers and reads the result from its messages,
// rows, mood, chips and log. A test sets the game config and the fake chatbot first, then opens
// the dialog, types or clicks a chip, and steps frames so that the answer arrives. The fake can
// hold a send open, which lets a test look at the waiting state before the reply. Two tests near
// the end measure bubble rows, one on a bare row and one in the open dialog.
constexpr const char* kWelcome = "سلام! چه خبر؟";

// Keeps every PlayerCanPlay flag the bus carries.
class CanPlayRecorder : public engine::Component {
 public:
  std::vector<bool> flags;
  // The bus argument is a variant; one that holds no bool is passed over and adds no flag.
  void OnMessage(game::MessageDispatcherType, const game::BusMessage& arg) {
    if (const bool* flag = std::get_if<bool>(&arg)) flags.push_back(*flag);
  }
};

// Opens the dialog on a fresh player record with the companion switched on, and wraps the reads
// the tests share.
class CompanionDialog : public testing_support::DialogScene {
 protected:
  // The members below are built before this body runs, so the reset already works with the scoped
  // data directory and the online fakes in place. The config is shared static state, so each test
  // gets these three values set anew and may change them before Open.
  CompanionDialog() {
    game::UserDataManager::Reset();
    game::GeneralConfig::GameConfig->ChatBot->is_active = true;
    game::GeneralConfig::GameConfig->ChatBot->welcome_message = kWelcome;
    game::GeneralConfig::GameConfig->ChatBot->temlplate_messages = {"یه قصه بگو"};
  }
  ~CompanionDialog() override { game::UserDataManager::Reset(); }

  // The cast to a reference throws if another dialog type is registered here, so a wrong setup
  // fails at once.
  AIChatBotDialogue& chat() const { return dynamic_cast<AIChatBotDialogue&>(dialog(DialogType::ChatBotDlg)); }
  void Open() { ShowSettled(DialogType::ChatBotDlg, std::string("castleSceneSideBar")); }
  // Calls the click handler directly, whether or not the button is interactable. A second send
  // during a wait therefore tests the dialog's own guard and not just the disabled button. The
  // three frames give an unheld reply time to reach the bubbles.
  void Type(const std::string& text) {
    chat().inputField->SetText(text);
    chat().OnSendClicked();
    Step(3);
  }
  // Reads the message list and not the row objects, so tests compare Rows() separately where the
  // view matters.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < chat().GetMessageCount(); ++i) out.push_back(chat().GetMessage(i)->Text());
    return out;
  }
  CharacterReactionType Mood() const { return chat()._botCharacterReactionHelper->ShownReaction(); }
  bool SendEnabled() const { return chat().sendButton->interactable(); }
  bool ChipsShown() const { return chat()._suggestionContainer->gameObject().activeSelf(); }

  testing_support::ScopedDataDir data;
  testing_support::OnlineWorld online;
};

TEST_F(CompanionDialog, ASendShowsThePlayersBubbleTheTypingBubbleAndTheThinkingFace) {
  // The held send stays unanswered for the whole test, so the waiting state can be examined.
  online.chatbot->holdSends = true;
  Open();
  EXPECT_EQ(Texts(), std::vector<std::string>{kWelcome});
  EXPECT_EQ(Mood(), CharacterReactionType::common);
  // The outer spaces are trimmed before both uses: the bubble and the request each carry the bare
  // word.
  Type("  سلام  ");
  EXPECT_EQ(Texts(), (std::vector<std::string>{kWelcome, "سلام", AIChatBotDialogue::kTypingText}));
  EXPECT_EQ(online.chatbot->sent, std::vector<std::string>{"سلام"});
  EXPECT_EQ(Mood(), CharacterReactionType::thinking);
  EXPECT_TRUE(chat().isWaitingForResponse());
  EXPECT_FALSE(SendEnabled());
  EXPECT_EQ(chat().inputField->text(), "");
  // Index 0 is the greeting, 1 the player's text and 2 the typing bubble, which counts as the
  // companion's.
  EXPECT_TRUE(chat().IsMessageFromSelf(1));
  EXPECT_FALSE(chat().IsMessageFromSelf(2));
  EXPECT_EQ(chat().Rows().size(), 3u);

  // One send at a time.
  Type("دوباره");
  // Still the first request alone: the text typed during the wait was not sent.
  EXPECT_EQ(online.chatbot->sent.size(), 1u);
}

TEST_F(CompanionDialog, AReplyShowsItsMoodAndHalfSpacesAsSpaces) {
  online.chatbot->holdSends = true;
  // The first value is the reply text, with a zero-width non-joiner inside a word; the second
  // names the mood. "Glad" with a capital must still find the glad reaction.
  online.chatbot->reply = {"خوشحالم که می\u200Cبینمت", "Glad"};
  Open();
  Type("سلام");
  ASSERT_TRUE(online.chatbot->FinishSend());
  Step(3);
  // The reply takes the place of the typing bubble, so the count stays at three: greeting, player,
  // reply.
  EXPECT_EQ(Texts(), (std::vector<std::string>{kWelcome, "سلام", "خوشحالم که می بینمت"}));
  EXPECT_EQ(Mood(), CharacterReactionType::glad);
  EXPECT_FALSE(chat().isWaitingForResponse());
  EXPECT_TRUE(SendEnabled());
  EXPECT_EQ(chat().Rows().size(), 3u);
  // The row must show the same cleaned text as the message list, with a plain space where the
  // half-space stood.
  EXPECT_EQ(chat().Rows().back()->message(), "خوشحالم که می بینمت");
}

TEST_F(CompanionDialog, AFailureShowsTheWorriedFaceAndTheErrorMessageNeverTheErrorText) {
  online.chatbot->sendFailure = "Failed to send message: null response";
  Open();
  Type("سلام");
  const std::vector<std::string> texts = Texts();
  // The error message replaces the typing bubble, so a failure leaves three bubbles and not four.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts.back(), chat().aiConfig.ErrorMessage);
  EXPECT_FALSE(chat().aiConfig.ErrorMessage.empty());
  // The raw failure text may not appear in any bubble; it belongs in the log, which is checked
  // below.
  for (const std::string& text : texts) EXPECT_EQ(text.find("null response"), std::string::npos) << text;
  EXPECT_EQ(Mood(), CharacterReactionType::worried);
  EXPECT_TRUE(SendEnabled());
  EXPECT_TRUE(log.Contains("Chatbot API Error: Failed to send message: null response"));
}

TEST_F(CompanionDialog, WhiteSpaceAloneShowsAndSendsNothing) {
  Open();
  // After trimming, each of these is empty. Such a send must not count as a player message either,
  // or the chips would go.
  for (const char* blank : {"", "   ", "\t \n"}) Type(blank);
  EXPECT_EQ(Texts(), std::vector<std::string>{kWelcome});
  EXPECT_TRUE(online.chatbot->sent.empty());
  EXPECT_TRUE(ChipsShown());
}

TEST_F(CompanionDialog, ReopeningKeepsTheConversationAndGreetsOnce) {
  online.chatbot->reply = {"جانم؟", "common"};
  Open();
  Type("سلام");
  // The frames and the settling let the closing finish, so that the second Open starts from a
  // closed dialog.
  chat().CloseChatBotDialog();
  Step(30);
  SettleAnimations();
  EXPECT_FALSE(chat().isOpenning);
  Open();
  // A second greeting would make four entries here. The rows are counted as well, since they could
  // be doubled on reopening while the messages stay right.
  EXPECT_EQ(Texts(), (std::vector<std::string>{kWelcome, "سلام", "جانم؟"}));
  EXPECT_EQ(chat().Rows().size(), 3u);
}

TEST_F(CompanionDialog, AChipDuringASendAddsItsBubbleButSendsNothing) {
  online.chatbot->holdSends = true;
  Open();
  Type("سلام");
  ASSERT_FALSE(chat().Chips().empty());
  // The chip's bubble is added before the waiting check refuses the request, so the conversation
  // grows while the sent list keeps its single entry.
  chat().Chips().front()->OnClickButton();
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(texts.back(), "یه قصه بگو");
  EXPECT_EQ(online.chatbot->sent, std::vector<std::string>{"سلام"});
  EXPECT_TRUE(log.Contains("[AIChatBotDialogue] Already waiting for AI response, ignoring new request"));
}

TEST_F(CompanionDialog, TheBackKeyTurnsTheScreenBackAndLetsThePlayerPlayAfterTheClosing) {
  Open();
  // The recorder is registered after Open, so flags sent during the opening are not in its list.
  auto& recorder = engine::GameObject::Create("rec").AddComponent<CanPlayRecorder>();
  game::MessageDispatcher::Instance().RegisterMessageHandler(game::MessageDispatcherType::PlayerCanPlay,
                                                             game::MessageHandler(&recorder, &CanPlayRecorder::OnMessage));
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
  ASSERT_TRUE(manager().BackKeyToTopDialog());
  Step(2);
  EXPECT_FALSE(chat().isOpenning);
  // The loading cover is already up while the screen is still portrait, so it is there before the
  // turn comes.
  EXPECT_TRUE(dialog(DialogType::LoadingDlg).isOpenning);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait) << "turned before the closing ended";
  // The loading cover's own show holds the board; the closing's last word lets the player play.
  Step(static_cast<int>(AIChatBotDialogue::kCloseSeconds * 60) + 6);
  SettleAnimations();
  // By now kCloseSeconds has passed at 60 frames a second, with six frames to spare, and the turn
  // has happened.
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_FALSE(dialog(DialogType::LoadingDlg).isOpenning);
  ASSERT_FALSE(recorder.flags.empty());
  // Just the last flag counts, because earlier ones may come from the loading cover and forbid
  // playing.
  EXPECT_TRUE(recorder.flags.back());
}

TEST_F(CompanionDialog, SwitchedOffSinceTheOpeningAskedItClosesAndSaysTheServerIsOutOfReach) {
  // The fixture switched the companion on; this undoes it before the dialog is asked for, so the
  // refusal comes from the check made on showing.
  game::GeneralConfig::GameConfig->ChatBot->is_active = false;
  // As the castle leaves it: the refused dialog must not turn the screen.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  manager().ShowDialog(DialogType::ChatBotDlg, std::string("castleSceneSideBar"), DialogType::None);
  SettleAnimations();
  EXPECT_FALSE(chat().isOpenning);
  EXPECT_TRUE(dialog(DialogType::LostNetworkDlg).isOpenning);
  // A refusal that came after the turn to portrait would leave the castle in the wrong
  // orientation.
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(log.Contains("ChatBot is not active (is_active: False) - cannot show dialog"));
}

TEST_F(CompanionDialog, ChipsAreTheFortuneChipAndAtMostTwoOfTheGameDatasTitles) {
  game::GeneralConfig::GameConfig->ChatBot->temlplate_messages = {"الف", "ب", "پ", "ت", "ث"};
  Open();
  // Five titles are offered and two are taken. Chips() does not count the fortune chip, which is
  // looked up separately below.
  ASSERT_EQ(chat().Chips().size(), 2u);
  // Which titles are picked is left open; the test asks that both come from the list and that they
  // differ.
  const std::set<std::string> offered = {"الف", "ب", "پ", "ت", "ث"};
  EXPECT_TRUE(offered.count(chat().Chips()[0]->title()));
  EXPECT_TRUE(offered.count(chat().Chips()[1]->title()));
  EXPECT_NE(chat().Chips()[0]->title(), chat().Chips()[1]->title());
  // The fortune chip stands in the layout beside them.
  std::size_t fortune = 0;
  // The search goes through the container's children and tells the fortune chip by its tag.
  for (auto* chip : chat()._suggestionContainer->gameObject().GetComponentsInChildren<game::ChatBotSuggestionBox>()) {
    if (chip->_chatTagType == game::ChatTagType::Pelmor) ++fortune;
  }
  EXPECT_EQ(fortune, 1u);
}

TEST_F(CompanionDialog, TheFortuneChipShowsItsRequestAndSendsASonnetNumberAndTheChipsGo) {
  online.chatbot->holdSends = true;
  Open();
  game::ChatBotSuggestionBox* fortune = nullptr;
  for (auto* chip : chat()._suggestionContainer->gameObject().GetComponentsInChildren<game::ChatBotSuggestionBox>()) {
    if (chip->_chatTagType == game::ChatTagType::Pelmor) fortune = chip;
  }
  ASSERT_NE(fortune, nullptr);
  fortune->OnClickButton();
  // Index 1 follows the greeting. The bubble shows the short request, while the chatbot gets the
  // longer prompt with the number.
  EXPECT_EQ(Texts().at(1), "فال پلمور بگیر برام");
  ASSERT_EQ(online.chatbot->sent.size(), 1u);
  // The leading space belongs to the prompt, and the number starts right after the trailing one.
  const std::string prefix = " فال پلمور بگیر.عزل شماره ";
  const std::string& prompt = online.chatbot->sent[0];
  // Searching backwards from position 0 can match at the start alone, so this is a starts-with
  // check.
  ASSERT_EQ(prompt.rfind(prefix, 0), 0u) << prompt;
  ASSERT_EQ(prompt.back(), ' ');
  // The conversion stops at the space that closes the prompt, so "12 " reads as 12.
  const int n = std::stoi(prompt.substr(prefix.size()));
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 495);
  EXPECT_FALSE(ChipsShown());
}

TEST_F(CompanionDialog, FortuneNumbersReachBothEndsOverSeeds) {
  Open();
  game::ChatBotSuggestionBox* fortune = nullptr;
  for (auto* chip : chat()._suggestionContainer->gameObject().GetComponentsInChildren<game::ChatBotSuggestionBox>()) {
    if (chip->_chatTagType == game::ChatTagType::Pelmor) fortune = chip;
  }
  ASSERT_NE(fortune, nullptr);
  const std::string prefix = " فال پلمور بگیر.عزل شماره ";
  // Both start values lie outside 1 to 495, so the first number drawn replaces them.
  int low = 1000;
  int high = 0;
  // About twelve draws fall on each of the 495 numbers on average, enough to meet both ends. Fixed
  // seeds make the outcome the same on each run, and an off-by-one in the range would show as 0,
  // 494 or 496.
  for (int seed = 0; seed < 6000; ++seed) {
    engine::Random::InitState(seed);
    const int n = std::stoi(fortune->GetPromptMessage().substr(prefix.size()));
    low = std::min(low, n);
    high = std::max(high, n);
  }
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 495);
  EXPECT_EQ(fortune->GetUserMessage(), "فال پلمور بگیر برام");
}

TEST_F(CompanionDialog, AnyPlayerMessageTakesTheChipsAwayForTheRun) {
  online.chatbot->reply = {"باشه", "common"};
  Open();
  EXPECT_TRUE(ChipsShown());
  Type("سلام");
  // An ordinary typed message removes the chips just as a chip's own request does.
  EXPECT_FALSE(ChipsShown());
  chat().CloseChatBotDialog();
  Step(30);
  SettleAnimations();
  Open();
  // The removal outlasts the closing: opening the same dialog again does not bring the chips back.
  EXPECT_FALSE(ChipsShown());
}

// Needs the engine alone, since the row is built by hand without a dialog or online fakes.
class BubbleRow : public testing_support::EngineFixture {};

// The background adds 20 to the label's width and 25 to its height: 300 by 40 becomes 320 by 65.
// The row adds another 50, giving 115.
TEST_F(BubbleRow, ALabelFortyHighMakesABackgroundOfSixtyFiveAndARowOfOneHundredFifteen) {
  engine::GameObject& root = engine::GameObject::Create("List");
  engine::GameObject& row = game::MakeRect("Row", root.transform()).gameObject();
  engine::RectTransform& backgroundRect = game::MakeRect("Background", row.transform());
  engine::RectTransform& labelRect = game::MakeRect("Label", backgroundRect);
  engine::GameObject& label = labelRect.gameObject();
  labelRect.SetSizeDelta({300.0f, 40.0f});
  auto& item = row.AddComponent<game::AIChatMessageItem>();
  item.messageText = &label.AddComponent<engine::Text>();
  item.messageBackground = &backgroundRect;
  item.FitToLabel();
  EXPECT_FLOAT_EQ(backgroundRect.sizeDelta().x, 320.0f);
  EXPECT_FLOAT_EQ(backgroundRect.sizeDelta().y, 65.0f);
  EXPECT_FLOAT_EQ(item.rowHeight(), 115.0f);
  // The layout reads the height from this component, so it must agree with rowHeight() or the rows
  // would overlap or gap.
  EXPECT_FLOAT_EQ(row.GetComponent<game::FixedLayoutSize>()->preferredHeight(), 115.0f);

  // Without a background the row is as high all the same.
  item.messageBackground = {};
  // The height must come from the label itself, 40 + 75, and not from the background that is now
  // gone.
  item.FitToLabel();
  EXPECT_FLOAT_EQ(item.rowHeight(), 115.0f);
}

}  // namespace
namespace {

// A long Persian text is broken into lines before it is shaped, so the label never wraps a
// shaped line (which would put its end first).
TEST_F(CompanionDialog, ALongPersianBubbleIsBrokenIntoLinesThatFitItsWidth) {
  // Replaces the short greeting before Open, since the dialog takes its first bubble from the
  // config.
  game::GeneralConfig::GameConfig->ChatBot->welcome_message =
      "سلام دوست من! من همراه تو در گیلدمیر هستم. دوست داری درباره‌ی چی حرف بزنیم؟";
  Open();
  game::AIChatMessageItem* row = chat().Rows().front();
  const std::string shown = row->messageText->text();
  // Each inserted newline starts one more line, so one newline means two lines.
  const std::size_t lines = 1 + static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n'));
  EXPECT_GE(lines, 2u) << shown;
  // LineStarts gives the lines the label itself lays out. A higher count than the newlines explain
  // would mean it wrapped a line again.
  EXPECT_EQ(row->messageText->LineStarts(encoding::Utf8::Decode(shown)).size(), lines) << "a shaped line wraps again";
  const auto* rect = row->messageText->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_LE(rect->rect().width, row->maxTextWidth);
  // The 75 is the same sum as for a single line: 25 for the background and 50 for the row,
  // whatever the number of lines.
  EXPECT_FLOAT_EQ(row->rowHeight(), rect->rect().height + 75.0f);
}

}  // namespace
