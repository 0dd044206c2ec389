// Placeholder until the adaptive stages land.
#include "QORCldExactKernel.h"
double QORCldExactKernel::Orient3DAdapt(const double*, const double*, const double*, const double*, double) const { return 0.0; }
