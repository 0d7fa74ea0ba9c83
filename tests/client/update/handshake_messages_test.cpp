#include "client/update/handshake_messages.h"

#include <gmock/gmock.h>

#include "client/network/network_system.h"

namespace {

using namespace std::string_literals;
using namespace ServerResource;
using ReplyParser = Parser<ResReqResourseMsg>;

platform::Bytes FrameOf(MsgId id, const google::protobuf::MessageLite& message) {
  platform::Bytes stream;
  return QVLib::Network::NetworkSystem::GetSendMessage(id, message, stream);
}

TEST(HandshakeMessages, TravelAsTheLoginServerExpects) {
  EXPECT_EQ(FrameOf(EMsgToLsfromCsReqResourceMsg, ReqNull()), "\x04\0\0\0\xF8\x2A\0\0"s);

  ResReqResourseMsg reply;
  reply.mutable_reqstatus();
  reply.add_resresoursemsg("a");
  reply.add_resresoursemsg("b");
  EXPECT_EQ(FrameOf(EMsgToCsfromLsReqResourseMsg, reply),
            "\x0C\0\0\0\x98\xB1\x01\0\x0A\0\x12\x01\x61\x12\x01\x62"s);

  ReqStatus status;
  status.set_rccode(-1);
  status.set_errorinfo("e");
  status.set_param1("p");
  EXPECT_EQ(status.SerializeAsString(),
            "\x08" + std::string(9, '\xFF') + "\x01\x12\x01\x65\x1A\x01p");
}

TEST(HandshakeMessages, ParsingTellsAnAbsentStatusDropsUnknownFieldsAndRefusesDamage) {
  EXPECT_FALSE(ReplyParser::ParseFrom("\x12\x01\x61").value().has_reqstatus());
  EXPECT_EQ(
      ReplyParser::ParseFrom("\x0A\x02\x20\x01\x18\x05\x12\x01\x61").value().SerializeAsString(),
      "\x0A\0\x12\x01\x61"s);
  EXPECT_FALSE(ReplyParser::ParseFrom("\x12\x05\x61"));
}

}  // namespace
