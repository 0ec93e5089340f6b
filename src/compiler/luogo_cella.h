// Where a position written in a source lands in the 50 m grid, in the words
// every tool uses (inspect, the page, the compile's warnings). A cell c is
// read two ways, and both are said: an object placed in it stands at
// (c - 1) * 50 m, and its profiles (gradient, speed limit, adhesion,
// mountain type) hold from c * 50 to c * 50 + 50 m. Each kind of row takes
// its cell by its own rule: objects (signals, slowdowns, boards, signs)
// R(p / 50 + 1), the profiles and the cab-code points R(p / 50); the ties go
// to the even cell, so "2025 m" is cell 42 for a signal, 40 for a gradient.
#pragma once

#include <cstdint>
#include <string>

#include "sources/righe_sorgente.h"

namespace scenario {

enum class uso_cella {
  oggetto,  // signals, slowdowns, speed boards, signs
  profilo,  // gradients, speed limits, adhesion
  codice,   // cab-code points: R(p / 50), read back as an object of that cell
};

// How a row of that keyword takes its cell: gradients, speed limits,
// adhesion and terrain spans as profiles, cab-code points as such, the rest
// (signals, slowdowns, boards, signs, stations) as objects.
uso_cella uso_di(riga r);

// The cell a position of that kind of row lands in.
int64_t cella_per(uso_cella uso, int64_t posizione);

// Where, in metres, the row's value stands once in its cell: an object at
// its cell's object place, a profile from its cell's start, a cab-code point
// at its cell's start (the mark the source should have written).
int64_t metri_per(uso_cella uso, int64_t posizione);

// "cella 41 (oggetto a 2000 m, profili da 2050 a 2100 m)": both readings.
// "cella 41 (oggetto a 2000 m)": the cell of an object, where it stands.
std::string parole_cella(int64_t cella);
std::string parole_oggetto(int64_t cella);

// "nella cella 41 (oggetto a 2000 m)" for an object at 2020 m,
// "nella cella 40 (profili da 2000 a 2050 m)" for a gradient at 2000 m.
std::string dove_cade(uso_cella uso, int64_t posizione);

// "posizione 2020 m, nella cella 41 (oggetto a 2000 m)".
std::string parole_posizione(uso_cella uso, int64_t posizione);

}  // namespace scenario
