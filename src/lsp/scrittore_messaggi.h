// The server's messages onto a byte stream, each framed by its
// Content-Length header and flushed whole, so an editor never waits on a
// message held in a buffer. A failed write is remembered: the server then
// stops, as its editor is gone.
#pragma once

#include <ostream>
#include <string_view>

namespace scenario {

class scrittore_messaggi {
 public:
  explicit scrittore_messaggi(std::ostream& out) : out_(out) {}
  bool scrivi(std::string_view corpo);
  bool guasto() const { return guasto_; }

 private:
  std::ostream& out_;
  bool guasto_ = false;
};

}  // namespace scenario
