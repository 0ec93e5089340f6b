// The one text utility: UTF-8 read and written, every byte that a message
// quotes from a source or a file name made printable, a field quoted with
// one limit, and the "errore N: meaning" line. A source is bytes chosen by
// whoever wrote it: shown raw, a control byte could clear or retitle a
// terminal, forge a line of output, or break the JSON or the page around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scenario {

// The length of the valid UTF-8 sequence at t[i] (shortest form, no
// surrogate, at most U+10FFFF) with its code point in `u`; 0 when the byte
// there starts none. i < t.size().
size_t sequenza_utf8(std::string_view t, size_t i, char32_t& u);

// One code point appended as UTF-8 (up to U+10FFFF).
void aggiungi_utf8(std::string& r, char32_t u);

// C0, DEL and C1: what a terminal may take as a command.
constexpr bool di_controllo(char32_t u) { return u < 0x20 || (u >= 0x7F && u < 0xA0); }

// "\xNN", upper-case hexadecimal.
std::string esadecimale(unsigned char c);

// Walks the text once: `valido` gets each printable UTF-8 sequence,
// `controllo` each control character (its code point and its bytes, raw or
// UTF-8), `estraneo` each byte that is not part of a valid sequence. Every
// escaping form below is this walk; none decides on its own what is safe.
template <typename V, typename C, typename E>
void percorri_testo(std::string_view t, V valido, C controllo, E estraneo) {
  for (size_t i = 0; i < t.size();) {
    char32_t u = 0;
    const size_t n = sequenza_utf8(t, i, u);
    if (n == 0) {
      estraneo(static_cast<unsigned char>(t[i]));
      ++i;
    } else {
      if (di_controllo(u)) {
        controllo(u, t.substr(i, n));
      } else {
        valido(t.substr(i, n));
      }
      i += n;
    }
  }
}

// How a tab is shown: escaped ("\t" in a quoted field) or kept (a quoted
// row, so that the caret under it lines up).
enum class tabulazione { escapata, tenuta };

// The text as a terminal, the JSON and the page may show it: valid UTF-8
// stands, a tab as chosen, every other control and every byte outside UTF-8
// as \xNN of each of its bytes. A backslash stands (Windows paths), so the
// result is stable: escaping it again changes nothing.
std::string stampabile(std::string_view t, tabulazione tab = tabulazione::escapata);

// The same as a JSON string, quotes included: a control character as
// \u00NN (exactly that character), a byte outside UTF-8 as the text \xNN.
std::string stampabile_json(std::string_view t);

// The longest prefix of at most `limite` bytes that does not cut a UTF-8 sequence.
std::string_view taglio_utf8(std::string_view t, size_t limite);

// A field as a message quotes it: in double quotes, at most this many of
// its bytes, "..." before the closing quote when cut, made printable.
inline constexpr size_t limite_citazione = 40;
std::string citato(std::string_view campo);

// "errore N: meaning", or "errore N" for a number with no meaning; `dopo`
// goes after the number (" alla posizione P m").
std::string riga_errore(int32_t numero, std::string_view significato, std::string_view dopo = {});

}  // namespace scenario
