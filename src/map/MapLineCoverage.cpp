/*
 * Bounds reach() for every direction: (a + b) / 2 peaks on diagonals, at sqrt(0.5).
 */
#include "MapLineCoverage.h"

#include <algorithm>
#include <cmath>

double MapLineCoverage::widestReach(double half)
{
    return half + std::sqrt(0.5);
}
