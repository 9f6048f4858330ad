// The companion dialog: its template, the conversation and the sends.
#include "social/chat/AIChatBotDialogue.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/config/GeneralConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "core/text/TextUtility.h"
#include "core/ui/UiRects.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/DialogPrefabs.h"
#include "dialogs/FixedLayoutSize.h"
#include "engine/math/Random.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "online/core/AsyncTask.h"
#include "social/chat/AIChatMessageItem.h"
#include "social/chat/ReactionMappingSystem.h"

namespace game {

namespace {

constexpr const char* kTag = "[AIChatBotDialogue] ";
constexpr const char* kTitle = "همراه هوشمند";
constexpr const char* kPlaceholder = "پیامت را اینجا بنویس...";
constexpr const char* kSendLabel = "ارسال";
constexpr const char* kFortuneChipTitle = "فال پلمور";
// What the companion says after a failed send.
constexpr const char* kErrorMessage = "ببخشید، الان نتونستم جواب بدم. کمی بعد دوباره امتحان کن.";

constexpr float kPictureSize = 300.0f;
constexpr float kListHeight = 820.0f;
// The row is 96 high and the chips 84, so 12 units of height stay free around them.
constexpr float kChipRowHeight = 96.0f;
constexpr float kChipHeight = 84.0f;
constexpr float kBubbleFontSize = 40.0f;
constexpr engine::Color kPlayerBubble{0.86f, 0.95f, 0.80f, 1.0f};
constexpr engine::Color kCompanionBubble{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kChip{0.93f, 0.62f, 0.16f, 1.0f};
constexpr engine::Color kListBackground{0.95f, 0.90f, 0.80f, 1.0f};

// The second part of each pair is the ending of a texture name, so "glad" is loaded from
// Textures/ChatBot/companion_glad. A new mood needs its pair here to get a picture of its own.
constexpr std::pair<CharacterReactionType, const char*> kMoodPictures[] = {
    {CharacterReactionType::common, "common"},       {CharacterReactionType::glad, "glad"},
    {CharacterReactionType::laugh, "laugh"},         {CharacterReactionType::surprised, "surprised"},
    {CharacterReactionType::worried, "worried"},     {CharacterReactionType::thinking, "thinking"},
};

// A Persian text in any language: a game label shapes it itself while the game is in Persian,
// a plain one is given it shaped.
void Persian(engine::Text& label, const std::string& text) {
  // Both conditions must hold before the raw text is handed over: the label is a game label, and
  // the current language is Unknown, the value that stands for Persian here. In every other case
  // the text goes through the adapter below, so it is shaped exactly once.
  if (dynamic_cast<TextLabel*>(&label) != nullptr &&
      LanguageConfig::GetCurrentLanguage() == engine::SystemLanguage::Unknown) {
    label.SetText(text);
    return;
  }
  TextUtility::SetTranslatedText(*TextLabel::Adapter(label), text, true);
}

// White space at both ends gone, as the platform's own trimming did.
std::string Trimmed(const std::string& text) {
  // The trimming works on UTF-16 code units, so the UTF-8 text is converted, trimmed and converted
  // back.
  const std::u16string trimmed = ReactionMappingSystem::Trim(ReactionMappingSystem::ToUtf16(text));
  return ReactionMappingSystem::ToUtf8(trimmed);
}

// One chip under `parent`: a rounded button with its title, of the given kind.
ChatBotSuggestionBox& BuildChip(engine::Transform& parent, ChatTagType kind, const std::string& title) {
  engine::RectTransform& rect = MakeRect(kind == ChatTagType::Pelmor ? "PelmorChip" : "SuggestionChip", parent);
  rect.SetSizeDelta({260.0f, kChipHeight});
  auto& background = rect.gameObject().AddComponent<engine::Image>();
  background.SetColor(kind == ChatTagType::Pelmor ? DialogLook::kPrimary : kChip);
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  button.SetTargetGraphic(&background);
  engine::RectTransform& labelRect = MakeRect("Title", rect);
  Stretch(labelRect, 16, 16, 4, 4);
  auto& label = labelRect.gameObject().AddComponent<engine::Text>();
  label.SetFontSize(34);
  label.SetColor(DialogLook::kButtonText);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  // The label lies over the button, so it must not take the presses meant for the background under
  // it.
  label.SetRaycastTarget(false);
  auto& chip = rect.gameObject().AddComponent<ChatBotSuggestionBox>();
  chip._chatTagType = kind;
  chip._titleText = &label;
  chip._button = &button;
  auto& size = rect.gameObject().AddComponent<FixedLayoutSize>();
  size.height = kChipHeight;
  size.width = 260.0f;
  // An empty title leaves the chip without Init and at its 260 width. Otherwise Init comes first,
  // because the preferred width is measured from the label afterwards. A label 200 wide gives 248
  // and the chip stays at 260; one 300 wide gives 348 and the chip grows to that.
  if (!title.empty()) {
    chip.Init(title);
    // A title longer than the chip widens it.
    size.width = std::max(size.width, label.preferredWidth() + 48.0f);
  }
  return chip;
}

// One bubble row under the list's content: the background on its speaker's side, the label in it.
AIChatMessageItem& BuildRow(engine::Transform& content, bool self) {
  engine::RectTransform& row = MakeRect(self ? "PlayerBubble" : "CompanionBubble", content);
  engine::RectTransform& background = MakeRect("Background", row);
  // The player's bubbles stand at the right, the companion's at the left.
  const float side = self ? 1.0f : 0.0f;
  // Anchors and pivot sit on the same edge, so a bubble that changes its width keeps its outer
  // edge in place and grows towards the middle of the row.
  background.SetAnchors({side, 0.5f}, {side, 0.5f});
  background.SetPivot({side, 0.5f});
  background.SetAnchoredPosition({self ? -24.0f : 24.0f, 0.0f});
  auto& image = background.gameObject().AddComponent<engine::Image>();
  image.SetColor(self ? kPlayerBubble : kCompanionBubble);
  image.SetRaycastTarget(false);
  engine::RectTransform& labelRect = MakeRect("Text", background);
  labelRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  labelRect.SetSizeDelta({620.0f, 50.0f});
  auto& label = labelRect.gameObject().AddComponent<engine::Text>();
  label.SetFontSize(static_cast<int>(kBubbleFontSize));
  label.SetColor(DialogLook::kBodyText);
  label.SetLineSpacing(1.1f);
  // Persian reads from the right.
  label.SetAlignment(engine::TextAnchor::MiddleRight);
  label.SetRaycastTarget(false);
  auto& item = row.gameObject().AddComponent<AIChatMessageItem>();
  item.messageText = &label;
  item.messageBackground = &background;
  // This repeats the anchored position set above, 24 units inward from the speaker's edge; change
  // both together.
  item.backgroundOffset = {self ? -24.0f : 24.0f, 0.0f};
  return item;
}

}  // namespace

// --- ChatMsgAdapter ---

ChatMsgAdapter::ChatMsgAdapter(std::shared_ptr<const ChatMsg> message, const ChatPersonInfo* person)
    : message_(std::move(message)) {
  // The accessors dereference the message without a check of their own, so this test is what lets
  // them do so.
  if (!message_) throw std::invalid_argument("ChatMsgAdapter needs a message");
  // The speaker is copied, so the adapter stays usable even if the dialog's person entry changes
  // or goes away. Without a speaker, avatar and frame come back empty.
  if (person != nullptr) person_ = *person;
}

// With no speaker given, the name is picked from the message's person id, using the same two names
// that InitializeAIChat registers.
std::string ChatMsgAdapter::SenderName() const {
  if (person_) return person_->name;
  return message_->personId == AIChatBotDialogue::kCompanion ? "AI Assistant" : "You";
}

// --- the template ---

void AIChatBotDialogue::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::ChatBotDlg), &AIChatBotDialogue::Build);
}

