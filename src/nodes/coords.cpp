// Cylindrical and spherical nodal coordinates. Angles come in degrees; the arithmetic is done
// in double precision and each result rounded once to the record's single precision.
#include <cmath>

#include "nodes/nodes.h"

namespace zemb {

namespace {
constexpr double kDegreesPerRadian = 57.29577951;
}

// The card gave radius r in x, angle theta in y, and z.
void cylin(fpoint3st* xyz) {
  const double theta = xyz->y / kDegreesPerRadian;
  const double r = xyz->x;
  xyz->x = static_cast<float>(std::cos(theta) * r);
  xyz->y = static_cast<float>(std::sin(theta) * r);
}

// The card gave radius r in x, azimuth theta in y and the polar angle phi, measured from the
// z axis, in z.
void sphere(fpoint3st* xyz) {
  const double theta = xyz->y / kDegreesPerRadian;
  const double phi = xyz->z / kDegreesPerRadian;
  const double r = xyz->x;
  xyz->x = static_cast<float>((std::sin(phi) * std::cos(theta)) * r);
  xyz->y = static_cast<float>((std::sin(phi) * std::sin(theta)) * r);
  xyz->z = static_cast<float>(std::cos(phi) * r);
}

}  // namespace zemb
