// The server's run over two byte streams: a reader thread frames the
// editor's messages into a bounded queue (a cancellation jumps the queue, so
// the request it names is answered "cancelled" when its turn comes), and this
// thread answers them in order, compiling the edited pairs once the edits
// pause for the server's delay (or a second after the first of a burst).
// Returns the exit status: 0 after shutdown and exit, 1 otherwise.
#pragma once

#include <istream>
#include <ostream>

#include "lsp/cartelle_sorgenti.h"

namespace scenario {

// `in_processo`: the input stream lives as long as the process (standard
// input), so a reader still blocked on it when the server exits is left
// behind; otherwise the reader is waited for (it ends at the stream's end).
int ciclo_lsp(std::istream& in, std::ostream& out, cartelle_sorgenti& cartelle,
              bool in_processo = false);

}  // namespace scenario