// Puts the template together from top to bottom: picture, message list, chips, input line, send
// button. Along the way it stores the handles that the dialog's methods work through. Only the
// close button gets its handler here; the send button and the input line are wired in
// InitializeAIChat.
engine::GameObject& AIChatBotDialogue::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::ChatBotDlg);
  AIChatBotDialogue& dialog = look.AddDialog<AIChatBotDialogue>();
  Persian(look.title(), kTitle);
  // The listener holds a handle, not a reference, so a press that arrives after the dialog is gone
  // is simply dropped.
  const engine::Handle<AIChatBotDialogue> self(dialog);
  look.AddCloseButton().onClick.AddListener([self] {
    if (self) self->CloseChatBotDialog();
  });

  engine::Image& picture = look.AddIcon({kPictureSize, kPictureSize});
  picture.gameObject().SetName("CompanionPicture");
  auto& helper = picture.gameObject().AddComponent<AIBotCharacterReactionHelper>();
  helper._characterImage = &picture;
  for (const auto& [mood, name] : kMoodPictures) {
    // A mood whose sprite does not load gets no entry, which leaves it to the helper's common
    // picture.
    if (auto sprite = engine::Resources::LoadSprite(std::string("Textures/ChatBot/companion_") + name)) {
      helper._characterReactionList.push_back({mood, *sprite});
    }
  }
  dialog._botCharacterReactionHelper = &helper;

  engine::RectTransform& scroll = look.AddRow("MessageList", kListHeight);
  scroll.gameObject().AddComponent<engine::Image>().SetColor(kListBackground);
  auto& scrollRect = scroll.gameObject().AddComponent<engine::ScrollRect>();
  scrollRect.SetHorizontal(false);
  scrollRect.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  engine::RectTransform& viewport = MakeRect("Viewport", scroll);
  Stretch(viewport, 0, 0, 8, 8);
  viewport.gameObject().AddComponent<engine::Image>().SetColor(engine::Color::clear());
  engine::RectTransform& content = MakeRect("Content", viewport);
  // The content spans the width of the viewport and hangs from its top edge, with the pivot there
  // too, so added rows make it grow downwards.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetOffsetMin({0, 0});
  content.SetOffsetMax({0, 0});
  auto& column = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetChildControlWidth(true);
  column.SetChildControlHeight(true);
  column.SetChildForceExpandWidth(true);
  // Rows keep their own height and are not stretched to fill the list. The fitter below then makes
  // the content as tall as its rows together, which is what gives the scroll view its range.
  column.SetChildForceExpandHeight(false);
  content.gameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  scrollRect.SetViewport(&viewport);
  scrollRect.SetContent(&content);
  dialog.messageScroll = &scrollRect;
  dialog.messageContent = &content;

  engine::RectTransform& chips = look.AddRow("Suggestions", kChipRowHeight);
  auto& chipRow = chips.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  chipRow.SetSpacing(20);
  chipRow.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  // The row sets the width of its chips, so a chip widened for a long title is respected, while
  // the height stays the one BuildChip gave it.
  chipRow.SetChildControlWidth(true);
  chipRow.SetChildControlHeight(false);
  chipRow.SetChildForceExpandWidth(false);
  chipRow.SetChildForceExpandHeight(false);
  // The layout's own chip: the poetry fortune, whatever the game data offers.
  BuildChip(chips, ChatTagType::Pelmor, kFortuneChipTitle);
  dialog._suggestionContainer = &chips;

  engine::InputField& input = look.AddInputField("");
  input.gameObject().SetName("ChatInput");
  // The input line is created with an empty hint, and the Persian one is set only if the
  // placeholder is a text.
  if (auto* hint = dynamic_cast<engine::Text*>(input.placeholder())) Persian(*hint, kPlaceholder);
  dialog.inputField = &input;
  engine::Button& send = look.AddButton(kSendLabel, ButtonStyle::Primary);
  send.gameObject().SetName("SendButton");
  if (TextLabel* label = DialogLook::LabelOf(send)) Persian(*label, kSendLabel);
  dialog.sendButton = &send;
  // HandleChatBotError shows this text to the player; the technical error goes to the log alone.
  dialog.aiConfig.ErrorMessage = kErrorMessage;
  return look.root();
}

