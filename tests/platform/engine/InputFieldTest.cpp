// Input fields: character limits in UTF-16 units, change and end listeners, focus by pointer
// and selection, typing and submitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::InputField;

// Builds one input field as a small scene: a box that takes the pointer, the field on it, and a
// label and a placeholder as its children. The constructor connects them and lets the field's
// three events append tagged entries to heard, so tests can check values and order together. Text
// arrives either by calling TypeText and Backspace directly, or by Input::InjectText and a Step()
// that passes it to the focused field. Both ways need focus first, from a click on the box or from
// ActivateInputField.
class InputFieldTest : public UiTest {
 protected:
  engine::EventSystem& events = MakeEventSystem();
  engine::Canvas& canvas = MakeCanvas("Canvas");
  // The order of these members matters: box needs canvas, and the field and both texts need box.
  engine::Image& box = MakeImage("Input", canvas.transform(), {0, 0}, {300, 60});
  InputField& field = box.gameObject().AddComponent<InputField>();
  engine::Text& label = MakeRect("Text", box.transform(), {0, 0}, {300, 60})
                            .gameObject()
                            .AddComponent<engine::Text>();
  engine::Text& placeholder = MakeRect("Placeholder", box.transform(), {0, 0}, {300, 60})
                                  .gameObject()
                                  .AddComponent<engine::Text>();
  std::vector<std::string> heard;

  InputFieldTest() {
    // Both texts cover the whole box, so they are taken out of pointer hits to let a click at the
    // centre reach the box.
    label.SetRaycastTarget(false);
    placeholder.SetRaycastTarget(false);
    field.SetTextComponent(&label);
    field.SetPlaceholder(&placeholder);
    field.onValueChanged.AddListener(
        [this](const std::string& t) { heard.push_back("changed:" + t); });
    field.onEndEdit.AddListener([this](const std::string& t) { heard.push_back("end:" + t); });
    field.onSubmit.AddListener([this](const std::string& t) { heard.push_back("submit:" + t); });
  }
};

