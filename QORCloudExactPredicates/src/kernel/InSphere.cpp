// Placeholder until the adaptive stages land.
#include "QORCldExactKernel.h"
double QORCldExactKernel::InSphereAdapt(const double*, const double*, const double*, const double*, const double*, double) const { return 0.0; }
double QORCldExactKernel::InSphereExact(const double*, const double*, const double*, const double*, const double*) const { return 0.0; }
