#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "client/core/qv_logger.h"
#include "platform/base/text.h"

/// Spare records of one kind, so that frequent ones are reused and not made anew. Main thread only.
template <class T>
class ClassObjectPool {
 public:
  /// Keeps at most `maxCount` spare records; 0 or less means any number.
  explicit ClassObjectPool(int maxCount) : m_nMaxCount(maxCount) {
    m_PoolStack.reserve(std::max(maxCount, 0));
  }

  /// The record recycled last, as it was left; else a new one, or null.
  std::shared_ptr<T> Spawn(bool bCreateIfEmpty = true) {
    if (m_PoolStack.empty() && !bCreateIfEmpty) return nullptr;
    ++m_nNoRecycleCount;
    if (m_PoolStack.empty()) return std::make_shared<T>();
    auto record = std::move(m_PoolStack.back());
    m_PoolStack.pop_back();
    return record;
  }

  /// Whether the pool kept the record. One that it already holds is an error line.
  bool Recycle(std::shared_ptr<T> obj) {
    if (!obj) return false;
    if (std::find(m_PoolStack.begin(), m_PoolStack.end(), obj) != m_PoolStack.end()) {
      QVLib::QVLogger::LogError("缓存池重复回收: " + platform::DottedName(typeid(T)));
      return false;
    }
    --m_nNoRecycleCount;
    if (m_nMaxCount > 0 && std::ssize(m_PoolStack) >= m_nMaxCount) return false;
    m_PoolStack.push_back(std::move(obj));
    return true;
  }

  /// Adds as many new records as the maximum, whatever the pool holds.
  void Preload() {
    for (int i = 0; i < m_nMaxCount; ++i) m_PoolStack.push_back(std::make_shared<T>());
  }

  /// Records handed out and not yet recycled.
  int NoRecycleCount() const { return static_cast<int>(m_nNoRecycleCount); }

 private:
  std::vector<std::shared_ptr<T>> m_PoolStack;
  int m_nMaxCount;
  unsigned m_nNoRecycleCount = 0;
};
