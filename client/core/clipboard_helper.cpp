/*
 * Hands the text to a Java helper object together with the current activity, and returns early
 * where Android is not present.
 */
#include "client/core/clipboard_helper.h"

#include "platform/device/android.h"

namespace QVLib {

void ClipboardHelper::Copy(const std::string& text) {
  if (!platform::Android::IsPresent()) return;
  const auto helper = platform::Android::NewObject("com.kelvra.ClipboardHelper");
  if (const auto activity = platform::Android::CurrentActivity()) {
    helper->Call("copyTextToClipboard", {activity, text});
  }
}

}  // namespace QVLib