TEST_F(InputFieldTest, SetTextIsCutToTheLimitAndShownOnTheLabel) {
  field.SetCharacterLimit(5);
  field.SetText("abcdefgh");
  EXPECT_EQ(field.text(), "abcde");
  EXPECT_EQ(label.text(), "abcde");
  EXPECT_FALSE(placeholder.enabled());
  // The listener hears the shortened text, once, and not the eight characters passed in.
  EXPECT_EQ(heard, std::vector<std::string>{"changed:abcde"});
  // Clearing without notice still brings the placeholder back, while heard keeps its single entry.
  field.SetTextWithoutNotify("");
  EXPECT_TRUE(placeholder.enabled());
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(InputFieldTest, LimitCountsUtf16UnitsAndNeverSplitsACharacter) {
  field.SetCharacterLimit(3);
  field.SetText("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");  // four Persian letters, one unit each
  // Three letters stay, six bytes in UTF-8, which shows that the limit does not count bytes.
  EXPECT_EQ(field.text(), "\xD8\xB3\xD9\x84\xD8\xA7");
  field.SetText("a\xF0\x9F\x98\x80\xF0\x9F\x98\x80");  // a and two emoji of two units each
  // The a and the first emoji use 1 + 2 = 3 units, which fills the limit, so the second emoji is
  // left out whole.
  EXPECT_EQ(field.text(), "a\xF0\x9F\x98\x80");
  // A limit of 0 means no limit, so all 300 characters stay.
  field.SetCharacterLimit(0);
  field.SetText(std::string(300, 'x'));
  EXPECT_EQ(field.text().size(), 300u);
}

TEST_F(InputFieldTest, TypingNeedsFocusAndStopsAtTheLimit) {
  field.SetCharacterLimit(4);
  // The field has no focus yet, so this text is dropped, and heard gets no entry for it either.
  field.TypeText("ab");
  EXPECT_EQ(field.text(), "");
  Click(events, Center(box));
  EXPECT_TRUE(field.isFocused());
  EXPECT_EQ(InputField::focused(), &field);
  field.TypeText("ab");
  // Only two of the four characters still fit, giving "abcd". The call is reported as one change,
  // not one for each character.
  field.TypeText("cdef");
  field.Backspace();
  EXPECT_EQ(field.text(), "abc");
  EXPECT_EQ(heard, (std::vector<std::string>{"changed:ab", "changed:abcd", "changed:abc"}));
}

TEST_F(InputFieldTest, ReturnSubmitsASingleLineField) {
  field.ActivateInputField();
  // In a single-line field the line break ends the edit, so "there" is never entered. The end of
  // the edit is reported before the submit.
  field.TypeText("hi\nthere");
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(field.text(), "hi");
  EXPECT_EQ(heard, (std::vector<std::string>{"changed:hi", "end:hi", "submit:hi"}));
}

TEST_F(InputFieldTest, MultiLineFieldTakesNewLines) {
  field.SetLineType(InputField::LineType::MultiLineNewline);
  field.ActivateInputField();
  field.TypeText("a\nb");
  EXPECT_EQ(field.text(), "a\nb");
  field.SetLineType(InputField::LineType::SingleLine);
  // Text set from code loses its line break but keeps what follows, unlike typed text, where the
  // break submits.
  field.SetText("c\nd");
  EXPECT_EQ(field.text(), "cd");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  engine::Image& elsewhere = MakeImage("Elsewhere", canvas.transform(), {0, 300}, {100, 50});
  Click(events, Center(box));
  field.TypeText("name");
  // Forgets the change event from typing, so that only what the second click causes is compared:
  // an end without a submit.
  heard.clear();
  Click(events, Center(elsewhere));
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(heard, std::vector<std::string>{"end:name"});
  EXPECT_EQ(InputField::focused(), nullptr);
}

TEST_F(InputFieldTest, ReadOnlyOrNonInteractableFieldsTakeNoTyping) {
  field.ActivateInputField();
  field.SetReadOnly(true);
  field.TypeText("x");
  // Lifted before the next restriction is set, so each of the two is shown to block typing by
  // itself.
  field.SetReadOnly(false);
  field.SetInteractable(false);
  field.TypeText("y");
  EXPECT_EQ(field.text(), "");
}

TEST_F(InputFieldTest, RemovingAllListenersSilencesTheField) {
  field.onValueChanged.RemoveAllListeners();
  field.SetText("quiet");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(field.onValueChanged.listenerCount(), 0);
}

TEST_F(InputFieldTest, TheFramesTypingGoesToTheFocusedFieldWithBackspaces) {
  // Nothing has focus in this frame, so its text is lost; it does not turn up when the field is
  // activated later.
  engine::Input::InjectText("abc");
  Step();
  EXPECT_EQ(field.text(), "");
  field.ActivateInputField();
  // Traced through: "ab", back to "a", then "ac", then a Persian letter; two backspaces remove
  // that letter and the c, and d gives "ad". One backspace takes a whole character, although the
  // letter has two bytes.
  engine::Input::InjectText("ab\bc\xD8\xB3\b\bd");
  Step();
  EXPECT_EQ(field.text(), "ad");
  EXPECT_EQ(label.text(), "ad");
  EXPECT_TRUE(field.isFocused());
  // A second frame without new input must not deliver the same text again.
  Step();
  EXPECT_EQ(field.text(), "ad");
}

TEST_F(InputFieldTest, ReturnInTheFramesTypingSubmitsAndTheRestIsDropped) {
  field.ActivateInputField();
  // The backspace comes after the line break has ended the edit, so it must not shorten "hi".
  engine::Input::InjectText("hi\nmore\b");
  Step();
  EXPECT_EQ(field.text(), "hi");
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(heard, (std::vector<std::string>{"changed:hi", "end:hi", "submit:hi"}));
}

TEST_F(InputFieldTest, FieldDestroyedWhenTheEditEndsIsSafe) {
  // Added after the constructor's listener, which has therefore noted "end:ok" before the box
  // goes.
  field.onEndEdit.AddListener(
      [this](const std::string&) { engine::Object::DestroyImmediate(&box.gameObject()); });
  field.ActivateInputField();
  // The field is destroyed while its own TypeText is still running, so no submit follows. From
  // here on the checks may use only heard and the static focused(), not field or box.
  field.TypeText("ok\n");
  EXPECT_EQ(heard, (std::vector<std::string>{"changed:ok", "end:ok"}));
  EXPECT_EQ(InputField::focused(), nullptr);
}

}  // namespace
}  // namespace engine_test
