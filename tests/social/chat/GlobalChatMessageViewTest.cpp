// Chat rows: filling, sizing, pictures, copy, and the options of someone else's message.
#include "social/chat/GlobalChatMessageView.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/config/GeneralConfig.h"
#include "core/record/ProfileHandler.h"
#include "core/text/TextLabel.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/GeneralPopUpDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Application.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FixedWidthTextMeasurer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"
#include "nakama/Session.h"
#include "online/core/AsyncTask.h"
#include "social/chat/ChatMsgData.h"
#include "support/DialogScene.h"
#include "support/FakeNakamaServer.h"
#include "support/OnlineFakes.h"

namespace game {
namespace {

using Answer = GlobalChatMessageView::ReportAnswer;

// Builds a pooled chat row by hand, with label, bubble and picture, and fills it through SetData
// to see what it shows and how high it becomes. Text sizes come from a fixed-width measurer, so
// heights can be worked out by counting characters. The small avatar and frame collections, the
// measurer and the report hooks are static state that the constructor sets and the destructor
// clears or restores. The report tests swap the hook for one with a chosen outcome and read the
// pop-up that follows.
class ChatRowTest : public testing_support::DialogScene {
 protected:
  testing_support::OnlineWorld online;
  GlobalChatMessageView* row = nullptr;
  TextLabel* text = nullptr;
  engine::RectTransform* bubble = nullptr;
  ProfileHandler* profile = nullptr;
  int reports = 0;
  std::unique_ptr<engine::ITextMeasurer> previousMeasurer;

  ChatRowTest() {
    // 10 units a character at size 20, lines 20 high.
    previousMeasurer = engine::TextMeasurer::Install(std::make_unique<engine::FixedWidthTextMeasurer>(0.5f, 1.0f));
    // Ids "0" and "5" are the known avatars and "0" and "2" the known frames; the recycling test
    // uses ids outside these.
    GeneralConfig::AvatarDataCollection = std::make_shared<AvatarDataCollection>();
    GeneralConfig::AvatarDataCollection->avatars = {{"0", engine::SpriteRef{"avatar_0"}}, {"5", engine::SpriteRef{"avatar_5"}}};
    GeneralConfig::FrameDataCollection = std::make_shared<FrameDataCollection>();
    GeneralConfig::FrameDataCollection->frames = {{"0", engine::SpriteRef{"frame_0"}}, {"2", engine::SpriteRef{"frame_2"}}};

    auto& go = engine::GameObject::Create<engine::RectTransform>("OtherMessage (Pooled)");
    row = &go.AddComponent<GlobalChatMessageView>();
    auto& textGo = engine::GameObject::Create<engine::RectTransform>("text", &go.transform());
    // A width of 300 holds 30 characters a line. The height starts at 0 and is left to the size
    // fitter added below.
    static_cast<engine::RectTransform&>(textGo.transform()).SetSizeDelta({300, 0});
    text = &textGo.AddComponent<TextLabel>();
    text->SetFontSize(20);
    textGo.AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    row->messageText = text;
    bubble = &static_cast<engine::RectTransform&>(
        engine::GameObject::Create<engine::RectTransform>("bubble", &go.transform()).transform());
    row->messageBackground = bubble;
    auto& pictureGo = engine::GameObject::Create<engine::RectTransform>("picture", &go.transform());
    profile = &pictureGo.AddComponent<ProfileHandler>();
    profile->avatarImage = &engine::GameObject::Create<engine::RectTransform>("avatar", &pictureGo.transform()).AddComponent<engine::Image>();
    profile->frameImage = &engine::GameObject::Create<engine::RectTransform>("frame", &pictureGo.transform()).AddComponent<engine::Image>();
    row->profileHandler = profile;
    row->_optionTargetPointRect = &static_cast<engine::RectTransform&>(go.transform());
    // The default hook counts its calls and answers at once that the report was stored, so no
    // server is involved.
    GlobalChatMessageView::reportUser = [this](const std::string&, const std::string&, const std::string&) {
      ++reports;
      return AsyncTask::FromResult<std::optional<Answer>>(Answer{true, ""});
    };
    Step();
  }
  // The report hook captures this fixture, so leaving it set would let a later call reach a
  // destroyed object. The former measurer goes back for the tests that follow.
  ~ChatRowTest() override {
    GlobalChatMessageView::reportUser = nullptr;
    GlobalChatMessageView::reportFailureMessage = nullptr;
    GeneralConfig::AvatarDataCollection.reset();
    GeneralConfig::FrameDataCollection.reset();
    engine::TextMeasurer::Install(std::move(previousMeasurer));
  }

