// The global chat's template and its two row templates, built in code in the dialogs' look.
#include "social/chat/NakamaGlobalChatDlg.h"

#include "core/record/ProfileHandler.h"
#include "core/text/TextLabel.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogPrefabs.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "social/chat/GlobalChatMessageView.h"
#include "social/chat/InfiniteChatScrollView.h"

namespace game {
namespace {

// Registers builders for the chat dialog and its two kinds of message row, each of which assembles
// its object tree in code under a given parent. The two paths here tie them together: the rows are
// registered under them and the dialog's list is given the same strings, so a change must reach
// both uses. Small helpers place rectangles and set up labels, and the builders then hand the
// finished parts to the row and dialog components through their public fields. Registration has to
// happen before anything asks for these templates.
constexpr const char* kSelfRow = "Prefabs/UI/GlobalChatSelfMessage";
constexpr const char* kOtherRow = "Prefabs/UI/GlobalChatOtherMessage";
constexpr float kListHeight = 1150.0f;
constexpr float kTextWidth = 420.0f;
// Also sets the bubble's place in others' rows: 20 of margin, 110 of picture and a gap of 10 give
// the inset of 140 used below.
constexpr float kPicture = 110.0f;
constexpr engine::Color kOwnBubble{0.80f, 0.93f, 0.74f, 1.0f};
constexpr engine::Color kOtherBubble{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kMeta{0.45f, 0.33f, 0.24f, 1.0f};

// The cast holds because the object is created with a RectTransform as its transform.
engine::RectTransform& Rect(const std::string& name, engine::Transform& parent) {
  return static_cast<engine::RectTransform&>(engine::GameObject::Create<engine::RectTransform>(name, &parent).transform());
}

// Pinned to the row's top, on its right side (`right`) or its left side, `inset` from that edge.
void PinTop(engine::RectTransform& rect, bool right, float inset, float top, engine::Vector2 size) {
  const float x = right ? 1.0f : 0.0f;
  // Anchor and pivot share one corner, so the inset and top are plain distances from the row's
  // edges.
  rect.SetAnchors({x, 1.0f}, {x, 1.0f});
  rect.SetPivot({x, 1.0f});
  rect.SetSizeDelta(size);
  // Moving inwards is negative from the right edge, and down is negative from the top: right with
  // inset 140 and top 44 becomes (-140, -44).
  rect.SetAnchoredPosition({right ? -inset : inset, -top});
}

TextLabel& Label(engine::RectTransform& rect, int size, engine::Color color, engine::TextAnchor alignment) {
  auto& label = rect.gameObject().AddComponent<TextLabel>();
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(alignment);
  // Text wraps at the rectangle's width and may run past its height, so long messages are not cut
  // off.
  label.SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  label.SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  // Labels ignore taps, so that a tap on the words reaches the button behind them.
  label.SetRaycastTarget(false);
  return label;
}

// Others' messages sit on the right with their picture, as Persian reads; the player's own on
// the left, without a picture.
template <class Row>
engine::GameObject& BuildRow(engine::Transform& parent, bool own) {
  engine::RectTransform& root = Rect(own ? "SelfMessage" : "OtherMessage", parent);
  // Stretches across the parent's width and hangs from its top; 140 is only the starting height.
  root.SetAnchors({0, 1}, {1, 1});
  root.SetPivot({0.5f, 1});
  root.SetSizeDelta({0, 140});
  Row& row = root.gameObject().AddComponent<Row>();
  const bool right = !own;
  const float bubbleInset = own ? 20.0f : 30.0f + kPicture;
  // An ordinary if on a runtime flag, so this block is compiled for both row types and both need
  // the members it sets.
  if (!own) {
    engine::RectTransform& picture = Rect("Picture", root);
    PinTop(picture, true, 20.0f, 10.0f, {kPicture, kPicture});
    auto& handler = picture.gameObject().AddComponent<ProfileHandler>();
    engine::RectTransform& avatar = Rect("Avatar", picture);
    avatar.SetAnchors({0, 0}, {1, 1});
    // Relative to the stretched anchors, this makes the avatar 98 by 98 inside the 110 picture,
    // leaving a rim for the frame.
    avatar.SetSizeDelta({-12, -12});
    handler.avatarImage = &avatar.gameObject().AddComponent<engine::Image>();
    engine::RectTransform& frame = Rect("Frame", picture);
    frame.SetAnchors({0, 0}, {1, 1});
    frame.SetSizeDelta({0, 0});
    auto& frameImage = frame.gameObject().AddComponent<engine::Image>();
    // An image without a picture draws as a plain rectangle, which would cover the avatar, so the
    // frame starts switched off.
    frameImage.SetEnabled(false);
    handler.frameImage = &frameImage;
    row.profileHandler = &handler;
    engine::RectTransform& name = Rect("SenderName", root);
    PinTop(name, true, bubbleInset + 10.0f, 4.0f, {kTextWidth, 40});
    row.senderNameText = &Label(name, 30, kMeta, engine::TextAnchor::UpperRight);
  }
  engine::RectTransform& bubble = Rect("Bubble", root);
  // Starts at 44, exactly where the name ends (4 + 40), and is 20 wider than the text, which
  // leaves 10 on each side. With its starting height of 90 it ends at 134, within the row's 140.
  PinTop(bubble, right, bubbleInset, 44.0f, {kTextWidth + 20.0f, 90});
  auto& bubbleImage = bubble.gameObject().AddComponent<engine::Image>();
  bubbleImage.SetColor(own ? kOwnBubble : kOtherBubble);
  // Tapping the bubble copies its text.
  auto& copy = bubble.gameObject().AddComponent<engine::Button>();
  engine::Handle<Row> self(row);
  copy.onClick.AddListener([self] {
    if (Row* r = self.get()) r->OnClickCopyClipBoard();
  });
  row.messageBackground = &bubble;
  engine::RectTransform& text = Rect("Text", bubble);
  text.SetAnchors({0.5f, 1}, {0.5f, 1});
  text.SetPivot({0.5f, 1});
  text.SetSizeDelta({kTextWidth, 40});
  text.SetAnchoredPosition({0, -18});
  row.messageText = &Label(text, 38, DialogLook::kBodyText, engine::TextAnchor::UpperRight);
  // Only the height follows the content; the width stays at 420, which is what makes the text
  // wrap.
  text.gameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  engine::RectTransform& time = Rect("SentTime", root);
  // On the line above the bubble, across from the name.
  PinTop(time, !right, 20.0f, 6.0f, {220, 36});
  // Aligned to the outer edge it is pinned to: left in others' rows, right in the player's own.
  row.sentTime = &Label(time, 26, kMeta, right ? engine::TextAnchor::UpperLeft : engine::TextAnchor::UpperRight);
  // Decided at compile time, so ChatViewItem does not need the options members used here.
  if constexpr (std::is_same_v<Row, GlobalChatMessageView>) {
    engine::RectTransform& more = Rect("More", root);
    PinTop(more, false, 20.0f, 90.0f, {70, 70});
    more.gameObject().AddComponent<engine::Image>().SetColor(DialogLook::kSecondary);
    auto& moreButton = more.gameObject().AddComponent<engine::Button>();
    engine::RectTransform& dots = Rect("Dots", more);
    dots.SetAnchors({0, 0}, {1, 1});
    dots.SetSizeDelta({0, 0});
    Label(dots, 40, DialogLook::kButtonText, engine::TextAnchor::MiddleCenter).SetText("...");
    moreButton.onClick.AddListener([self] {
      if (Row* r = self.get()) r->OnMoreOptionClicked();
    });
    // Gives the row the button's rectangle as the point its options refer to.
    row._optionTargetPointRect = &more;
  }
  return root.gameObject();
}

}  // namespace

void NakamaGlobalChatDlg::RegisterPrefab() {
  // The row type and the flag must agree: the flag picks the side, colour and picture, the type
  // picks the component.
  engine::Prefabs::Register(kSelfRow, [](engine::Transform& parent) -> engine::GameObject& {
    return BuildRow<ChatViewItem>(parent, true);
  });
  engine::Prefabs::Register(kOtherRow, [](engine::Transform& parent) -> engine::GameObject& {
    return BuildRow<GlobalChatMessageView>(parent, false);
  });
  engine::Prefabs::Register(DialogResourcePath(DialogType::GlobalChatDlg), [](engine::Transform& parent) -> engine::GameObject& {
    DialogLook look(parent, DialogType::GlobalChatDlg);
    // The fields of this component are filled in below. Its Awake adds listeners only for handles
    // that are set by then, and skips the others silently.
    NakamaGlobalChatDlg& dialog = look.AddDialog<NakamaGlobalChatDlg>();
    look.title().SetText("گفتگوی همگانی");
    engine::Button& close = look.AddCloseButton();
    engine::Handle<NakamaGlobalChatDlg> self(dialog);
    close.onClick.AddListener([self] {
      if (NakamaGlobalChatDlg* d = self.get()) d->Close(true);
    });
    engine::RectTransform& members = look.AddRow("Members", 50);
    engine::RectTransform& count = Rect("Count", members);
    count.SetAnchors({0, 0}, {1, 1});
    count.SetSizeDelta({0, 0});
    dialog._onlineMembersText = &Label(count, 32, kMeta, engine::TextAnchor::MiddleRight);
    // Stands until the first count, which needs a joined channel; 1 is also the lowest number the
    // count can give.
    dialog._onlineMembersText->SetText("1");

    engine::RectTransform& list = look.AddRow("Messages", kListHeight);
    list.gameObject().AddComponent<engine::Image>().SetColor({0.93f, 0.87f, 0.76f, 1.0f});
    engine::RectTransform& content = Rect("Content", list);
    // Full width and pinned to the top with no height of its own; the list sets the height from
    // its messages.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    // Goes on the same object as the list component and before it, with its content already set,
    // because the list works through this scroll view.
    auto& scroll = list.gameObject().AddComponent<engine::ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
    auto& view = list.gameObject().AddComponent<InfiniteChatScrollView>();
    view.selfMessagePrefab = kSelfRow;
    view.otherMessagePrefab = kOtherRow;
    view.forceFullWidth = true;
    dialog.scrollView = &view;

    // Named, so that scripts and the screen reader find them.
    dialog.inputField = &look.AddInputField("پیام خود را بنویسید...");
    dialog.inputField->gameObject().SetName("ChatInput");
    dialog.sendButton = &look.AddButton("ارسال", ButtonStyle::Primary);
    dialog.sendButton->gameObject().SetName("SendBtn");
    // Built in every case; Show hides it when there are no rules to read.
    dialog._rulesButton = &look.AddButton("قوانین", ButtonStyle::Secondary);
    dialog._rulesButton->gameObject().SetName("RulesBtn");
    return look.root();
  });
}

}  // namespace game
