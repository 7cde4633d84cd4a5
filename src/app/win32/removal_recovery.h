// The completion of a removal that was killed, by an install started after it: the product is
// first removed as the uninstall log lists it, each shared-use count lowered once over both runs
// (the killed run's journal says which it lowered), its items and registry entries deleted; then
// the install goes on from a machine without it, as after a completed removal.
#pragma once

class SetupRun;

// Completes the removal whose journal RecoverInterruptedRun found, and deletes the journal. A
// log that cannot be read (missing or damaged) removes nothing more: the run log says so, and
// the journal goes all the same, as no later run could complete it either.
void CompleteInterruptedRemoval(SetupRun& run);
