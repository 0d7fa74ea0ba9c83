#pragma once

#include <string>

namespace sdk {

struct GameRoleInfo {
  std::string serverName;
  std::string serverID;
  std::string gameRoleName;
  std::string gameRoleID;
  std::string gameRoleBalance;
  std::string vipLevel;
  std::string gameRoleLevel;
  std::string partyName;
  std::string roleCreateTime;
  std::string gameRoleGender;
  std::string gameRolePower;
  std::string partyId;
  std::string professionId;
  std::string profession;
  std::string partyRoleId;
  std::string partyRoleName;
  std::string friendlist;
};

struct ShareInfo {
  std::string title;
  std::string content;
  std::string imgPath;
  std::string imgUrl;
  std::string url;
  std::string type;
  std::string shareTo;
  std::string extenal;
};

struct ErrorMsg {
  std::string errMsg;
};

/// `token` is a secret. After a login through the publisher's SDK, `errMsg` holds the whole answer,
/// and so the token too.
struct UserInfo : ErrorMsg {
  std::string uid;
  std::string userName;
  std::string token;
};

/// An answer of the publisher's SDK as it came; that of a login holds the token.
struct OtherMsg {
  std::string moduleName;
  std::string funcName;
  std::string result;
};

enum class FuncType {
  SDK_FUNC_TYPE_UNDEFINED = 0,
  SDK_FUNC_TYPE_ENTER_BBS = 101,
  SDK_FUNC_TYPE_ENTER_USER_CENTER = 102,
  SDK_FUNC_TYPE_SHOW_TOOLBAR = 103,
  SDK_FUNC_TYPE_HIDE_TOOLBAR = 104,
  SDK_FUNC_TYPE_REAL_NAME_REGISTER = 105,
  SDK_FUNC_TYPE_ANTI_ADDICTION_QUERY = 106,
  SDK_FUNC_TYPE_PAUSED_GAME = 107,
  SDK_FUNC_TYPE_ENTER_CUSTOMER_CENTER = 108,
  PLX_SDK_FUNC_TYPE_GET_DEVICE_ID = 112,
};

enum class ToolbarPlace {
  SDK_TOOLBAR_TOP_LEFT = 1,
  SDK_TOOLBAR_TOP_RIGHT = 2,
  SDK_TOOLBAR_MID_LEFT = 3,
  SDK_TOOLBAR_MID_RIGHT = 4,
  SDK_TOOLBAR_BOT_LEFT = 5,
  SDK_TOOLBAR_BOT_RIGHT = 6,
};

}  // namespace sdk
