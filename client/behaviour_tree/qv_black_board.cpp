/*
 * Keeps shared facts in a map whose entries have independent slots and a lock flag. Writes go
 * through `FindOrAdd`, which makes a missing entry; reads go through `Find`, which does not, so
 * asking for an absent key answers a default and leaves the board unchanged.
 */
#include "client/behaviour_tree/qv_black_board.h"

#include "client/core/qv_logger.h"
#include "platform/device/console.h"

namespace QVLib {

void QVBlackBoard::BlackBoardData::SetValue(std::any value) {
  if (_isLocked) {
    platform::Console::Error("this blackboard data is locked now, try update it later");
    return;
  }
  // Kept as a value, a bare `nullptr` would make `GetInfo` throw when asked for a pointer type. An
  // emptied slot answers that type's null instead.
  if (value.type() == typeid(nullptr)) value.reset();
  // The old object goes only once the board is whole again: its destructor may use the board.
  _value.swap(value);
}

void QVBlackBoard::WriteInfo(std::string_view key, std::any value) {
  FindOrAdd(key).SetValue(std::move(value));
}

void QVBlackBoard::WriteInt(std::string_view key, int value) { FindOrAdd(key).SetIntValue(value); }

void QVBlackBoard::WriteLong(std::string_view key, int64_t value) {
  FindOrAdd(key).SetLongValue(value);
}

void QVBlackBoard::WriteVector3(std::string_view key, platform::Vector3 value) {
  FindOrAdd(key).SetVector3(value);
}

int QVBlackBoard::GetInt(std::string_view key) const {
  const BlackBoardData* data = Find(key);
  // A 0 can mean an absent key, a stored 0, or an entry that some other write made.
  return data ? data->GetIntValue() : 0;
}

int64_t QVBlackBoard::GetLong(std::string_view key) const {
  const BlackBoardData* data = Find(key);
  return data ? data->GetLongValue() : 0;
}

platform::Vector3 QVBlackBoard::GetVector3(std::string_view key) const {
  const BlackBoardData* data = Find(key);
  // `Vector3(1)` is for an absent key alone: a key made by `WriteInt` answers its entry's initial
  // `Vector3{0}`.
  return data ? data->GetVectorValue() : platform::Vector3(1);
}

void QVBlackBoard::LockInfo(std::string_view key) {
  // Checked first, because `FindOrAdd` would make an entry for the absent key.
  if (!Find(key)) return QVLogger::LogWarning("the key to lock does not exist");
  FindOrAdd(key).LockData();
}

void QVBlackBoard::UnlockInfo(std::string_view key) {
  if (!Find(key)) return QVLogger::LogWarning("the key to unlock does not exist!");
  FindOrAdd(key).UnlockData();
}

// Works on a locked key too. The lock goes with the entry, so the next write to that key makes an
// unlocked one.
void QVBlackBoard::RemoveInfo(std::string_view key) {
  const auto found = _blackBoardDatas.find(key);
  // Taken out before it is destroyed, for the same reason as in `SetValue`.
  if (found != _blackBoardDatas.end()) _blackBoardDatas.extract(found);
}

// The board is already empty when the old entries are destroyed, so whatever a destructor writes
// to it goes into the new map and stays there.
void QVBlackBoard::Clear() { std::exchange(_blackBoardDatas, {}).clear(); }

const QVBlackBoard::BlackBoardData* QVBlackBoard::Find(std::string_view key) const {
  const auto found = _blackBoardDatas.find(key);
  return found == _blackBoardDatas.end() ? nullptr : &found->second;
}

QVBlackBoard::BlackBoardData& QVBlackBoard::FindOrAdd(std::string_view key) {
  // `std::less<>` lets the map search by `string_view`, so a `std::string` is built only for a new
  // key.
  const auto found = _blackBoardDatas.find(key);
  return found == _blackBoardDatas.end() ? _blackBoardDatas[std::string(key)] : found->second;
}

}  // namespace QVLib
