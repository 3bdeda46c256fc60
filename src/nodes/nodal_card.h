// The nodal card, described once: its fields in card order, each with its kind, its name and
// where its value goes in the NodalCard.
#pragma once

#include "input/card_fields.h"
#include "nodes/nodes.h"

namespace zemb {

using NodalField = CardField<NodalCard>;

inline constexpr CardDescription<NodalCard, 12> kNodalCard{
    "nodal card",
    {{
        {FastField::kLong, "N", [](NodalCard& c, FastValue v) { c.codes.node = v.i; }},
        {FastField::kLong, "dx", [](NodalCard& c, FastValue v) { c.codes.code[0] = v.i; }},
        {FastField::kLong, "dy", [](NodalCard& c, FastValue v) { c.codes.code[1] = v.i; }},
        {FastField::kLong, "dz", [](NodalCard& c, FastValue v) { c.codes.code[2] = v.i; }},
        {FastField::kLong, "rx", [](NodalCard& c, FastValue v) { c.codes.code[3] = v.i; }},
        {FastField::kLong, "ry", [](NodalCard& c, FastValue v) { c.codes.code[4] = v.i; }},
        {FastField::kLong, "rz", [](NodalCard& c, FastValue v) { c.codes.code[5] = v.i; }},
        {FastField::kFloat, "X", [](NodalCard& c, FastValue v) { c.ptt.x = v.f; }},
        {FastField::kFloat, "Y", [](NodalCard& c, FastValue v) { c.ptt.y = v.f; }},
        {FastField::kFloat, "Z", [](NodalCard& c, FastValue v) { c.ptt.z = v.f; }},
        {FastField::kCheckLong, "(field 11)"},  // read, not used
        {FastField::kFloat, "T", [](NodalCard& c, FastValue v) { c.temp = v.f; }},
    }}};

// The first nodal card goes on with two more integers, read after it: IIT, the coordinate
// system of every node, and IIP, read and not used.
inline constexpr std::array<const char*, 2> kFirstNodalCardMore = {"IIT", "IIP"};

// The names the diagnostics and --echo give the values of a nodal card.
extern const RecordKind kNodalRecord;

}  // namespace zemb