// --- waking, starting, opening ---

void AIChatBotDialogue::Awake() {
  BaseDialog::Awake();
  // A later dialog takes over the instance, which is why OnDestroy checks before it clears it.
  instance_ = this;
}

// The conversation is set up before the client's events are connected, so a reply finds the
// speakers and the list ready. Without a client the welcome and the chips are still there, but no
// event is subscribed.
void AIChatBotDialogue::Start() {
  BaseDialog::Start();
  InitializeAIChat();
  NakamaChatbotHandler* client = NakamaChatbotHandler::Instance();
  if (client == nullptr) {
    engine::Debug::LogWarning(std::string(kTag) + "NakamaChatbotHandler not found; the companion cannot answer");
    return;
  }
  client_ = client;
  // Each listener below tests this handle first, because the client can outlive the dialog.
  const engine::Handle<AIChatBotDialogue> self(this);
  // The index of each token belongs to one event, and OnDestroy removes them by the same index, so
  // keep the two lists in step. A refreshed or a failed status leads to the same new layout; only
  // the failure is logged.
  tokens_[0] = client->OnChatStatusRefreshed.Add([self](const ChatStatusData&) {
    if (self) self->StartCoroutine(self->LayoutRefresh());
  });
  tokens_[1] = client->OnChatStatusRefreshFailed.Add([self](const std::string& error) {
    engine::Debug::LogWarning(std::string(kTag) + "Failed to refresh chat status: " + error);
    if (self) self->StartCoroutine(self->LayoutRefresh());
  });
  tokens_[2] = client->OnChatbotMessageReceived.Add([self](const ChatbotMessageData& reply) {
    if (self) self->ProcessChatBotResponse(reply);
  });
  tokens_[3] = client->OnChatbotMessageFailed.Add([self](const std::string& error) {
    engine::Debug::LogError(std::string(kTag) + "OnChatBotResponseFailed called with error: " + error);
    if (self) self->HandleChatBotError(error);
  });
}

