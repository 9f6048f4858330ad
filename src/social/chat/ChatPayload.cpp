// The chat content document's writer and its forgiving reader.
#include "social/chat/ChatPayload.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "core/config/MathTool.h"

namespace game {

// Converts between the chat fields and their JSON text. Writing fills absent fields with empty
// strings, while reading keeps absent fields apart from empty ones and answers none for anything
// that is not a JSON object. ExtractText builds on that reader and falls back to the raw content.
void ChatPayload::SetMessageType(MessageType messageType) {
  type = messageType == MessageType::Message ? "message" : "none";
}

ChatPayload::MessageType ChatPayload::GetMessageType() const {
  if (!type || type->empty()) return MessageType::None;
  std::string lower = *type;
  // tolower is undefined for negative values, which a plain char can hold, hence the cast through
  // unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "message" ? MessageType::Message : MessageType::None;
}

std::string ChatPayload::ToJson() const {
  // ordered_json keeps the keys in the order written.
  nlohmann::ordered_json out;
  out["avatarId"] = avatarId.value_or("");
  out["frameId"] = frameId.value_or("");
  out["content"] = content.value_or("");
  out["type"] = type.value_or("");
  out["displayName"] = displayName.value_or("");
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// A string value as it stands, a number or bool as its text, anything else as none.
std::optional<std::string> Field(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // The number 12 reads as "12" and true as "true"; arrays and objects fall through to none.
  if (it->is_number() || it->is_boolean()) return it->dump();
  return std::nullopt;
}

}  // namespace

std::optional<ChatPayload> ChatPayload::ExtractPayload(std::string_view content) {
  if (content.empty()) return std::nullopt;
  // With exceptions off, a syntax error gives a discarded value, tested next. A message typed as 5
  // or [1] parses well but is no object, so it too is refused.
  nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  ChatPayload payload;
  payload.avatarId = Field(doc, "avatarId");
  payload.frameId = Field(doc, "frameId");
  payload.content = Field(doc, "content");
  payload.type = Field(doc, "type");
  payload.displayName = Field(doc, "displayName");
  return payload;
}

std::string ChatPayload::ExtractText(std::string_view content) {
  std::optional<ChatPayload> payload = ExtractPayload(content);
  if (payload && payload->content && !MathTool::Trim(*payload->content).empty()) return *payload->content;
  return std::string(content);
}

}  // namespace game
