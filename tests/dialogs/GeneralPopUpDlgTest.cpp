// The general pop-up through the dialog manager: filling from its record, refusing what is not a
// record, OK closing before its action (so the action may open the next pop-up), the close
// gestures each record allows, and cancel.
#include "dialogs/GeneralPopUpDlg.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GeneralPopUpDlgData.h"
#include "core/text/TextLabel.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/render/SpriteRef.h"
#include "support/BusRecorder.h"
#include "support/DialogScene.h"

namespace {

using game::DialogType;
using game::GeneralPopUpDlg;
using game::GeneralPopUpDlgData;
using Msg = game::MessageDispatcherType;

// Drives the general pop-up through the dialog manager and reads the result from its labels, its
// active flag and isOpenning. A test builds a shared record, hands it to the manager, then clicks
// or calls a handler and checks what is left open. The dialog takes one request at a time, so a
// test that shows several records must close the previous one first. Two parameterised suites hold
// the tables: one of arguments that are no record, one of close rules with the gestures they
// allow.
constexpr DialogType kPopUp = DialogType::GeneralPopUpDlg;

// The default content is not empty, so a test that cares about the title alone does not also set
// off the empty-content warning.
std::shared_ptr<GeneralPopUpDlgData> Record(const std::string& title, const std::string& content = "متن") {
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->title = title;
  data->content = content;
  return data;
}

// Reaches the live dialog anew on each call instead of keeping a reference. The cast is to a
// reference, so a dialog of another class throws instead of being read as the wrong type.
class GeneralPopUpDlgTest : public testing_support::DialogScene {
 protected:
  GeneralPopUpDlg& popUp() const { return dynamic_cast<GeneralPopUpDlg&>(dialog(kPopUp)); }
  // Needs both the flag and the active object. After a close the flag alone makes this false, so
  // tests can check it before the closing animation has ended.
  bool Open() const { return popUp().isOpenning && popUp().gameObject().activeSelf(); }
  std::string Title() const { return popUp()._titleText->rawText(); }
  // Looks for the button by the text it shows now, so it also works for records that set their own
  // button text.
  bool ClickOk() const { return ClickButton(kPopUp, popUp()._okButtonText->rawText()); }
  bool ClickCancel() const { return ClickButton(kPopUp, popUp()._cancelButtonText->rawText()); }
};

// Two records check both sides of each optional part: the first leaves button text, cancel button
// and icon at their defaults, the second turns them on.
TEST_F(GeneralPopUpDlgTest, TheRecordFillsTheLabelsWithTheDefaultButtonTexts) {
  auto data = Record("عنوان", "بدنه");
  ShowSettled(kPopUp, data);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Title(), "عنوان");
  EXPECT_EQ(popUp()._contentText->rawText(), "بدنه");
  EXPECT_EQ(popUp()._okButtonText->rawText(), "تایید");
  EXPECT_FALSE(popUp()._cancelButton->gameObject().activeSelf());
  EXPECT_FALSE(popUp()._iconImage->gameObject().activeSelf());
  // Compares pointers, so the dialog must hold the very record it was given, not a copy with equal
  // fields.
  EXPECT_EQ(popUp()._currentData, data);
  // Without this the second record would be dropped, since the manager refuses a pop-up while one
  // shows.
  manager().CloseAllDialogs();

  auto second = Record("دوم");
  second->hasCancelButton = true;
  second->okButtonText = "بله";
  second->icon = engine::SpriteRef{"icon_coin"};
  ShowSettled(kPopUp, second);
  EXPECT_EQ(popUp()._okButtonText->rawText(), "بله");
  ASSERT_TRUE(popUp()._cancelButton->gameObject().activeSelf());
  // The second record turns the cancel button on but gives no text for it, so the default label is
  // expected.
  EXPECT_EQ(popUp()._cancelButtonText->rawText(), "انصراف");
  // Checks the whole parent chain: an icon that is active itself but sits under an inactive parent
  // would not be seen.
  ASSERT_TRUE(popUp()._iconImage->gameObject().activeInHierarchy());
  EXPECT_EQ(popUp()._iconImage->sprite()->name, "icon_coin");
}

// Empty texts are accepted, unlike the arguments of the refusal suite: the dialog opens and one
// warning per text goes to the log.
TEST_F(GeneralPopUpDlgTest, EmptyTitleAndContentAreShownWithAWarningEach) {
  ShowSettled(kPopUp, Record("", ""));
  EXPECT_TRUE(Open());
  EXPECT_TRUE(log.Contains("GeneralPopUpDlg: Title is required but was null or empty"));
  EXPECT_TRUE(log.Contains("GeneralPopUpDlg: Content is required but was null or empty"));
}

