#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/math.h"

namespace QVLib {

/// Facts that agents share. Each key holds an object, an int, a long and a vector side by side; the
/// first write of any of them makes the entry. One thread uses a board at a time.
class QVBlackBoard {
 public:
  QVBlackBoard() = default;
  explicit QVBlackBoard(std::string name) : BlackBoardName(std::move(name)) {}

  /// On a locked key this is an error line, and changes nothing. Null empties the object slot.
  void WriteInfo(std::string_view key, std::any value);
  void WriteInt(std::string_view key, int value);
  void WriteLong(std::string_view key, int64_t value);
  void WriteVector3(std::string_view key, platform::Vector3 value);

  /// `defaultValue` is for an absent key; a key without an object answers `T()`, a pointer's null.
  /// `T` is the very type that was written, or `std::any`; another throws `std::bad_cast`.
  template <class T>
  T GetInfo(std::string_view key, T defaultValue) const {
    const BlackBoardData* data = Find(key);
    return data ? data->GetValue<T>() : std::move(defaultValue);
  }

  int GetInt(std::string_view key) const;
  int64_t GetLong(std::string_view key) const;

  /// (1, 1, 1) for an absent key.
  platform::Vector3 GetVector3(std::string_view key) const;

  /// The lock holds off `WriteInfo` and nothing else. An absent key is a warning in the log.
  void LockInfo(std::string_view key);
  void UnlockInfo(std::string_view key);

  void RemoveInfo(std::string_view key);
  void Clear();

  std::string BlackBoardName;

 private:
  class BlackBoardData {
   public:
    void SetValue(std::any value);
    void SetIntValue(int value) { _intValue = value; }
    void SetLongValue(int64_t value) { _longValue = value; }
    void SetVector3(platform::Vector3 value) { _vector3Value = value; }

    template <class T>
    T GetValue() const {
      if constexpr (std::is_same_v<T, std::any>) {
        return _value;
      } else {
        return _value.has_value() ? std::any_cast<T>(_value) : T();
      }
    }
    int GetIntValue() const { return _intValue; }
    int64_t GetLongValue() const { return _longValue; }
    platform::Vector3 GetVectorValue() const { return _vector3Value; }

    void LockData() { _isLocked = true; }
    void UnlockData() { _isLocked = false; }

   private:
    std::any _value;
    int _intValue = 0;
    int64_t _longValue = 0;
    bool _isLocked = false;
    platform::Vector3 _vector3Value{0};
  };

  const BlackBoardData* Find(std::string_view key) const;
  BlackBoardData& FindOrAdd(std::string_view key);

  std::map<std::string, BlackBoardData, std::less<>> _blackBoardDatas;
};

}  // namespace QVLib
