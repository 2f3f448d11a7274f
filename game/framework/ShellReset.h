#pragma once
// Every process-wide state of the shell back to its start: the statics of the
// screens, the root, the sounds, analytics, the account, the texts and the
// touch lock. Tests run many worlds in one process and call this between them.

namespace game {

void ResetShellForTests();

}  // namespace game