  // Gives the data of the general pop-up, which the report test checks for null before reading it.
  std::shared_ptr<GeneralPopUpDlgData> PopUp() const {
    return static_cast<GeneralPopUpDlg&>(dialog(DialogType::GeneralPopUpDlg))._currentData;
  }
  float RowHeight() const { return static_cast<engine::RectTransform&>(row->transform()).rect().height; }
};

// The bubble is 50 higher than the text and the row 50 higher than the bubble, so a line of 20
// gives 70 and 120.
TEST_F(ChatRowTest, TheBubbleAndTheRowGrowWithTheText) {
  ChatMsgData one("u2", "0", "0", "Sara", "hello", false, std::nullopt);
  row->SetData(&one, 0);
  // One line, 20 high.
  EXPECT_FLOAT_EQ(bubble->rect().height, 70.0f);
  EXPECT_FLOAT_EQ(RowHeight(), 120.0f);
  // 60 characters at 10 each wrap into two lines of 300.
  ChatMsgData two("u2", "0", "0", "Sara", std::string(29, 'a') + " " + std::string(30, 'b'), false, std::nullopt);
  int heard = 0;
  // Added after the first fill, so the count starts with the second one.
  row->OnHeightChanged.AddListener([&](ChatMessageItem*) { ++heard; });
  row->SetData(&two, 0);
  // The text breaks at its space into 29 and 30 characters, and 30 of them fill the 300 exactly.
  // Two lines make 40, so the bubble is 90 and the row 140.
  EXPECT_FLOAT_EQ(RowHeight(), 140.0f);
  EXPECT_EQ(heard, 1);
  // A label that sizes nothing and stands 0 high.
  text->gameObject().GetComponent<engine::ContentSizeFitter>()->SetVerticalFit(
      engine::ContentSizeFitter::FitMode::Unconstrained);
  // With the fitter off, nothing but this line sets the height. The paddings alone remain: 50 for
  // the bubble and 100 for the row.
  static_cast<engine::RectTransform&>(text->transform()).SetSizeDelta({300, 0});
  row->SetData(&one, 1);
  EXPECT_FLOAT_EQ(bubble->rect().height, 50.0f);
  EXPECT_FLOAT_EQ(RowHeight(), 100.0f);
  // Each of the two changes in height, 120 to 140 and 140 to 100, was announced once.
  EXPECT_EQ(heard, 2);
}

TEST_F(ChatRowTest, MarkupInAPlayersTextAndNameIsShownAsTyped) {
  auto& nameGo = engine::GameObject::Create<engine::RectTransform>("name", &row->transform());
  row->senderNameText = &nameGo.AddComponent<TextLabel>();
  ChatMsgData message("u2", "0", "0", "<color=red>Boss</color>", "<b>x</b>", false, std::nullopt);
  row->SetData(&message, 0);
  // With rich text off, the tags stay literal characters, so a player cannot restyle a message or
  // name.
  EXPECT_FALSE(text->supportRichText());
  EXPECT_EQ(text->rawText(), "<b>x</b>");
  EXPECT_FALSE(row->senderNameText->supportRichText());
  EXPECT_EQ(row->senderNameText->rawText(), "<color=red>Boss</color>");
}

TEST_F(ChatRowTest, AnUnknownFrameKeepsTheRecycledRowsFrame) {
  ChatMsgData first("u2", "5", "2", "Sara", "a", false, std::nullopt);
  row->SetData(&first, 0);
  ASSERT_TRUE(profile->frameImage->sprite().has_value());
  EXPECT_EQ(profile->frameImage->sprite()->name, "frame_2");
  EXPECT_EQ(profile->avatarImage->sprite()->name, "avatar_5");
  // Recycling leaves the pictures alone, which is why the old ones can still be seen after the
  // next fill.
  row->OnRecycle();
  // Neither "9" nor "77" is in the collections, so the lookups find nothing and both images keep
  // what the first message gave them.
  ChatMsgData second("u3", "9", "77", "Ali", "b", false, std::nullopt);
  row->SetData(&second, 1);
  EXPECT_EQ(profile->frameImage->sprite()->name, "frame_2");
  EXPECT_EQ(profile->avatarImage->sprite()->name, "avatar_5");
  // Known ids replace the kept pictures, so the row is not stuck on the old ones.
  ChatMsgData third("u3", "0", "0", "Ali", "c", false, std::nullopt);
  row->SetData(&third, 2);
  EXPECT_EQ(profile->avatarImage->sprite()->name, "avatar_0");
  EXPECT_EQ(profile->frameImage->sprite()->name, "frame_0");
}

TEST_F(ChatRowTest, CopyAfterARefillCopiesTheNewText) {
  ChatMsgData first("u2", "0", "0", "Sara", "old", false, std::nullopt);
  ChatMsgData second("u2", "0", "0", "Sara", "سلام", false, std::nullopt);
  row->SetData(&first, 0);
  row->OnRecycle();
  row->SetData(&second, 4);
  // Reads the row's present message at the click; text remembered from the first fill would put
  // "old" on the clipboard.
  row->OnClickCopyClipBoard();
  EXPECT_EQ(engine::Application::GetClipboard(), "سلام");
}

TEST_F(ChatRowTest, OptionsOnTheOwnMessageDoNothing) {
  // The session's user id is me-1, the sender of the first message below, and the expiry lies far
  // ahead so that the session counts as current.
  online.nakama->session = nakama::Session::Restore(
      testing_support::MakeSessionToken({{"uid", "me-1"}, {"usn", "me"}, {"exp", 4102444800}}), "");
  ASSERT_NE(online.nakama->session, nullptr);
  // The own-message flag is false here, so the row has to recognise the message by the session's
  // user id.
  ChatMsgData own("me-1", "0", "0", "me", "mine", false, std::nullopt);
  row->SetData(&own, 0);
  row->OnMoreOptionClicked();
  SettleAnimations();
  EXPECT_FALSE(manager()._optionBackScreenButton->gameObject().activeSelf());
  // The same row with another sender does open the options, which shows that the first click was
  // refused for its sender and not for a broken setup.
  ChatMsgData other("u2", "0", "0", "Sara", "hi", false, std::nullopt);
  row->SetData(&other, 1);
  row->OnMoreOptionClicked();
  SettleAnimations();
  EXPECT_TRUE(manager()._optionBackScreenButton->gameObject().activeSelf());
}

// One outcome of a report: the connection state, how the hook ends, the pop-up expected and how
// often the hook may be called.
struct ReportCase {
  const char* name;
  bool online;
  enum class Ends { Stored, Refused, Throws } ends;
  const char* title;
  const char* content;
  int calls;
};

class ChatRowReport : public ChatRowTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ChatRowReport, ShowsTheOutcome) {
  const ReportCase& c = GetParam();
  // When offline, the coroutine must show its message without calling the hook at all.
  online.nakama->isOnline = c.online;
  // Checks that the three arguments arrive unchanged and in order. Holding the case by reference
  // works because the parameter lives as long as the test.
  GlobalChatMessageView::reportUser = [this, &c](const std::string& id, const std::string& name,
                                                 const std::string& message) {
    ++reports;
    EXPECT_EQ(id, "u2");
    EXPECT_EQ(name, "Sara");
    EXPECT_EQ(message, "bad words");
    // A failed task is kept apart from a refusal: the first carries no answer, the second an
    // answer that says no.
    if (c.ends == ReportCase::Ends::Throws) return AsyncTask::FromError<std::optional<Answer>>("boom");
    return AsyncTask::FromResult<std::optional<Answer>>(Answer{c.ends == ReportCase::Ends::Stored, "dup"});
  };
  // Marks its output, so the refused case can show that the pop-up text came through this hook.
  // The throwing case expects a fixed text instead.
  GlobalChatMessageView::reportFailureMessage = [](const std::optional<Answer>& a) {
    return a ? "refused: " + a->message : std::string("no answer");
  };
  // Starts the coroutine directly, without going through the options menu. The frames after it let
  // the task's result reach the pop-up.
  row->StartCoroutine(row->ReportUserCoroutine("u2", "Sara", "bad words"));
  Step(3);
  SettleAnimations();
  EXPECT_EQ(reports, c.calls);
  ASSERT_NE(PopUp(), nullptr);
  EXPECT_EQ(PopUp()->title, c.title);
  EXPECT_EQ(PopUp()->content, c.content);
  EXPECT_FALSE(PopUp()->hasCancelButton);
}

// Offline expects no call, so its Stored ending is never reached. The stored case alone has the
// report title; the other three share the error title and differ in their text.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ChatRowReport,
    ::testing::Values(ReportCase{"Offline", false, ReportCase::Ends::Stored, "خطا", "اتصال به سرور برقرار نیست.", 0},
                      ReportCase{"Stored", true, ReportCase::Ends::Stored, "گزارش تخلف", "گزارش شما ثبت شد.", 1},
                      ReportCase{"Refused", true, ReportCase::Ends::Refused, "خطا", "refused: dup", 1},
                      ReportCase{"Throws", true, ReportCase::Ends::Throws, "خطا", "خطا در ارسال گزارش.", 1}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
