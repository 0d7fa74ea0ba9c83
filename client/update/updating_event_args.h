#pragma once

#include <cstdint>
#include <string>

namespace ZR {

/// Each status says which fields of the event were written for it.
enum class UpdateStatus {
  /// `Msg` is the local resource version.
  GET_CUR_VERSION,
  NO_UPDATE,
  /// The application itself is outdated.
  PROGRAM_VERSION_UNMATCH,
  /// `TotalSize` bytes are to be downloaded for the version `Msg`. The pipeline waits for
  /// `UpdateManager::StartUpdating`, which must come after the handler has returned.
  HAVE_UPDATE,
  /// `NowSize` of `TotalSize` bytes are here.
  UPDATING,
  /// The new version is saved. Comes twice after single files.
  UPDATE_FINISH,
  /// The pipeline has failed; `Msg` is the text for the player.
  ERROR_OCCUR,
  START_UNZIP,
  /// An earlier run left the whole package, so nothing is downloaded.
  CONTINUE_UNZIP,
  /// The entry `NowSize` of `TotalSize` is about to be unpacked.
  UNZIPPING,

  // The pipeline never raises these.
  LOADING_MAIN_JSON,
  LOADING_HOTUPDATE_JSON,
  JSON_FILE_FINISH,
};

/// The one record that is refilled for every update event. A field that an event does not write
/// keeps its earlier value.
struct UpdatingEventArgs {
  std::string Msg;
  UpdateStatus Status = UpdateStatus::GET_CUR_VERSION;
  uint64_t TotalSize = 0;
  uint64_t NowSize = 0;
  /// -2 when the login server could not be reached or did not answer; otherwise 0.
  int ErrorCode = 0;
};

}  // namespace ZR
