// Where the program finds its files: the folder of its executable, with the
// skin, the voices and the dictionary, and the working folder below it with
// the piano preview sounds and the composer module.
#pragma once

#include <string>

// The executable's folder, without a trailing separator.
std::u16string ExecutableFolder();
// Makes the runnable tree's working folder the current one, so that the
// files the program looks for in the current folder come from its own
// tree, whatever folder it was started in. Without one, the program's own
// folder is made current and the answer is false.
bool EnterWorkFolder();
// For tests and benchmarks, whose executables lie outside the runnable
// tree: the folder ExecutableFolder answers from now on.
void SetProgramFolder(std::u16string folder);