void AIChatBotDialogue::OnDestroy() {
  // The handle is empty when Start found no client or the client has gone since; then there is
  // nothing to unsubscribe from.
  if (NakamaChatbotHandler* client = client_.get()) {
    client->OnChatStatusRefreshed.Remove(tokens_[0]);
    client->OnChatStatusRefreshFailed.Remove(tokens_[1]);
    client->OnChatbotMessageReceived.Remove(tokens_[2]);
    client->OnChatbotMessageFailed.Remove(tokens_[3]);
  }
  mChatMsgList.clear();
  // Cleared only while it still points here, so destroying an older dialog does not take the
  // instance from a newer one.
  if (instance_.get() == this) instance_.reset();
}

void AIChatBotDialogue::InitializeAIChat() {
  if (initialized_) return;
  // Set before the checks, so a setup that fails them is not tried again and the listeners can't
  // be added twice.
  initialized_ = true;
  // Chips and speakers are prepared even if the checks below fail.
  InitSuggestionBox();
  mPersonInfoDict[kPlayer] = ChatPersonInfo{kPlayer, "You", "user_icon", "", ""};
  mPersonInfoDict[kCompanion] = ChatPersonInfo{kCompanion, "AI Assistant", "ai_icon", "", ""};
  // The checks run to the end before giving up, so one start logs every missing piece. After a
  // failure no send listener is attached and no welcome is shown.
  bool valid = true;
  if (!hasAiConfig) {
    engine::Debug::LogError("AI Config is null");
    valid = false;
  }
  if (!messageScroll || !messageContent) {
    engine::Debug::LogError("Infinite Chat Scroll View is not assigned");
    valid = false;
  }
  if (!inputField) {
    engine::Debug::LogError("Input Field is not assigned");
    valid = false;
  }
  if (!valid) {
    engine::Debug::LogError("AI Chat configuration is invalid. Please check your API settings.");
    return;
  }
  configValid_ = true;
  const engine::Handle<AIChatBotDialogue> self(this);
  if (sendButton) {
    sendButton->onClick.AddListener([self] {
      if (self) self->OnSendClicked();
    });
  }
  // Submitting the line takes the same road as the button, so the waiting check and the trimming
  // in OnSendClicked apply to both.
  inputField->onSubmit.AddListener([self](const std::string&) {
    if (self) self->OnSendClicked();
  });
  if (_botCharacterReactionHelper) _botCharacterReactionHelper->InitCharacterBaseOnReaction(CharacterReactionType::common);
  std::string welcome;
  if (const std::shared_ptr<Config>& config = GeneralConfig::GameConfig; config && config->ChatBot) {
    welcome = config->ChatBot->welcome_message;
  }
  AddMessage(kCompanion, welcome);
}

