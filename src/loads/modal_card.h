// The modal card of a deck of NDYN 1, described once: its fields in card order, each with its
// name, its columns and where its value goes in the modal record.
#pragma once

#include <array>

#include "input/card_fields.h"
#include "zemb.h"

namespace zemb {

using ModalField = FixedField<LONG_AUX_MODE>;

inline constexpr std::array<ModalField, 9> kModalCard = {{
    {"IFPR", 'I', 5, [](LONG_AUX_MODE& r, FixedValue v) { r.IFPR = v.i; }},
    {"IFSS", 'I', 5, [](LONG_AUX_MODE& r, FixedValue v) { r.IFSS = v.i; }},
    {"NITER", 'I', 5, [](LONG_AUX_MODE& r, FixedValue v) { r.NITER = v.i; }},
    {"RTOL", 'f', 10, [](LONG_AUX_MODE& r, FixedValue v) { r.RTOL = v.f; }},
    {"COFQ", 'f', 10, [](LONG_AUX_MODE& r, FixedValue v) { r.COFQ = v.f; }},
    {"NFO", 'I', 5, [](LONG_AUX_MODE& r, FixedValue v) { r.NFO = v.i; }},
    {"NSF", 'I', 5, [](LONG_AUX_MODE& r, FixedValue v) { r.NSF = v.i; }},
    {"SHIFT", 'f', 10, [](LONG_AUX_MODE& r, FixedValue v) { r.SHIFT = v.f; }},
    {"NORTH", 'I', 5, [](LONG_AUX_MODE& r, FixedValue v) { r.NORTH = v.i; }},
}};

}  // namespace zemb
