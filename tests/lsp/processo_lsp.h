// The real program's language server for the tests: started with pipes on
// its standard input and output, spoken to as an editor speaks, each answer
// waited for with a time limit (a hang fails the test, never blocks it).
// POSIX only.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace scenario::prova {

class processo_lsp {
 public:
  explicit processo_lsp(const std::string& programma, const std::string& cartella = ".") {
    int ingresso[2], uscita[2];
    if (pipe(ingresso) != 0 || pipe(uscita) != 0) return;
    const std::vector<std::string> parole{programma, "lsp"};
    pid_ = fork();
    if (pid_ == 0) {
      dup2(ingresso[0], 0);
      dup2(uscita[1], 1);
      close(ingresso[0]);
      close(ingresso[1]);
      close(uscita[0]);
      close(uscita[1]);
      if (chdir(cartella.c_str()) != 0) _exit(127);
      execl(programma.c_str(), programma.c_str(), "lsp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ingresso[0]);
    close(uscita[1]);
    scrivi_ = ingresso[1];
    leggi_ = uscita[0];
    // A server gone early must fail the write, not kill the test.
    signal(SIGPIPE, SIG_IGN);
  }
  ~processo_lsp() {
    chiudi_ingresso();
    if (leggi_ >= 0) close(leggi_);
    if (pid_ > 0 && !stato_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool scrivi_grezzo(std::string_view b) {
    while (!b.empty()) {
      const ssize_t n = write(scrivi_, b.data(), b.size());
      if (n <= 0) return false;
      b.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  bool invia(const nlohmann::json& m) {
    const std::string c = m.dump();
    return scrivi_grezzo("Content-Length: " + std::to_string(c.size()) + "\r\n\r\n" + c);
  }
  void chiudi_ingresso() {
    if (scrivi_ >= 0) close(scrivi_);
    scrivi_ = -1;
  }

  // The next message, or nothing after `secondi` or at the end of the output.
  std::optional<nlohmann::json> ricevi(int secondi = 20) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
    for (;;) {
      const size_t fine = buffer_.find("\r\n\r\n");
      if (fine != std::string::npos) {
        const size_t l = std::stoul(buffer_.substr(buffer_.find(':') + 1));
        if (buffer_.size() >= fine + 4 + l) {
          nlohmann::json j = nlohmann::json::parse(buffer_.substr(fine + 4, l));
          buffer_.erase(0, fine + 4 + l);
          return j;
        }
      }
      const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
          limite - std::chrono::steady_clock::now());
      if (resto.count() <= 0) return std::nullopt;
      pollfd p{leggi_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(resto.count())) <= 0) return std::nullopt;
      char b[65536];
      const ssize_t n = read(leggi_, b, sizeof b);
      if (n <= 0) return std::nullopt;
      buffer_.append(b, static_cast<size_t>(n));
    }
  }
  // The next message that answers request `id`, or the next notification `metodo`.
  std::optional<nlohmann::json> attendi(const nlohmann::json& id, const std::string& metodo = "") {
    for (;;) {
      std::optional<nlohmann::json> m = ricevi();
      if (!m) return m;
      if (!metodo.empty() && m->value("method", "") == metodo) return m;
      if (metodo.empty() && m->contains("id") && (*m)["id"] == id) return m;
    }
  }
  // The exit status, waited for up to `secondi`; nothing if it is still running.
  std::optional<int> stato(int secondi = 20) {
    for (int i = 0; i < secondi * 100 && !stato_; ++i) {
      int s = 0;
      if (waitpid(pid_, &s, WNOHANG) == pid_) {
        stato_ = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
        break;
      }
      usleep(10000);
    }
    return stato_;
  }

 private:
  pid_t pid_ = -1;
  int scrivi_ = -1;
  int leggi_ = -1;
  std::string buffer_;
  std::optional<int> stato_;
};

}  // namespace scenario::prova
