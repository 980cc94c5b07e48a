#include "net/NetSettings.h"

// TODO(lead): read kNetPortKey from the GAME section through IniFile once the settings reader
// lands (a missing, non-numeric, 0 or out-of-range value keeps the default).
u16 NetPort() { return kNetDefaultPort; }
