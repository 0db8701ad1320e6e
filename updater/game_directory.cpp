// Only the backslash separates here; a slash or a drive colon is an ordinary character.
#include "game_directory.h"

Text DeriveGameDirectory(Text value) {
  for (size_t p = value.length; p > 0; --p)
    if (value.data[p - 1] == '\\') return Text{value.data, p};
  return Text{value.data, 0};
}
