// The support code's version export: the date this file was compiled, as the integer
// yymmdd the host's Date2Int makes of it. The host reads it when it loads the module.

#include "host/module.h"

DLLCLBK int GetModuleVersion()
{
    static char buildDate[] = __DATE__;  // "Mmm dd yyyy"; Date2Int takes a writable text
    static const int version = Date2Int(buildDate);
    return version;
}
