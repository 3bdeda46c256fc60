// What the card readers keep between one call and the next: the line or card in hand and
// where in it they are. Nothing outside the readers (and their diagnostics) looks at it.
#pragma once

#include <cstdint>

namespace zemb {

struct CardReader {
  uint16_t warned = 0;  // the once-a-run console warnings already given, by bit
  // The free-field line in hand.
  char for_line[256]{};
  int32_t for_len = 0;   // characters in for_line
  int32_t for_ptr = -1;  // scan position in for_line; -1 before the first line
  // for_line has a comma between digits that may be a decimal point: when the line's record ends
  // with values left on it, they are told about. The deck offset of the line.
  bool comma_pending = false;
  int64_t comma_line_at = 0;
  // The fixed-column card in hand.
  char card[256]{};  // the last card read by for_fscanf
  int32_t card_len = 0;
  int32_t card_col = -1;              // column of the field being read, for context lines
  const char* card_format = nullptr;  // the descriptor the card was read with
  bool last_card_free = false;        // the last card came through for_newline, not for_fscanf
};

}  // namespace zemb
