/*
 * Builds a single HTML page that shows a compiled scenario and, when given, the outcome of its
 * compile. pagina_vista writes a head whose content policy admits only inline style and script,
 * then a title made from the file names and an optional diagnostics section. Next comes either the
 * scenario or a note that nothing can be drawn, and last the live-update script. The scenario part
 * holds a summary, a range cursor, the plan and profile SVGs each in its own shadow root, the
 * object table, a JSON block of sampled positions and step profiles, and the page script. Texts
 * are escaped through aggiungi_html, read as UTF-8 or as Windows-1252 by their bytes, and numbers
 * go through numero_svg. vista loads the compiled files from one disk and writes the page to
 * another.
 */
#include "strumenti/disegni/vista.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "diagnostica/testo.h"
#include "sources/nome_stampabile.h"
#include "sources/testo_1252.h"
#include "strumenti/disegni/disegna.h"
#include "strumenti/disegni/disegna_pianta.h"
#include "strumenti/disegni/disegna_profilo.h"
#include "strumenti/disegni/oggetti.h"
#include "strumenti/disegni/risorse.h"
#include "strumenti/disegni/svg.h"

namespace scenario {

namespace {

// The marks a page can put on a drawing are sampled this often along the
// route (the script interpolates between samples), never more than
// campioni_massimi times, so a 1000 km route gives a page of bounded size.
constexpr double passo_campioni = 50;
constexpr double campioni_massimi = 10000;

// One code point as HTML character data or attribute value; controls, which
// HTML forbids or hides, become "?" (line ends and tabs are kept in a quoted
// source line, which is preformatted text).
void aggiungi_html(std::string& r, char32_t u, bool preformattato = false) {
  // Both quote marks are escaped, so the result fits inside an attribute quoted either way as well
  // as in element content.
  switch (u) {
    case '&':
      r += "&amp;";
      return;
    case '<':
      r += "&lt;";
      return;
    case '>':
      r += "&gt;";
      return;
    case '"':
      r += "&quot;";
      return;
    case '\'':
      r += "&#39;";
      return;
    default:
      // Only a quoted source line keeps newline and tab; carriage return and the other controls
      // still turn into ?.
      if (preformattato && (u == '\n' || u == '\t')) {
        r += static_cast<char>(u);
      } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
        r += '?';
      } else {
        aggiungi_utf8(r, u);
      }
  }
}

// Windows-1252 text (the compiled files' names, the sources' lines).
std::string html_1252(std::string_view t, bool preformattato = false) {
  std::string r;
  for (const char c : t)
    aggiungi_html(r, carattere_1252(static_cast<unsigned char>(c)), preformattato);
  return r;
}

// The program's own words (UTF-8), or a message that may quote a source's
// bytes: UTF-8 when it reads as such, else Windows-1252 like the sources.
std::string html_testo(std::string_view t, bool preformattato = false) {
  bool utf8 = true;
  // A first pass only watches for bytes that percorri_testo hands to its third callback. One such
  // byte makes the whole text be read as Windows-1252, rather than mixing both readings in one
  // string.
  percorri_testo(
      t, [](std::string_view) {}, [](char32_t, std::string_view) {},
      [&utf8](unsigned char) { utf8 = false; });
  if (!utf8) return html_1252(t, preformattato);
  std::string r;
  for (size_t i = 0; i < t.size();) {
    char32_t u = 0;
    // sequenza_utf8 yields the code point at i and the number of bytes it spans; the loop relies
    // on that count being at least one.
    i += sequenza_utf8(t, i, u);
    aggiungi_html(r, u, preformattato);
  }
  return r;
}

// "12.345": metres as kilometres with three decimals, for the table.
std::string km_cella(double metri) { return km_testo(metri).substr(3); }

// Numbers come from numero_svg, so they are finite and valid JSON. For example, two points give
// [[1.5,2],[3,4]], and an empty list gives [].
std::string punti_json(const std::vector<punto_svg>& p) {
  std::string r = "[";
  for (size_t i = 0; i < p.size(); ++i) {
    if (i > 0) r += ',';
    r += '[';
    r += numero_svg(p[i].x);
    r += ',';
    r += numero_svg(p[i].y);
    r += ']';
  }
  return r + "]";
}

// Each step becomes a [da, a, valore] triple, in the same finite number form.
std::string gradini_json(const std::vector<gradino>& g) {
  std::string r = "[";
  for (size_t i = 0; i < g.size(); ++i) {
    if (i > 0) r += ',';
    r += '[';
    r += numero_svg(g[i].da);
    r += ',';
    r += numero_svg(g[i].a);
    r += ',';
    r += numero_svg(g[i].valore);
    r += ']';
  }
  return r + "]";
}

// An SVG document as a shadow root of its own: the drawing's style sheet
// then holds for it alone (the plan's and the profile's classes differ), and
// vista_disegni.css, the page's marks, for both.
std::string disegno_in_pagina(std::string_view id, std::string_view svg) {
  // Drops the XML declaration line, which has no place inside HTML. If the text has no newline,
  // npos + 1 wraps to 0 and nothing is removed.
  if (svg.substr(0, 5) == "<?xml") svg.remove_prefix(std::min(svg.find('\n') + 1, svg.size()));
  std::string r = "<div id=\"";
  r += id;
  // This is a declarative open shadow root. The page's mark styles come first, and the style
  // element inside the SVG applies only within this root.
  r += "\" class=\"disegno\"><template shadowrootmode=\"open\"><style>";
  r += risorse::vista_disegni_css;
  r += "</style>";
  r += svg;
  r += "</template></div>\n";
  return r;
}

void sezione_diagnostica(std::string& h, const compilazione_vista& c) {
  const size_t errori = c.errori;
  const size_t avvisi = c.avvisi;
  // A compile that wrote its files is pulita or con_avvisi, by its warnings; one that wrote
  // nothing is con_errori whatever the counts.
  const char* classe = c.scritti ? (avvisi > 0 ? "con_avvisi" : "pulita") : "con_errori";
  h += "<section id=\"diagnostica\" class=\"" + std::string(classe) + "\">\n<h2>Compilazione: ";
  // Only a count of exactly one takes the singular: 1 errore, 0 errori, 2 avvisi.
  h += std::to_string(errori) + (errori == 1 ? " errore, " : " errori, ") + std::to_string(avvisi) +
       (avvisi == 1 ? " avviso" : " avvisi") + "</h2>\n<p>";
  if (c.scritti) {
    h += "File compilati scritti.";
  } else if (c.fatale) {
    h += "Nessun file compilato scritto: la compilazione non ha prodotto nulla da disegnare.";
  } else {
    h += "Nessun file compilato scritto: i disegni e la tabella mostrano ci\u00F2 che la "
         "compilazione ha prodotto in memoria.";
  }
  h += "</p>\n";
  if (!c.messaggi.empty()) {
    h += "<ol>\n";
    for (const messaggio_reso& m : c.messaggi) {
      const char* tipo = m.livello == gravita::errore   ? "errore"
                         : m.livello == gravita::avviso ? "avviso"
                                                        : "nota";
      // File and line go into data attributes for the page script. The location, the text and the
      // quoted source line are escaped, and the quote keeps its line ends.
      h += "<li class=\"" + std::string(tipo) + "\" data-file=\"" + html_testo(m.file) +
           "\" data-riga=\"" + std::to_string(m.riga) + "\"><span class=\"luogo\">" +
           html_testo(luogo_reso(m)) + "</span>: <span class=\"testo\">" + html_testo(m.testo) +
           "</span>";
      if (!m.citazione.empty()) h += "<pre>" + html_testo(m.citazione, true) + "</pre>";
      h += "</li>\n";
    }
    h += "</ol>\n";
  }
  // Messages beyond those listed are only counted, in one closing line.
  if (c.non_mostrati > 0) h += "<p>" + html_testo(riga_non_mostrati(c.non_mostrati)) + "</p>\n";
  h += "</section>\n";
}

void tabella_oggetti(std::string& h, const std::vector<oggetto_linea>& oggetti) {
  h += "<section id=\"oggetti\">\n<h2>Oggetti della linea</h2>\n<div class=\"filtri\">"
       "<label>Cerca <input id=\"filtro\" type=\"search\" placeholder=\"tipo, nome o "
       "valore\"></label>"
       "<label>da km <input id=\"da_km\" type=\"text\" inputmode=\"decimal\"></label>"
       "<label>a km <input id=\"a_km\" type=\"text\" inputmode=\"decimal\"></label>"
       "<span id=\"da_km_avviso\" class=\"avviso_campo\" role=\"alert\" data-campo=\"da_km\" "
       "hidden></span><span id=\"a_km_avviso\" class=\"avviso_campo\" role=\"alert\" "
       "data-campo=\"a_km\" hidden></span>"
       "<span id=\"conteggio\"></span> <span class=\"aiuto\">Scegliere una riga la segna sui "
       "due disegni.</span></div>\n<div class=\"scorrimento\"><table id=\"tabella\">\n"
       "<thead><tr><th>km</th><th>tipo</th><th>valori</th><th>nome</th><th>cella</th></tr>"
       "</thead>\n<tbody>\n";
  for (const oggetto_linea& o : oggetti) {
    // data-m and the optional data-fino give the row's metres, so a chosen row can be marked on
    // the drawings; the title holds the object's location when it has one.
    h += "<tr data-m=\"" + numero_svg(o.metri) + "\"";
    if (o.fino) h += " data-fino=\"" + numero_svg(*o.fino) + "\"";
    if (!o.luogo.empty()) h += " title=\"" + html_testo(o.luogo) + "\"";
    // The name is always read as Windows-1252 bytes, while type and values may be UTF-8. A
    // negative cell leaves the last column empty.
    h += "><td class=\"km\">" + km_cella(o.metri) + "</td><td>" + html_testo(o.tipo) + "</td><td>" +
         html_testo(o.valori) + "</td><td>" + html_1252(o.nome) + "</td><td class=\"km\">" +
         (o.cella >= 0 ? std::to_string(o.cella) : std::string()) + "</td></tr>\n";
  }
  h += "</tbody>\n</table></div>\n</section>\n";
}

// The drawings, the cursor and the table of a decoded scenario, with the
// data the script needs.
void scenario_in_pagina(std::string& h, const nomi_file& nomi, const scenario_compilato& s,
                        const compilazione_vista* c) {
  elementi_linea e = elementi_di(s);
  // A compile that stopped at an error: only what its sources said is drawn.
  if (c != nullptr && !c->scritti) taglia_non_letto(s, e);
  const std::vector<oggetto_linea> oggetti = oggetti_di(s, e);
  const disegni_scenario d = disegni_di(s, e, nomi);

  // The step is at least 50 m and grows in multiples of 50 to respect the cap. For a 1,234,567 m
  // route, 123.46 m per sample rounds up to 150 m, giving 8,232 positions; short routes keep 50 m.
  const double passo = std::max(
      passo_campioni, std::ceil(e.lunghezza / campioni_massimi / passo_campioni) * passo_campioni);
  std::vector<double> metri;
  // Samples start at 0 and stop before the length, which is then added itself, so the last sample
  // is the exact end with no repeat. For example, 100 m at a step of 50 gives 0, 50, 100, and a
  // route of length 0 gives just 0.
  for (double k = 0; k * passo < e.lunghezza; ++k) metri.push_back(k * passo);
  metri.push_back(e.lunghezza);
  const std::vector<punto_svg> pianta = posizioni_pianta(s, e, metri);
  const posizioni_profilo_linea profilo = posizioni_profilo(e, metri);

  // The same kilometre figure serves the summary and the cursor's maximum, so the cursor reaches
  // the route's end.
  const std::string lunghezza_km = numero_svg(e.lunghezza / 1000);
  // Picks the singular only for exactly one: 1 stazione, 0 stazioni.
  const auto quanti = [](size_t n, const char* uno, const char* molti) {
    return std::to_string(n) + " " + (n == 1 ? uno : molti);
  };
  h += "<p class=\"sommario_linea\">Lunghezza " + lunghezza_km + " km, " +
       quanti(e.stazioni.size(), "stazione", "stazioni") + ", " +
       quanti(e.segnali.size(), "segnale", "segnali") + ", " +
       quanti(e.gallerie.size(), "galleria", "gallerie") + ", " +
       quanti(e.montagne.size(), "tratto di montagna", "tratti di montagna") + ", " +
       quanti(e.rallentamenti.size(), "rallentamento", "rallentamenti") + ".</p>\n";
  h += "<nav id=\"comandi\"><label for=\"km\">km</label><input id=\"km\" type=\"range\" min=\"0\" "
       "max=\"" +
       lunghezza_km +
       "\" step=\"0.05\" value=\"0\" aria-label=\"chilometro della linea\">"
       "<input id=\"km_numero\" type=\"text\" inputmode=\"decimal\" value=\"0.000\" "
       "aria-label=\"chilometro\" aria-describedby=\"km_avviso\"><span id=\"km_avviso\" "
       "class=\"avviso_campo\" role=\"alert\" data-campo=\"km_numero\" hidden></span>"
       "<span class=\"aiuto\">Indicare un punto sulla pianta o sul "
       "profilo, o spostare il cursore: il punto \u00E8 segnato su entrambi.</span>"
       "<div id=\"qui\" aria-live=\"polite\"></div></nav>\n";
  h += "<main id=\"disegni\">\n<figure id=\"riquadro_pianta\"><figcaption>Pianta"
       "<span class=\"strumenti\"><button id=\"zoom_piu\" type=\"button\" title=\"ingrandisci\">+"
       "</button><button id=\"zoom_meno\" type=\"button\" title=\"riduci\">\u2212</button>"
       "<button id=\"zoom_intera\" type=\"button\" title=\"tutta la linea sui due disegni\">"
       "adatta</button>"
       "<label><input id=\"mostra_segnali\" type=\"checkbox\"> nomi dei segnali</label>"
       "<label><input id=\"mostra_km\" type=\"checkbox\" checked> km</label>"
       "<span class=\"aiuto\">+ e \u2212 ingrandiscono i due disegni attorno al km segnato; "
       "rotella: zoom; trascinare: spostare</span></span></figcaption>\n";
  h += disegno_in_pagina("pianta", d.pianta);
  h += "</figure>\n<figure id=\"riquadro_profilo\"><figcaption>Profilo<span class=\"strumenti\">"
       "<label><input id=\"mostra_pendenze\" type=\"checkbox\" checked> pendenze (\u2030)"
       "</label><span class=\"aiuto\">rotella: zoom; trascinare: spostare</span></span>"
       "</figcaption>\n";
  h += disegno_in_pagina("profilo", d.profilo);
  h += "</figure>\n</main>\n";
  tabella_oggetti(h, oggetti);

  // The block holds only fixed keys and numbers from numero_svg, so nothing in it needs escaping
  // inside the script element. passo lets the script interpolate between samples. Each letto
  // value, and the end of the adherence profile, falls back to the full length when no read limit
  // is recorded.
  h += "<script type=\"application/json\" id=\"dati\">{\"lunghezza\":" + numero_svg(e.lunghezza) +
       ",\"passo\":" + numero_svg(passo) + ",\"pianta\":" + punti_json(pianta) +
       ",\n\"profilo\":{\"alto\":" + numero_svg(profilo.alto) +
       ",\"basso\":" + numero_svg(profilo.basso) + ",\"punti\":" + punti_json(profilo.punti) +
       "},\n\"profili\":{\"pendenza\":" + gradini_json(e.pendenze) +
       ",\"limite\":" + gradini_json(e.limiti) +
       ",\"aderenza\":" + gradini_json(aderenze_di(s, e.treno_letto_fino.value_or(e.lunghezza))) +
       "},\n\"letto\":{\"linea\":" + numero_svg(e.linea_letta_fino.value_or(e.lunghezza)) +
       ",\"treno\":" + numero_svg(e.treno_letto_fino.value_or(e.lunghezza)) + "}}</script>\n";
  h += "<script>\n";
  h += risorse::vista_js;
  h += "</script>\n";
}

}  // namespace

