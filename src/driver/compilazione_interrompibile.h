// compile --watch: the watcher holds Ctrl-C, SIGTERM and SIGHUP for its own
// reading between two compiles; during a compile they end the run at once
// (status 0, one line on standard error). Whatever the compile was writing
// is safe to abandon: its outputs replace the older ones as one set, so a
// run ended halfway leaves the older set whole. (Windows: the compile runs
// as it is, and the watcher ends after it.)
#pragma once

#include <functional>

namespace scenario {

int compila_interrompibile(const std::function<int()>& compila);

}  // namespace scenario
