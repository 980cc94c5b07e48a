#include "harness/FreshState.h"

#include "office/CharacterPool.h"

namespace harness {

void RenewProgramState() {
    RenewSimTables();
    // The figures' animations hold the clock of the game they ran in.
    Renew(g_characterPool);
}

}  // namespace harness
