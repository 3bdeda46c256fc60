// Console colours and the working memory pool.
#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

void textcolor(Run& run, int fg, int bg) {
  if (!run.host.use_color) return;
  if (run.host.set_color) {
    // The colours apply to what is written after the call, so what came before goes first.
    run.con.flush();
    if (fg != 7 || bg != 0) platform::reset_color_on_interrupt(true);
    run.host.set_color(fg, bg);
    return;
  }
  if (fg == 7 && bg == 0) {
    run.con.put("\x1b[0m");
    return;
  }
  // An interrupted run resets the colours even after a reset of its own: that one may still
  // be in the console's buffer, and a second reset shows nothing.
  platform::reset_color_on_interrupt(true);
  // IBM PC text colours in the order black, blue, green, cyan, red, magenta, brown, grey;
  // ANSI numbers them black, red, green, yellow, blue, magenta, cyan, white.
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int f = kAnsi[fg & 7] + ((fg & 8) ? 90 : 30);
  int b = kAnsi[bg & 7] + 40;
  run.con.printf("\x1b[%d;%dm", f, b);
}

uint8_t* getmem(Run& run, int32_t* size) {
  constexpr int32_t kParagraph = 16;
  auto take = [&](int32_t paragraphs) -> uint8_t* {
    if (paragraphs <= 0) return nullptr;
    return static_cast<uint8_t*>(run.host.alloc(static_cast<size_t>(paragraphs) * kParagraph));
  };
  int32_t para = 4000;
  uint8_t* block = take(para);
  if (!block) {
    int32_t top = 40960, bottom = 0;
    for (;;) {
      para = (top + bottom) / 2;
      if (para == 0) break;  // not even one paragraph to be had
      block = take(para);
      if (!block) {
        // A size that was had a moment ago is not there now (the memory went elsewhere):
        // nothing smaller is left to try.
        if (para == bottom) break;
        top = para;
        continue;
      }
      bottom = para;
      if (top - bottom > 64) {
        run.host.release(block);
        block = nullptr;
        continue;
      }
      break;
    }
    if (!block) fail(run);
    if (para > 1152) {
      // Leave room outside the pool for what the rest of the run still allocates.
      run.host.release(block);
      para -= 576;
      block = take(para);
      if (!block) fail(run);
    }
  }
  *size = para * kParagraph;
  return block;
}

}  // namespace zemb
