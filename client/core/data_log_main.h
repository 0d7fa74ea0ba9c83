/*
 * Gives callers one static interface for reporting progress, from launch through updating and
 * login to entering the game. Plain steps have a hook of their own, while `LogEvent` takes an id
 * from the enum with free text. The fields at the end are shared by the whole process and need no
 * object.
 */
#pragma once

#include <set>
#include <string>
#include <string_view>

/// The fixed places from which the client reports to an analytics service. None is connected, so
/// the hooks do nothing; they may be called at any time, with any values.
class DataLogMain {
 public:
  // The values are explicit and rise with gaps, so a new id can go between two others without
  // renumbering them. As a scoped enum it needs a cast to give its number.
  enum class GameLogEventId {
    GAME_CLIENT_LAUNCH = 1,
    VARNSDK_INIT_START = 2,
    VARNSDK_INIT_END = 10,
    VARNSDK_INIT_ERR = 11,
    NO_DISK = 21,
    GAME_CLIENT_UPDATE_CONNECT_ADDRESS = 50,
    GAME_CLIENT_UPDATE_GETREQUEST_DATA_END = 55,
    GAME_CLIENT_UPDATE_GETREQUEST_DATA_FAILED = 61,
    GAME_CLIENT_UPDATE_GETREQUEST_DATA_ERR = 62,
    GAME_CLIENT_UPDATE_START_DOWN_LIST = 66,
    GAME_CLIENT_UPDATE_END_DOWN_LIST = 67,
    GAME_CLIENT_UPDATE_ERR_DOWN_LIST = 68,
    GAME_CLIENT_UPDATE_CHECK_END = 70,
    GAME_CLIENT_UPDATE_WHOLE_PACKAGE = 75,
    GAME_CLIENT_UPDATE_BEGIN_DOWN = 80,
    GAME_CLIENT_UPDATE_ERR_DOWN = 86,
    GAME_CLIENT_UPDATE_END_DOWN = 87,
    GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5 = 88,
    GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_FAILED = 90,
    GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_END = 91,
    USER_CANCEL_UPDATE = 95,
    NO_UPDATE = 100,
    GAME_CLIENT_UPDATE_BEGIN_UNZIP = 110,
    GAME_CLIENT_UPDATE_ERR_UNZIP = 115,
    GAME_CLIENT_UPDATE_END_UNZIP = 120,
    GAME_CLIENT_UPDATE_BEGIN_PROLOAD = 130,
    GAME_CLIENT_UPDATE_ERR_PROLOAD = 136,
    GAME_CLIENT_UPDATE_END_PROLOAD = 137,
    GAME_SERVER_LOGIN = 150,
    GAME_CLIENT_LOGIN_SUCCESS = 160,
    GAME_CLIENT_LOGIN_FAILED = 161,
    GET_DISTRICT_LIST_SUCCESS = 170,
    GET_DISTRICT_LIST_FAILED = 180,
    OPEN_ANNOUNCE = 300,
    CONNECT_TO_GAMESERVER = 500,
    CONNECT_TO_GAMESERVER_FAILED = 510,
    CONNECT_TO_GAMESERVER_SUCCESS = 520,
    OPEN_CREATE_ROLE_UI = 550,
    ENTER_GAME = 600,
  };

  static void OnInitialize();
  static void OnCheckUpdate();
  static void OnUpdateFinish();
  static void OnDownloadFirstPackStart();
  static void OnDownloadFirstPackFinish();
  static void OnPoorNetwork();
  static void OnUnzipFirstPackStart();
  static void OnUnzipFirstPackFinish();
  static void OnCreateRole();

  /// `logLevel` is "d" for an ordinary event and "e" for a failure.
  static void LogEvent(GameLogEventId eventId, std::string_view log, std::string_view logLevel,
                       std::string_view subEventType, bool onlyOnce, bool onlyMini);

  // Being inline, these fields are defined here once for every source file that includes the
  // header.
  static inline std::string ipAddress;
  static inline bool IsMiniPackage = false;
  // The set compares whole `std::string` keys, so a `string_view` must be converted before a
  // lookup.
  static inline std::set<std::string> m_LogEventLookup;
  static inline std::string opId;
  static inline std::string opGameId;
};
