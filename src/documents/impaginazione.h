// Text layout for the driver's documents: cells padded to their width, names
// in mixed case and shortened to fit (never cut mid-cell), times to the half
// minute, kilometric values, and the boxed tables' ruled lines. Pure
// functions on single-byte text; lengths are in bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// Control bytes (below 32, and 127) become spaces: a name read from a quoted
// field may hold a line end, which would break a document's lines.
std::string pulito(std::string_view testo);

// "S.ROMOLO ALTO" -> "S.Romolo Alto": a letter is upper case when it follows
// no letter, lower case otherwise (ASCII letters only).
std::string lettere_miste(std::string_view nome);

// The name within `massimo` bytes: whole when it fits; else its words but
// the first are shortened to an initial and a dot, from the last towards the
// second; if even that is too long, the text is cut to a dot at its end
// ("Brossal.").
std::string abbrevia(std::string_view nome, size_t massimo);

// Two names joined by " - " within `massimo` bytes, the longer shortened
// first (the second on a tie).
std::string coppia_abbreviata(std::string_view a, std::string_view b, size_t massimo);

// `testo` at `sinistra`, then spaces up to `larghezza`; the text is moved left
// as far as needed to fit, and the cell widens only for a text longer than it.
std::string in_cella(std::string_view testo, size_t sinistra, size_t larghezza);
// Right-aligned so that `destra` spaces follow it.
std::string a_destra(std::string_view testo, size_t destra, size_t larghezza);
// Centred, the odd space on the right.
std::string al_centro(std::string_view testo, size_t larghezza);

// Seconds of the day as "HH.MM", with "+" when the half minute has passed;
// any value is taken on the 24-hour clock.
std::string orario_testo(int64_t secondi);
// The time rounded down to its half minute.
int64_t al_mezzo_minuto(int64_t secondi);

// Metres as kilometres with three decimals ("74.900", "-1.200") and as a
// kilometre post with its metres ("74+900").
std::string km_decimali(int64_t metri);
std::string km_piu_metri(int64_t metri);

// The ruled lines of a boxed table with cells of these widths: the top edge,
// a row of one character in every cell, and a row of given cells.
std::string bordo_tabella(const std::vector<size_t>& larghezze);
std::string riga_piena(const std::vector<size_t>& larghezze, char c);
std::string riga_celle(const std::vector<std::string>& celle);

// The file's bytes: every line followed by CR LF.
std::string componi_righe(const std::vector<std::string>& righe);

}  // namespace scenario