void AIChatBotDialogue::InitSuggestionBox() {
  if (!_suggestionContainer) return;
  std::vector<std::string> titles;
  if (const std::shared_ptr<Config>& config = GeneralConfig::GameConfig; config && config->ChatBot) {
    titles = config->ChatBot->temlplate_messages;
  }
  // With no titles configured, the row keeps just the template's fortune chip.
  if (titles.empty()) return;
  // A random key per title, equal keys keeping the configured order; the first two are shown.
  std::vector<std::pair<int, std::size_t>> keyed;
  // The index travels with its key, so the titles themselves are not moved. Keys 40, 7 and 40 for
  // titles 0, 1 and 2 sort to 1, 0, 2, and the chips show titles 1 and 0.
  for (std::size_t i = 0; i < titles.size(); ++i) keyed.emplace_back(engine::Random::Range(0, 100), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A single title gives a single chip.
  for (std::size_t n = 0; n < keyed.size() && n < 2; ++n) {
    ChatBotSuggestionBox& chip = BuildChip(*_suggestionContainer, ChatTagType::None, titles[keyed[n].second]);
    chips_.emplace_back(chip);
  }
  // The new chips are laid out at once, so the row has its widths without waiting for the next
  // layout pass.
  engine::Canvas::ForceUpdateCanvases();
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_suggestionContainer);
}

// The dialog opens only when the game configuration has a chat section marked active; a missing
// configuration or section counts as inactive. The screen is turned before the base dialog shows,
// and the layout is refreshed once it is showing.
void AIChatBotDialogue::Show(const std::any& obj) {
  const std::shared_ptr<Config>& config = GeneralConfig::GameConfig;
  if (config && config->ChatBot && config->ChatBot->is_active) {
    GeneralConfig::ChangeScreenRotationOrientation(true);
    BaseDialog::Show(obj);
    StartCoroutine(LayoutRefresh());
    return;
  }
  // The logged value is True or False when the section exists and empty when it does not, which
  // tells the two cases apart.
  engine::Debug::LogError("ChatBot is not active (is_active: " +
                          std::string(config && config->ChatBot ? (config->ChatBot->is_active ? "True" : "False") : "") +
                          ") - cannot show dialog");
  // Switched off since the opening asked: the player is told the companion cannot be reached.
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::ChatBotDlg, false, false);
    manager->ShowDialog(DialogType::LostNetworkDlg, std::any(), DialogType::None);
  }
}

void AIChatBotDialogue::PressEsc(MessageDispatcherType, const BusMessage&) { CloseChatBotDialog(); }

// --- the conversation ---

std::optional<ChatMsgAdapter> AIChatBotDialogue::GetMessage(int index) const {
  // Any index outside 0 to count minus one, negative ones included, gives no message instead of an
  // error.
  if (index < 0 || index >= GetMessageCount()) return std::nullopt;
  const std::shared_ptr<ChatMsg>& message = mChatMsgList[static_cast<std::size_t>(index)];
  // An unknown speaker passes as null, and the adapter then uses its fallback names.
  return ChatMsgAdapter(message, GetPersonInfo(message->personId));
}

bool AIChatBotDialogue::IsMessageFromSelf(int index) const {
  if (index < 0 || index >= GetMessageCount()) return false;
  return mChatMsgList[static_cast<std::size_t>(index)]->personId == kPlayer;
}

const ChatPersonInfo* AIChatBotDialogue::GetPersonInfo(int32_t id) const {
  const auto it = mPersonInfoDict.find(id);
  return it == mPersonInfoDict.end() ? nullptr : &it->second;
}

std::vector<AIChatMessageItem*> AIChatBotDialogue::Rows() const {
  std::vector<AIChatMessageItem*> out;
  for (const auto& row : rows_) {
    // Rows already destroyed are left out, so a position in the result may differ from the message
    // index. An entry can be null if a row lacks its item component, and PlaceRows checks for
    // that.
    if (row) out.push_back(row->GetComponent<AIChatMessageItem>());
  }
  return out;
}

