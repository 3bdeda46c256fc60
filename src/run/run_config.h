// The run's fixed configuration: what the command line and the host decide before the first
// card is read, and that no phase changes. The run holds it apart from the state the phases
// write, so that a phase that reads a setting cannot be mistaken for one that owns it.
#pragma once

#include <cstdint>
#include <string>

namespace zemb {

struct RunConfig {
  // The model file's name as given with --output; empty: the name is made from the deck's.
  std::string model_name;
  // The record width asked for with /l or /s (the last of them); a free-format deck still
  // gets long records.
  int16_t long_records = 0;

  // Test hooks, from the host. The model file's writes fail once this many bytes have reached
  // it (-1: never).
  int64_t model_write_limit = -1;
  // The node pass reads every nodal card again, keeping nothing from the pass before; or the
  // records kept can be read back only up to this many (-1: all).
  bool reread_nodal_cards = false;
  int64_t kept_nodes_readable = -1;
  // Every card is read by the field readers, none in place by their fast path.
  bool readers_only = false;
};

}  // namespace zemb
