// The records after the nodal forces: centrifugal and modal records, the reference point and
// the closing record.
#include <cstring>

#include "input/forstuff.h"
#include "loads/loads.h"
#include "loads/modal_card.h"

namespace zemb {

namespace {

constexpr int16_t kCentrifugalBit = 1;
constexpr int32_t kCentrifugalId = 1;
constexpr int32_t kModalId = 2;

}  // namespace

int32_t centrifugal_axis(char key) {
  switch (key) {
    case 'X':
    case 'x':
      return 1;
    case 'Y':
    case 'y':
      return 2;
    case 'Z':
    case 'z':
      return 3;
    default:
      return 0;
  }
}

LONG_AUX_CENTRIF centrifugal_record(int32_t axis, int16_t lc, const float reals[6]) {
  LONG_AUX_CENTRIF rec{};
  rec.len = sizeof(LONG_AUX_CENTRIF);
  rec.id = kCentrifugalId;
  rec.lcase = lc;
  rec.axis = axis;
  rec.rpm = reals[0];
  // The fifth and sixth reals of the card have no use.
  rec.ptt = fpoint3st{reals[1], reals[2], reals[3]};
  return rec;
}

// The conversion keeps the long record's size in len; a reader of a short file needs the
// size actually written.
void write_centrifugal(Run& run, const LONG_AUX_CENTRIF& rec) {
  if (run.out_long) {
    wout(run, &rec, sizeof rec);
  } else {
    SHORT_AUX_CENTRIF s;
    centrif_long2short(&rec, &s);
    s.len = sizeof s;
    wout(run, &s, sizeof s);
  }
  run.mhdr.flaux = static_cast<int16_t>(run.mhdr.flaux + kCentrifugalBit);
}

void write_modal(Run& run) {
  LONG_AUX_MODE rec{};
  rec.len = sizeof(LONG_AUX_MODE);
  rec.id = kModalId;
  card::read_fixed<kModalCard>(run, rec);
  if (run.out_long) {
    wout(run, &rec, sizeof rec);
  } else {
    SHORT_AUX_MODE s;
    mode_long2short(&rec, &s);
    s.len = sizeof s;
    wout(run, &s, sizeof s);
  }
}

void read_reference_point(Run& run) {
  float xyz[3] = {0.0f, 0.0f, 0.0f};
  // A transient thermal deck ends without a reference point card.
  if (run.mhdr.ndyn != 11) {
    name_fields(run, "xref.x xref.y xref.z");
    for_fscanf(run, "3f10", &xyz[0], &xyz[1], &xyz[2]);
  }
  run.mhdr.xref = fpoint3st{xyz[0], xyz[1], xyz[2]};
}

void write_closing(Run& run) {
  const int32_t closing[2] = {0, 0};
  wout(run, closing, sizeof closing);
}

}  // namespace zemb
