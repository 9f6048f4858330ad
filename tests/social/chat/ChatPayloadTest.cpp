// The chat content document: what the writer sends and how any content reads back.
#include "social/chat/ChatPayload.h"

#include <gtest/gtest.h>

#include "social/chat/ChatMsgData.h"

namespace game {
namespace {

// Checks the chat content in both directions: ChatPayload writes the compact JSON and reads it
// back, and ChatMsgData turns a channel message into the values a row shows. Content that is no
// usable document falls back to its own raw text, and absent ids and names get defaults. The last
// test settles whose message it is, by the session's user id or the record's own flag.
TEST(ChatPayload, WriterSendsFiveStringKeysInOrderCompact) {
  ChatPayload payload;
  payload.avatarId = "3";
  payload.frameId = "7";
  payload.content = "سلام \"دوست\"";
  payload.SetMessageType(ChatPayload::MessageType::Message);
  payload.displayName = "Ava";
  // The comparison is exact, so key order and the lack of spaces count. Quotes are escaped while
  // the Persian letters stay plain UTF-8.
  EXPECT_EQ(payload.ToJson(),
            "{\"avatarId\":\"3\",\"frameId\":\"7\",\"content\":\"سلام \\\"دوست\\\"\",\"type\":\"message\","
            "\"displayName\":\"Ava\"}");
}

TEST(ChatPayload, MessageTypeReadsIgnoringCaseAndWritesNoneForOthers) {
  ChatPayload payload;
  // A new payload has no type set, and that reads as None.
  EXPECT_EQ(payload.GetMessageType(), ChatPayload::MessageType::None);
  payload.type = "MESSAGE";
  EXPECT_EQ(payload.GetMessageType(), ChatPayload::MessageType::Message);
  payload.SetMessageType(ChatPayload::MessageType::None);
  EXPECT_EQ(payload.type, "none");
}

TEST(ChatPayload, ExtractPayloadNeverThrowsOnForeignContent) {
  // The list runs from empty and plain text over cut-off JSON and other JSON kinds to a nested
  // object as content and bytes that are not valid UTF-8.
  for (const char* content : {"", "hi", "{", "[1,2]", "\"text\"", "{\"content\":{\"x\":1}}", "\xff\xfe"}) {
    SCOPED_TRACE(content);
    std::optional<ChatPayload> payload;
    EXPECT_NO_THROW(payload = ChatPayload::ExtractPayload(content));
    // Both no payload and a payload without content are accepted. A nested object must not be
    // turned into text.
    if (payload) EXPECT_FALSE(payload->content.has_value());
  }
}

TEST(ChatPayload, ExtractTextFallsBackToTheContentItself) {
  EXPECT_EQ(ChatPayload::ExtractText("{\"content\":\"yo\"}"), "yo");
  // The content is a space and a tab once the JSON is read, which counts as blank, so the whole
  // document is returned.
  EXPECT_EQ(ChatPayload::ExtractText("{\"content\":\" \\t\"}"), "{\"content\":\" \\t\"}");
  EXPECT_EQ(ChatPayload::ExtractText("plain"), "plain");
  EXPECT_EQ(ChatPayload::ExtractText(""), "");
}

// One message content and the four values it must read as. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct ReadCase {
  const char* name;
  std::string content;
  std::string text, avatar, frame, senderName;
};

class ChatMessageReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ChatMessageReading, GivesTextAvatarFrameAndName) {
  const ReadCase& c = GetParam();
  nakama::ChannelMessage message;
  message.sender_id = "u-2";
  message.username = "server_name";
  message.content = c.content;
  message.create_time = "2026-12-28T10:00:00Z";
  // The second argument is the player's own id. The sender is u-2, so no case here is an own
  // message.
  ChatMsgData record = ChatMsgData::FromChannelMessage(message, "u-1");
  EXPECT_EQ(record.Text(), c.text);
  EXPECT_EQ(record.SenderAvatarId(), c.avatar);
  EXPECT_EQ(record.SenderFrameId(), c.frame);
  EXPECT_EQ(record.SenderName(), c.senderName);
  EXPECT_EQ(record.SenderId(), "u-2");
  EXPECT_EQ(record.CreatedAt(), "2026-12-28T10:00:00Z");
  EXPECT_FALSE(record.IsSelf());
}

// An avatar or frame id that is absent reads as "0", and an absent or empty display name gives way
// to the user name. In the blank case the text falls back to raw JSON, yet the avatar "3" is still
// taken from it.
INSTANTIATE_TEST_SUITE_P(
    Contents, ChatMessageReading,
    ::testing::Values(
        ReadCase{"FullDocument",
                 R"({"avatarId":"5","frameId":"2","content":"hello","type":"message","displayName":"Bahar"})", "hello",
                 "5", "2", "Bahar"},
        ReadCase{"PlainText", "hi", "hi", "0", "0", "server_name"},
        ReadCase{"BlankContentShowsRawJsonWithItsAvatar", R"({"avatarId":"3","content":"  "})",
                 R"({"avatarId":"3","content":"  "})", "3", "0", "server_name"},
        ReadCase{"EmptyDisplayNameGivesUserName", R"({"content":"x","displayName":""})", "x", "0", "0",
                 "server_name"},
        ReadCase{"OtherTypeIsShown", R"({"content":"shown","type":"other","displayName":"N"})", "shown", "0", "0",
                 "N"},
        ReadCase{"NoContent", "", "", "0", "0", "server_name"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ChatMsgData, OwnMessagesGoByTheSessionUserId) {
  nakama::ChannelMessage message;
  message.sender_id = "u-1";
  EXPECT_TRUE(ChatMsgData::FromChannelMessage(message, "u-1").IsSelf());
  // Without a session there is no own id, and an empty one makes no message the player's.
  EXPECT_FALSE(ChatMsgData::FromChannelMessage(message, "").IsSelf());

  // The ids and flags differ on purpose: the first matches by id, the second by its flag alone,
  // the third by neither.
  std::vector<ChatMsgData> messages{ChatMsgData("u-1", "", "", "me", "a", false, std::nullopt),
                                    ChatMsgData("u-9", "", "", "x", "b", true, std::nullopt),
                                    ChatMsgData("u-8", "", "", "y", "c", false, std::nullopt)};
  EXPECT_TRUE(ChatMsgData::IsFromSelf(messages, 0, "u-1"));
  EXPECT_FALSE(ChatMsgData::IsFromSelf(messages, 0, ""));
  // The sender is u-9, so the flag set on the record decides here.
  EXPECT_TRUE(ChatMsgData::IsFromSelf(messages, 1, "u-1"));
  EXPECT_FALSE(ChatMsgData::IsFromSelf(messages, 2, "u-1"));
  // Index 3 is one past the end; it answers false instead of reading beyond the list.
  EXPECT_FALSE(ChatMsgData::IsFromSelf(messages, 3, "u-8"));
  EXPECT_EQ(ChatMsgData::At(messages, -1), nullptr);
  EXPECT_EQ(ChatMsgData::At(messages, 3), nullptr);
  ASSERT_NE(ChatMsgData::At(messages, 2), nullptr);
  EXPECT_EQ(ChatMsgData::At(messages, 2)->Text(), "c");
  // The record was built with an empty avatar id, which reads as the default "0".
  EXPECT_EQ(ChatMsgData::At(messages, 2)->SenderAvatarId(), "0");
}

}  // namespace
}  // namespace game
