// The running-time calculation of the timetable: the train runs at the
// limit, accelerating at 0.5 m/s2 and braking at 0.5 m/s2, stops at every
// station and halt of the route (60 s at a station, 30 s at a halt), and
// leaves the first one at the given time. Each station's row gets its
// departure (the last one its arrival), to the second; the scenario's clock
// starts 30 s before the first departure, as the built-in's does.
#pragma once

#include <cstdint>

#include "importa/linea_importata.h"

namespace scenario::importa {

inline constexpr double accelerazione = 0.5;  // m/s2
inline constexpr double frenatura = 0.5;      // m/s2

void calcola_orario(linea_importata& l, int32_t partenza);

}  // namespace scenario::importa
