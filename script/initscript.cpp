// Placeholder until the script reader lands: reads nothing.
#include "script/script.h"

CScript script;

void CScript::init(const char*)
{
}