std::string pagina_vista(const nomi_file& nomi, const scenario_compilato* s,
                         const compilazione_vista* c) {
  // The identifiers are parts of file names: UTF-8 where valid, as every
  // file name is shown.
  const std::string titolo = html_testo(nome_stampabile(nomi.nome_linea)) + " (" +
                             html_testo(nome_stampabile(nomi.nome_treno)) + "): vista della linea";
  // The policy forbids every outside resource and admits inline style and script. connect-src
  // 'self' still lets the live script reach the serving origin. The empty data URL icon, admitted
  // by img-src data:, spares the browser a request for an icon file.
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
      "'unsafe-inline'; script-src 'unsafe-inline'; img-src data:; connect-src 'self'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<link rel=\"icon\" href=\"data:,\">\n<title>" +
      titolo + "</title>\n<style>\n" + std::string(risorse::vista_css) +
      "</style>\n</head>\n<body>\n<header><h1>" + titolo +
      "</h1><p id=\"in_linea\" hidden></p></header>\n";
  // Without compile data there is no diagnostics section. Without a scenario the page says there
  // is nothing to draw, yet both paths end with the live script.
  if (c != nullptr) sezione_diagnostica(h, *c);
  if (s != nullptr) {
    scenario_in_pagina(h, nomi, *s, c);
  } else {
    h +=
        "<p class=\"vuota\">Nessun disegno: non c'\u00E8 uno scenario compilato da mostrare.</p>\n";
  }
  // Served by a watch, the page follows its compiles; from the disk, nothing.
  h += "<script>\n";
  h += risorse::vista_diretta_js;
  h += "</script>\n";
  return h + "</body>\n</html>\n";
}

esito_strumento vista(disco& ingresso, disco& uscita, const std::string& nome_linea,
                      const std::string& nome_treno, const std::string& prefisso_ingresso,
                      std::ostream& err) {
  const nomi_file nomi{nome_linea, nome_treno};
  scenario_compilato s;
  // A failed load has already written its message, and its outcome is returned as is.
  if (auto fallito = carica_compilati(ingresso, nomi, prefisso_ingresso, s, err)) return *fallito;
  // No compile data is passed, so the page has no diagnostics section and nothing is cut as
  // unread.
  const std::string pagina = pagina_vista(nomi, &s, nullptr);
  // The page is handed over as a one-file set; a disk failure is reported through riga_guasto and
  // becomes guasto_disco.
  if (esito_io e = uscita.sostituisci_insieme(
          {{nomi.vista(), [&pagina](const scrivi_pezzo& scrivi) { return scrivi(pagina); }}});
      !e.ok) {
    err << riga_guasto(e) << "\n";
    return esito_strumento::guasto_disco;
  }
  return esito_strumento::fatto;
}

}  // namespace scenario
