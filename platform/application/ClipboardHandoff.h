#pragma once

// Handing the clipboard to a clipboard manager as the program ends, without waiting long for one
// that does not answer.

// Where the program owns the X clipboard and a clipboard manager runs, asks the manager to save
// it (SAVE_TARGETS) and handles events, the manager's reading of the clipboard among them, until
// the manager answers or falls silent for otherClientWaitMs. A silent manager loses the
// program's clipboard. The primary selection is let go, as a manager saves only the clipboard:
// Qt's own handoff when it ends, which waits 5 s for a manager that does not answer, then has
// nothing left to do, or only what a manager that answers has answered already.
void HandClipboardToManager();