// The one way a message enters the conversation: stored first, then given a bubble. Messages and
// rows are appended and removed in pairs, so the same position in both lists means the same
// message.
void AIChatBotDialogue::AddMessage(int32_t personId, const std::string& text) {
  auto message = std::make_shared<ChatMsg>();
  message->personId = personId;
  message->text = text;
  mChatMsgList.push_back(message);
  if (messageContent) {
    AIChatMessageItem& row = BuildRow(*messageContent, personId == kPlayer);
    rows_.emplace_back(&row.gameObject());
    const ChatMsgAdapter adapter(message, GetPersonInfo(personId));
    // The message is already in the list, so its own index is the count minus one: the third
    // message gets 2.
    row.SetMessageData(&adapter, GetMessageCount() - 1);
    StartCoroutine(DelayedScroll());
  }
  // The player's first message hides the whole suggestion row, the fortune chip included.
  // Companion messages, such as the welcome, leave it up.
  if (personId == kPlayer && _suggestionContainer && _suggestionContainer->gameObject().activeSelf()) {
    _suggestionContainer->gameObject().SetActive(false);
  }
}

// Drops all bubbles and makes them again from the stored messages, which restores the pairing of
// rows and messages.
void AIChatBotDialogue::RebuildRows() {
  for (const auto& row : rows_) {
    if (row) engine::Object::Destroy(row.get());
  }
  rows_.clear();
  if (!messageContent) return;
  for (int i = 0; i < GetMessageCount(); ++i) {
    const std::shared_ptr<ChatMsg>& message = mChatMsgList[static_cast<std::size_t>(i)];
    AIChatMessageItem& row = BuildRow(*messageContent, message->personId == kPlayer);
    rows_.emplace_back(&row.gameObject());
    const ChatMsgAdapter adapter(message, GetPersonInfo(message->personId));
    row.SetMessageData(&adapter, i);
  }
}

void AIChatBotDialogue::ClearAllMessages() {
  // The messages must go first: RebuildRows makes a bubble for each one still stored.
  mChatMsgList.clear();
  RebuildRows();
}

// Takes the typing bubble away, but only if it is the last message, so callers run this before
// they add the reply or the error. It is recognised by both speaker and text, so a player who
// types the same words keeps the message.
void AIChatBotDialogue::RemoveTypingIndicator() {
  if (mChatMsgList.empty()) return;
  const ChatMsg& last = *mChatMsgList.back();
  if (last.personId != kCompanion || last.text != kTypingText) return;
  // `last` refers into the removed message and must not be read after this.
  mChatMsgList.pop_back();
  if (!rows_.empty()) {
    // The row may already be destroyed; its entry is removed all the same to keep the two lists
    // equally long.
    if (rows_.back()) engine::Object::Destroy(rows_.back().get());
    rows_.pop_back();
  }
}

// --- sending ---

void AIChatBotDialogue::OnSendClicked() {
  // While a reply is awaited the press does nothing, and the typed text stays in the line.
  if (!inputField || isWaitingForResponse_) return;
  const std::string text = Trimmed(inputField->text());
  // White space alone is no message: nothing is shown and nothing is sent.
  if (text.empty()) return;
  // The text was copied above, so clearing the line does not lose it. The bubble and the request
  // both get the trimmed copy.
  inputField->SetText("");
  ScheduleInputBlur();
  AddMessage(kPlayer, text);
  SendToCompanion(text);
  // Comes after the send, because SendToCompanion decides whether a reply is now awaited.
  UpdateSendButton();
}

void AIChatBotDialogue::AddSuggestionMessage(const std::string& userMessage, const std::string& prompt) {
  ScheduleInputBlur();
  AddMessage(kPlayer, userMessage);
  // The bubble and the request differ here: the player sees the short message while the companion
  // receives the prompt.
  SendToCompanion(prompt);
  UpdateSendButton();
}

