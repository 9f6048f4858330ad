// Filling and sizing a chat row.
#include "social/chat/ChatViewItem.h"

#include <algorithm>
#include <cmath>

#include "core/config/GeneralConfig.h"
#include "core/record/ProfileHandler.h"
#include "core/text/TextLabel.h"
#include "core/text/TimeAgoPersian.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "social/chat/IChatMessageData.h"

namespace game {

// Fills a row from one message and then sizes it from the text outward: label, background, row.
// Each part is optional, and a missing one is skipped. The row reports a changed height through
// the base class's event, so a list can move its neighbours. The filled text is also kept apart
// from the label for the copy action.
void ChatViewItem::Initialize() { ChatMessageItem::Initialize(); }

void ChatViewItem::SetMessageData(const IChatMessageData* data, int /*index*/) {
  if (data == nullptr) return;
  _chatMessageData = data;
  _message = data->Text();
  SetMessage(data->Text());
  SetAvatar(data->SenderAvatarId());
  SetFrame(data->SenderFrameId());
  if (TextLabel* time = sentTime.get()) {
    const std::optional<std::string> createdAt = data->CreatedAt();
    // Rows are reused, so a message without a time must clear the label, or the previous message's
    // time would stay.
    time->SetText(createdAt ? TimeAgoPersian::GetElapsedTime(*createdAt) : std::string());
  }
  if (TextLabel* name = senderNameText.get()) {
    name->SetSupportRichText(false);
    name->SetText(data->SenderName());
  }
}

void ChatViewItem::SetMessage(const std::string& text) {
  TextLabel* label = messageText.get();
  if (label != nullptr) {
    label->SetSupportRichText(false);
    label->SetText(text);
    // The label's rectangle is read below, so the layout has to catch up with the new text first,
    // and the fitter then sets the height.
    engine::Canvas::ForceUpdateCanvases();
    if (auto* fitter = label->gameObject().GetComponent<engine::ContentSizeFitter>()) fitter->SetLayoutVertical();
  }
  engine::RectTransform* background = messageBackground.get();
  if (background == nullptr || label == nullptr) return;
  const engine::Rect size = static_cast<engine::RectTransform&>(label->transform()).rect();
  background->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, size.width + BgPaddingX);
  background->SetSizeWithCurrentAnchors(engine::Axis::Vertical, size.height + BgPaddingY);
  engine::RectTransform* row = rectTransform();
  if (row == nullptr) return;
  const float previous = row->rect().height;
  // A label 40 high gives a background of 40 + 50 = 90 and a row of 40 + 50 + 50 = 140.
  const float height = std::max(size.height + BgPaddingY + ExtraHeight, MinHeight);
  row->SetSizeWithCurrentAnchors(engine::Axis::Vertical, height);
  // Differences of one unit or less are not reported, which spares the list a new layout for
  // rounding noise.
  if (std::abs(height - previous) > 1.0f) NotifyHeightChanged();
}

void ChatViewItem::SetAvatar(const std::string& avatarId) {
  ProfileHandler* handler = profileHandler.get();
  if (handler == nullptr || !GeneralConfig::AvatarDataCollection || avatarId.empty()) return;
  if (const AvatarData* avatar = GeneralConfig::AvatarDataCollection->GetAvatarById(avatarId)) handler->Init(*avatar);
}

void ChatViewItem::SetFrame(const std::string& frameId) {
  ProfileHandler* handler = profileHandler.get();
  if (handler == nullptr || !GeneralConfig::FrameDataCollection) return;
  // Here an empty id asks for frame "0", while SetAvatar returns early on an empty id.
  const std::string id = frameId.empty() ? "0" : frameId;
  if (const FrameBorderData* frame = GeneralConfig::FrameDataCollection->GetFrameById(id)) handler->SetFrame(*frame);
}

void ChatViewItem::OnClickCopyClipBoard() { engine::Application::SetClipboard(_message); }

}  // namespace game
