#pragma once

#include "platform/stage/editor_layout.h"

namespace QVLib {

/// Gaps in an editor's panel.
class GUIHelper {
 public:
  static void InsertYSpace(float space) { InsertSpace(Layout::Direction::Vertical, space); }
  static void InsertXSpace(float space) { InsertSpace(Layout::Direction::Horizontal, space); }

 private:
  using Layout = platform::EditorLayout;

  static void InsertSpace(Layout::Direction direction, float space) {
    Layout::BeginGroup(direction);
    Layout::Space(space);
    Layout::EndGroup();
  }
};

/// Marks a method that an editor may offer as a button. The client does not read it.
struct ButtonAttribute {};

}  // namespace QVLib
