#pragma once

#include <string>

#include "platform/device/console.h"

/// Writes `lines`, each with its line end, to the console under `heading`; when there are none, the
/// all-clear.
inline void WriteLeakReport(const std::string& heading, const std::string& lines) {
  platform::Console::Info(lines.empty() ? "未检查到存在资源泄漏"
                                        : "检查到资源泄漏：\r\n" + heading + "\r\n" + lines + "\n");
}
