// The language server's check for fuzzing: arbitrary bytes as the editor's
// stream, framed by the message reader and answered by the server in memory
// (folders with the built-in pair beside any file:///f/ document), then the
// due compiles. Returns what was broken, or "" when every invariant held:
// every message sent is JSON, every request answered at most once.
#pragma once

#include <string>
#include <string_view>

namespace scenario {

std::string controlla_lsp(std::string_view ingresso);

}  // namespace scenario
