#pragma once
// Ctrl+C (SIGINT) and SIGTERM end a run the way closing the window does: the
// handler only notes the signal, and the main loop leaves at its next frame
// and quits as usual (analytics sent, reminders written).
namespace app {

// Installs the handlers; call before anything else sets its own.
void installQuitSignals();
// The signal that arrived (SIGINT or SIGTERM), 0 while none has.
int quitSignal();

}  // namespace app
