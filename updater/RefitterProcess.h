// Processes of the updater: waiting for the main program to end, running a
// program and waiting for it, finding the patch tool.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Waits without time limit until the process with that id has ended. Returns
// at once when there is no such process (it has already ended) or the id
// cannot name one (zero or negative).
void WaitForProcessEnd(pid_t pid);

// Starts program (a path, or a name searched on PATH) with the arguments as a
// new process in the current folder and environment, with no window, its
// standard streams on /dev/null and no other inherited handles, and waits
// without time limit until it ends. True when it ended with exit code 0; false
// when it could not be started or ended otherwise.
bool ExecAndWait(const std::string& program, const std::vector<std::string>& arguments);

// The program's path: first in ownFolder, then on PATH; the bare name when it
// is in neither (so that starting it fails the usual way).
std::string FindProgram(const std::string& name, const std::string& ownFolder);
