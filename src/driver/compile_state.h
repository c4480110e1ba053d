// The state reset: every piece of module state that a compile writes, back to
// where it was before the first compile. For tests that run several compiles (or
// parts of one) in one process; the compiler itself never clears state during a run.
#pragma once

// Calls the reset of every layer: the files written aside and the file identities
// seen, the language layer (compile context, late-object
// bounds, auxiliary-variable counter, predefined and imported definition lines),
// the preprocessor (macro tables, expanded functions), the object model (object
// pool and its maps), the code generator's index and rules, the section tables, the program
// configuration, the usage counts and the web page compiler's state.
void ResetCompileState();