void AIChatBotDialogue::SendToCompanion(const std::string& text) {
  if (isWaitingForResponse_) {
    engine::Debug::LogWarning(std::string(kTag) + "Already waiting for AI response, ignoring new request");
    return;
  }
  // From here until the reply or an error, further requests are turned away.
  // ProcessChatBotResponse and HandleChatBotError lift this.
  isWaitingForResponse_ = true;
  if (_botCharacterReactionHelper) _botCharacterReactionHelper->InitCharacterBaseOnReaction(CharacterReactionType::thinking);
  // Added after the player's own bubble, so that it ends the list, where RemoveTypingIndicator
  // looks for it.
  AddMessage(kCompanion, kTypingText);
  // The client found in Start is preferred, since the dialog's listeners are attached to that one.
  NakamaChatbotHandler* client = client_ ? client_.get() : NakamaChatbotHandler::Instance();
  if (client == nullptr) {
    engine::Debug::LogError(std::string(kTag) + "NakamaChatbotHandler.Instance is null!");
    // Nothing was sent, so no event will come to end the wait; the typing bubble and the flag are
    // taken back here.
    RemoveTypingIndicator();
    isWaitingForResponse_ = false;
    return;
  }
  // The task only tells how the call ended. The reply itself arrives through the client's received
  // event.
  StartCoroutine(SendRoutine(client->SendChatbotMessageAsync(text)));
}

// The future is taken by value, so the routine owns it for as long as it waits. `outcome` also
// lives in the routine, which keeps it valid while the awaited call fills it.
engine::Routine AIChatBotDialogue::SendRoutine(std::shared_future<bool> task) {
  AsyncTask::Outcome<bool> outcome;
  co_await AsyncTask::Await(std::move(task), outcome);
  // The reply or the failure came through the client's events before the task ended.
  if (outcome.state == AsyncTask::Outcome<bool>::State::Faulted ||
      outcome.state == AsyncTask::Outcome<bool>::State::Unreadable) {
    // Only a task that threw or could not be read is handled here. One that ends with false is
    // left alone, because its failure is reported through the client's failed event.
    engine::Debug::LogError(std::string(kTag) + "SendChatbotMessageAsync failed with exception: " + outcome.error);
    HandleChatBotError(outcome.error.empty() ? "Unknown error" : outcome.error);
  }
}

void AIChatBotDialogue::UpdateSendButton() {
  if (sendButton) sendButton->SetInteractable(!isWaitingForResponse_);
}

void AIChatBotDialogue::ScheduleInputBlur() { StartCoroutine(BlurInput()); }

engine::Routine AIChatBotDialogue::BlurInput() {
  // The blur waits a frame so that it runs after the press or submit that asked for it. The input
  // field may be gone by then, hence the check that follows.
  co_await engine::NextFrame{};
  if (!inputField) co_return;
  inputField->DeactivateInputField();
  if (engine::EventSystem* events = engine::EventSystem::current();
      events != nullptr && events->currentSelectedGameObject() == &inputField->gameObject()) {
    // The selection is dropped only if the input line still holds it; anything selected in the
    // meantime keeps its focus.
    events->SetSelectedGameObject(nullptr);
  }
}

// Puts a plain space in place of each zero-width non-joiner in a reply.
std::string AIChatBotDialogue::FixHalfSpace(const std::string& text) {
  std::string out = text;
  const std::string zwnj = "\u200C";
  // The joiner takes three bytes in UTF-8 and the space one, so the text shrinks by two each time:
  // a letter, a joiner and a letter go from 5 bytes to 3. The search resumes one byte on, just
  // past the new space, so two joiners in a row are both replaced.
  for (std::size_t at = out.find(zwnj); at != std::string::npos; at = out.find(zwnj, at + 1)) {
    out.replace(at, zwnj.size(), " ");
  }
  return out;
}

std::string AIChatBotDialogue::ToPersianNumbers(const std::string& text) {
  return LanguageConfig::PersianDigits(text);
}