// One argument the dialog must refuse. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct BadArgument {
  const char* name;
  std::any argument;
  // May be just a part of the logged message. The Text case stops at "std::" because the rest of a
  // string's type name differs between standard libraries.
  const char* error;
};

class GeneralPopUpDlgRefusal : public GeneralPopUpDlgTest, public ::testing::WithParamInterface<BadArgument> {};

TEST_P(GeneralPopUpDlgRefusal, NothingShowsAndTheNextRecordStillOpens) {
  // Created before the request, so a message sent during the refused show would be counted.
  auto& bus = testing_support::BusRecorder::Create({Msg::PlayerCanPlay});
  manager().ShowDialog(kPopUp, GetParam().argument, DialogType::None);
  // Lets time pass before the checks, so a show that merely started late would be caught too.
  SettleAnimations();
  EXPECT_FALSE(popUp().gameObject().activeSelf());
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_EQ(bus.Count(Msg::PlayerCanPlay), 0) << "the board input is left alone";
  EXPECT_TRUE(log.Contains(GetParam().error));

  // A refusal must leave no trace in the manager: if it still counted the dialog as showing, this
  // valid record would be dropped.
  ShowSettled(kPopUp, Record("بعدی"));
  EXPECT_TRUE(Open());
  EXPECT_EQ(Title(), "بعدی");
}

// An empty any and an any holding a null pointer give the same message. The record by value is the
// right class in the wrong holder: the dialog expects a shared pointer, so the error names the
// same class as expected and as received.
INSTANTIATE_TEST_SUITE_P(
    Arguments, GeneralPopUpDlgRefusal,
    ::testing::Values(
        BadArgument{"Nothing", std::any{}, "GeneralPopUpDlg: Show called with null object"},
        BadArgument{"NullRecord", std::any{std::shared_ptr<GeneralPopUpDlgData>()},
                    "GeneralPopUpDlg: Show called with null object"},
        BadArgument{"Text", std::any{std::string("HideDown")},
                    "Show called with invalid object type. Expected GeneralPopUpDlgData, got std::"},
        BadArgument{"RecordByValue", std::any{GeneralPopUpDlgData{}},
                    "Expected GeneralPopUpDlgData, got game::GeneralPopUpDlgData"}),
    [](const auto& info) { return std::string(info.param.name); });

// The order is click, close, action. Were the action run first, its request would meet an open
// dialog and be dropped, and the second title would never appear.
TEST_F(GeneralPopUpDlgTest, OkClosesBeforeItsActionSoTheActionCanOpenTheNextPopUp) {
  std::vector<std::string> ran;
  auto second = Record("دوم");
  second->onOkButtonClick = [&] { ran.push_back("second"); };
  auto first = Record("اول");
  // Captures locals by reference. This holds because the clicks that run it happen while the test
  // body, and so the list and the second record, are still alive.
  first->onOkButtonClick = [&] {
    ran.push_back(popUp().isOpenning ? "first while open" : "first after close");
    manager().ShowDialog(kPopUp, second, DialogType::None);
  };
  ShowSettled(kPopUp, first);
  ASSERT_TRUE(ClickOk());
  SettleAnimations();
  // A single entry also shows that one click does not run the second record's action, although
  // that record is showing by now.
  EXPECT_EQ(ran, (std::vector<std::string>{"first after close"}));
  ASSERT_TRUE(Open()) << "the pop-up opened from the OK action shows";
  EXPECT_EQ(Title(), "دوم");

  ASSERT_TRUE(ClickOk());
  SettleAnimations();
  EXPECT_EQ(ran, (std::vector<std::string>{"first after close", "second"})) << "never the older record's action";
  EXPECT_FALSE(manager().IsDialogShowing());
}

// The opposite of the closing case: with auto-close off the dialog is still open when the action
// asks for a new pop-up, so that request is dropped and the old title stays.
TEST_F(GeneralPopUpDlgTest, WithoutAutoCloseOkRunsTheActionAndStaysOpenRefusingANewPopUp) {
  int runs = 0;
  auto data = Record("بمان");
  data->okButtonAutoClose = false;
  data->onOkButtonClick = [&] {
    ++runs;
    manager().ShowDialog(kPopUp, Record("تازه"), DialogType::None);
  };
  ShowSettled(kPopUp, data);
  ASSERT_TRUE(ClickOk());
  SettleAnimations();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Title(), "بمان");
}

