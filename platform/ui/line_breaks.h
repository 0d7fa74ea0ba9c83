#pragma once

#include <string_view>
#include <vector>

namespace platform {

/// A blank that a line may end with, and that then takes no room.
bool IsBreakingSpace(char32_t character);

/// For each character, whether a line may begin with it: after spaces and hyphens, between Chinese
/// characters, and between Thai words, which a dictionary finds. Punctuation stays with its word.
std::vector<bool> FindLineBreaks(std::u32string_view text);

}  // namespace platform