// Ends a successful wait. The typing bubble goes first, since it is only found at the end of the
// list; then come the mood sent with the reply and the cleaned text.
void AIChatBotDialogue::ProcessChatBotResponse(const ChatbotMessageData& reply) {
  RemoveTypingIndicator();
  if (_botCharacterReactionHelper) _botCharacterReactionHelper->InitCharacterBaseOnReaction(reply.reply_mode);
  AddMessage(kCompanion, FixHalfSpace(reply.reply_message));
  StartCoroutine(LayoutRefresh());
  // The flag must be cleared before the button is updated, as the button's state is read from it.
  isWaitingForResponse_ = false;
  UpdateSendButton();
}

// Ends a failed wait, reached both from the client's failed event and from a task that threw. The
// steps mirror those of a reply, with the worried picture and the configured message.
void AIChatBotDialogue::HandleChatBotError(const std::string& error) {
  RemoveTypingIndicator();
  engine::Debug::LogError("Chatbot API Error: " + error);
  if (_botCharacterReactionHelper) _botCharacterReactionHelper->InitCharacterBaseOnReaction(CharacterReactionType::worried);
  AddMessage(kCompanion, aiConfig.ErrorMessage);
  isWaitingForResponse_ = false;
  UpdateSendButton();
}

void AIChatBotDialogue::ShowUserNotRegisteredMessage() {
  // Only a notice: it neither starts nor ends a wait.
  AddMessage(kCompanion, kNotReadyText);
  if (_botCharacterReactionHelper) _botCharacterReactionHelper->InitCharacterBaseOnReaction(CharacterReactionType::worried);
}

// --- layout ---

engine::Routine AIChatBotDialogue::LayoutRefresh() {
  // Waits for the end of the frame so that changes made during it are part of the layout.
  co_await engine::WaitForEndOfFrame{};
  engine::Canvas::ForceUpdateCanvases();
  PlaceRows();
  // A vertical position of 0 is the bottom of the list, where the newest message is; with no
  // messages the position is left alone.
  if (messageScroll && GetMessageCount() > 0) messageScroll->SetVerticalNormalizedPosition(0.0f);
  // The chip row is rebuilt a frame later, after the first pass has settled the widths around it.
  co_await engine::WaitForEndOfFrame{};
  if (_suggestionContainer) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_suggestionContainer);
  engine::Canvas::ForceUpdateCanvases();
}

engine::Routine AIChatBotDialogue::DelayedScroll() {
  co_await engine::WaitForEndOfFrame{};
  engine::Canvas::ForceUpdateCanvases();
  // The second wait gives the new bubble one full layout pass before the rows are placed.
  // Scrolling comes last, because the bottom is only known once the content has its final height.
  co_await engine::WaitForEndOfFrame{};
  PlaceRows();
  if (messageScroll) messageScroll->SetVerticalNormalizedPosition(0.0f);
}

void AIChatBotDialogue::PlaceRows() {
  if (!messageContent) return;
  // The rebuild must come before the loop, since the bubbles are fitted within the row widths it
  // produces.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*messageContent);
  // The rows have their widths now: each bubble goes to its side again.
  for (AIChatMessageItem* row : Rows()) {
    if (row != nullptr) row->FitToLabel();
  }
}

// --- closing ---

void AIChatBotDialogue::CloseChatBotDialog() {
  DialogManagerTemp* manager = DialogManagerTemp::Instance();
  // Without a manager nothing can be closed, so the dialog and the screen stay as they are.
  if (manager == nullptr) return;
  manager->CloseDialog(DialogType::ChatBotDlg, true, true);
  // The loading dialog goes up before the screen turns, covering the change until FinishClosing
  // takes it away.
  manager->ShowDialog(DialogType::LoadingDlg, std::any(), DialogType::None);
  // The dialog is hidden by now: the manager runs the rest.
  manager->StartCoroutine(FinishClosing());
}

// Static, and it touches no member of the dialog, so it can finish whatever becomes of the dialog
// during the wait.
engine::Routine AIChatBotDialogue::FinishClosing() {
  co_await engine::WaitForSeconds{kCloseSeconds};
  GeneralConfig::ChangeScreenRotationOrientation(false);
  // The manager is looked up again after the wait instead of being kept across it. If it is gone,
  // the message and the castle's step below still happen.
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::LoadingDlg, true, true);
  }
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, true);
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->ChangeUpButtonBehindSortingLayer();
}

}  // namespace game