TEST_F(GeneralPopUpDlgTest, OkClosesEvenWhileTheShowAnimationRuns) {
  auto data = Record("سریع");
  manager().ShowDialog(kPopUp, data, DialogType::None);
  // Two frames in, the show is still playing, which the next check confirms through isCanClose. OK
  // must close even though that flag is false.
  Step(2);
  ASSERT_FALSE(popUp().isCanClose);
  // The checks follow with no frame in between, so the close has to take effect within this call.
  popUp().OnOkButtonClicked();
  EXPECT_FALSE(popUp().gameObject().activeSelf());
  EXPECT_FALSE(manager().IsDialogShowing());
  SettleAnimations();
  EXPECT_FALSE(popUp().gameObject().activeSelf()) << "the show's pending end does not bring it back";
}

// Two switches of the record, followed by what each gesture must then do. OK and cancel have no
// column because they close under every rule.
struct CloseRules {
  const char* name;
  bool preventEscClose;
  bool preventManualClose;
  bool closeButtonCloses;
  bool backKeyCloses;
};

class GeneralPopUpDlgCloseRules : public GeneralPopUpDlgTest, public ::testing::WithParamInterface<CloseRules> {
 protected:
  // Makes a new record for each show. The cancel button is turned on because the last part of the
  // test clicks it.
  std::shared_ptr<GeneralPopUpDlgData> RuledRecord() const {
    auto data = Record("قانون");
    data->hasCancelButton = true;
    data->preventEscClose = GetParam().preventEscClose;
    data->preventManualClose = GetParam().preventManualClose;
    return data;
  }
};

// Each gesture gets its own freshly shown dialog, so the outcome of one cannot hide that of the
// next.
TEST_P(GeneralPopUpDlgCloseRules, EachGestureClosesOnlyWhereTheRecordAllowsIt) {
  ShowSettled(kPopUp, RuledRecord());
  popUp().Close();
  EXPECT_EQ(!Open(), GetParam().closeButtonCloses) << "close button";
  // Needed where the rule refused the gesture: the dialog is then still open and the next show
  // would be dropped.
  manager().CloseAllDialogs();

  ShowSettled(kPopUp, RuledRecord());
  popUp().PressEsc(Msg::PressEsc, {});
  EXPECT_EQ(!Open(), GetParam().backKeyCloses) << "back key";
  manager().CloseAllDialogs();

  for (const bool ok : {true, false}) {
    ShowSettled(kPopUp, RuledRecord());
    ASSERT_TRUE(ok ? ClickOk() : ClickCancel());
    EXPECT_FALSE(Open()) << (ok ? "OK" : "cancel") << " closes in every case";
  }
}

// The two switches are not symmetric. NoBackKey stops the back key and leaves the close button
// working, while NoManualClose stops both, so Both expects the same as NoManualClose.
INSTANTIATE_TEST_SUITE_P(Records, GeneralPopUpDlgCloseRules,
                         ::testing::Values(CloseRules{"Free", false, false, true, true},
                                           CloseRules{"NoBackKey", true, false, true, false},
                                           CloseRules{"NoManualClose", false, true, false, false},
                                           CloseRules{"Both", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The single entry "cancel" proves two things: the dialog was no longer open when the action ran,
// and the OK action did not run.
TEST_F(GeneralPopUpDlgTest, CancelClosesFirstThenRunsItsActionOnly) {
  std::vector<std::string> ran;
  auto data = Record("لغو");
  data->hasCancelButton = true;
  data->onOkButtonClick = [&] { ran.push_back("ok"); };
  data->onCancelButtonClick = [&] { ran.push_back(popUp().isOpenning ? "cancel while open" : "cancel"); };
  ShowSettled(kPopUp, data);
  ASSERT_TRUE(ClickCancel());
  EXPECT_EQ(ran, (std::vector<std::string>{"cancel"}));
  EXPECT_FALSE(manager().IsDialogShowing());
}

// The request is not queued either for this moment or in the title: the first record's text stays
// on screen.
TEST_F(GeneralPopUpDlgTest, ASecondRequestWhileOneShowsIsDropped) {
  ShowSettled(kPopUp, Record("اول"));
  manager().ShowDialog(kPopUp, Record("دوم"), DialogType::None);
  EXPECT_EQ(Title(), "اول");
}

}  // namespace
