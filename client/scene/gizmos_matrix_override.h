#pragma once

#include "platform/stage/gizmo_pen.h"

/// Makes a gizmo matrix and colour current until `Dispose`, or else until the end of its scope.
class GizmosMatrixOverride {
 public:
  GizmosMatrixOverride(const platform::Matrix4& newMatrix, platform::Color newColor) {
    platform::GizmoPen::SetMatrix(newMatrix);
    platform::GizmoPen::SetColor(newColor);
  }
  GizmosMatrixOverride(const GizmosMatrixOverride&) = delete;
  GizmosMatrixOverride& operator=(const GizmosMatrixOverride&) = delete;
  ~GizmosMatrixOverride() {
    if (!m_Disposed) Dispose();
  }

  void Dispose() {
    m_Disposed = true;
    platform::GizmoPen::SetMatrix(m_OldMatrix);
    platform::GizmoPen::SetColor(m_OldColor);
  }

 private:
  platform::Matrix4 m_OldMatrix = platform::GizmoPen::Matrix();
  platform::Color m_OldColor = platform::GizmoPen::Color();
  bool m_Disposed = false;
};
