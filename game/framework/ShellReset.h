#pragma once
// Every process-wide state of the shell back to its start: the statics of the
// screens, the root, the sounds, analytics, the account, the texts and the
// touch lock. Tests run many worlds in one process and call this between them.
// KeepPlayerData keeps what a player's next visit would find again: the
// account, the analytics session, the texts and the data hooks.

namespace game {

enum class ShellReset { Everything, KeepPlayerData };

void ResetShellForTests(ShellReset what = ShellReset::Everything);

}  // namespace game
