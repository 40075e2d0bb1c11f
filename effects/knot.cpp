// Placeholder until the knot lands: draws nothing.
#include "effects/knot.h"

CKnot::CKnot()
{
    startTime = 0;
    endTime = 0;
}

void CKnot::Knot()
{
}
