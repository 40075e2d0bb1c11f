// Placeholder until the tube lands: draws nothing.
#include "effects/tube.h"

void CBezier::Bezier()
{
}
