// Names from OpenStreetMap (UTF-8) as the import uses them: folded for
// matching (lower case, accents dropped, spaces squeezed), and as the
// one-byte text the compiled files hold (an accented vowel as the vowel and
// an apostrophe, "Citta'"; other Latin letters as their base letter; no comma,
// no quote, no control byte).
#pragma once

#include <string>
#include <string_view>

namespace scenario::importa {

std::string nome_piegato(std::string_view utf8);
std::string nome_un_byte(std::string_view utf8);

// Edit distance of two folded names, for the closest names of a wrong one.
size_t distanza_nomi(std::string_view a, std::string_view b);

}  // namespace scenario::importa
