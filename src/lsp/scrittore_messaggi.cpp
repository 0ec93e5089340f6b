/*
 * Frames each body with a Content-Length header of its byte size, flushes, and latches a stream
 * failure so later calls return false unwritten.
 */
#include "lsp/scrittore_messaggi.h"

#include <string>

namespace scenario {

bool scrittore_messaggi::scrivi(std::string_view corpo) {
  if (guasto_) return false;
  const std::string intestazione = "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n";
  out_.write(intestazione.data(), static_cast<std::streamsize>(intestazione.size()));
  out_.write(corpo.data(), static_cast<std::streamsize>(corpo.size()));
  out_.flush();
  guasto_ = !out_;
  return !guasto_;
}

}  // namespace scenario
