/*
 * Builds an SVG picture as one growing string. The constructor writes the XML declaration, the
 * root element sized in both its attributes and its viewBox, the title, the caller's style sheet
 * and a white background. Each drawing call then appends one element, and chiudi returns the text
 * with the root closed. Numbers go through numero_svg and visible texts through testo_svg, so
 * coordinates are finite and names are escaped. Groups are opened and closed by separate calls,
 * which the caller must pair.
 */
#include "strumenti/disegni/svg.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "sources/testo_1252.h"

namespace scenario {

std::string numero_svg(double x) {
  // NaN and infinities become 0, so no attribute ever holds them.
  if (!std::isfinite(x)) return "0";
  // Far beyond any drawing; keeps the text short.
  constexpr double limite = 1e9;
  // The clamp also keeps %.2f within the 64-byte buffer; 1e308 would print more than 300 digits.
  if (std::fabs(x) > limite) x = x < 0 ? -limite : limite;
  std::array<char, 64> b{};
  std::snprintf(b.data(), b.size(), "%.2f", x);
  std::string s = b.data();
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A small negative such as -0.001 prints -0.00, trims to -0, and is written as 0.
  if (s == "-0") s = "0";
  return s;
}

double passo_rotondo(double intervallo, int tacche) {
  // A zero, negative, NaN or infinite span, or fewer than one tick, gives a step of 1; this also
  // keeps log10 away from zero and negative input.
  if (!(intervallo > 0) || !std::isfinite(intervallo) || tacche < 1) return 1;
  const double grezzo = intervallo / tacche;
  // This is the power of ten at or below the raw step: 730 over 5 ticks gives 146, log10 is about
  // 2.16, so the power is 100.
  const double potenza = std::pow(10.0, std::floor(std::log10(grezzo)));
  // The first of 1, 2 and 5 times that power that reaches the raw step wins: 146 gets 200. For 730
  // over one tick, 500 falls short, and the line after the loop gives 1000.
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * potenza >= grezzo) return m * potenza;
  }
  return 10 * potenza;
}

std::string testo_svg(std::string_view t) {
  std::string r;
  for (const char ch : t) {
    // Bytes are taken unsigned, so Windows-1252 bytes above 0x7F become 128 to 255, not negatives.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      case '\'':
        r += "&apos;";
        break;
      default:
        // The five XML specials are ASCII and are caught on the raw byte. Every other byte is
        // mapped through Windows-1252 and the code point is tested, so C0 controls (tab and
        // newline included), DEL and the C1 range all become ?.
        if (const char32_t u = carattere_1252(c); u < 0x20 || (u >= 0x7F && u < 0xA0)) {
          r += '?';
        } else {
          aggiungi_utf8(r, u);
        }
    }
  }
  return r;
}

namespace {

// A tooltip holds at most this many bytes of a name (a table row may hold
// 65535): the picture's size stays bounded by what it shows.
constexpr size_t titolo_massimo = 255;

std::string suggerimento(std::string_view t) {
  // Names are single-byte text, so a byte cut never splits a character. A 300-byte name keeps its
  // first 254 bytes and gains a fixed suffix; names of 255 bytes or fewer are kept whole.
  if (t.size() <= titolo_massimo) return testo_svg(t);
  return testo_svg(t.substr(0, titolo_massimo - 1)) + "\xE2\x80\xA6";
}

}  // namespace

documento_svg::documento_svg(double larghezza, double altezza, std::string_view titolo,
                             std::string_view stile) {
  const std::string l = numero_svg(larghezza);
  const std::string a = numero_svg(altezza);
  // Width and height go into both the attributes and the viewBox, so one user unit equals one
  // pixel. The style sheet is copied as given, and the white rectangle comes first so every later
  // element is drawn over it.
  corpo_ =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      l + "\" height=\"" + a + "\" viewBox=\"0 0 " + l + " " + a + "\">\n<title>" +
      testo_svg(titolo) + "</title>\n<style>\n" + std::string(stile) +
      "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

void documento_svg::rettangolo(double x, double y, double larghezza, double altezza,
                               std::string_view classe) {
  corpo_ += "<rect x=\"" + numero_svg(x) + "\" y=\"" + numero_svg(y) + "\" width=\"" +
            numero_svg(larghezza) + "\" height=\"" + numero_svg(altezza) + "\" class=\"" +
            std::string(classe) + "\"/>\n";
}

void documento_svg::linea(double x1, double y1, double x2, double y2, std::string_view classe) {
  corpo_ += "<line x1=\"" + numero_svg(x1) + "\" y1=\"" + numero_svg(y1) + "\" x2=\"" +
            numero_svg(x2) + "\" y2=\"" + numero_svg(y2) + "\" class=\"" + std::string(classe) +
            "\"/>\n";
}

// Joins the points as x,y pairs separated by spaces, the form a points attribute takes; an empty
// list gives an empty string.
std::string documento_svg::punti(const std::vector<punto_svg>& p) const {
  std::string s;
  for (const punto_svg& q : p) {
    if (!s.empty()) s += ' ';
    s += numero_svg(q.x) + "," + numero_svg(q.y);
  }
  return s;
}

void documento_svg::polilinea(const std::vector<punto_svg>& p, std::string_view classe) {
  // With fewer than two points nothing is drawn, and the caller gets no sign of it.
  if (p.size() < 2) return;
  corpo_ += "<polyline points=\"" + punti(p) + "\" class=\"" + std::string(classe) + "\"/>\n";
}

namespace {

// Closes the class attribute's quote itself, so callers append the class value without a closing
// quote. The metres go out as data attributes that a page script can read.
std::string metri_tratto(double da, double a) {
  return "\" data-da=\"" + numero_svg(da) + "\" data-a=\"" + numero_svg(a) + "\"/>\n";
}

}  // namespace

void documento_svg::polilinea_tratto(const std::vector<punto_svg>& p, std::string_view classe,
                                     double da, double a) {
  if (p.size() < 2) return;
  corpo_ +=
      "<polyline points=\"" + punti(p) + "\" class=\"" + std::string(classe) + metri_tratto(da, a);
}

void documento_svg::poligono_tratto(const std::vector<punto_svg>& p, std::string_view classe,
                                    double da, double a) {
  // A polygon needs three points; with fewer, nothing is appended.
  if (p.size() < 3) return;
  corpo_ +=
      "<polygon points=\"" + punti(p) + "\" class=\"" + std::string(classe) + metri_tratto(da, a);
}

void documento_svg::rettangolo_tratto(double x, double y, double larghezza, double altezza,
                                      std::string_view classe, double da, double a) {
  corpo_ += "<rect x=\"" + numero_svg(x) + "\" y=\"" + numero_svg(y) + "\" width=\"" +
            numero_svg(larghezza) + "\" height=\"" + numero_svg(altezza) + "\" class=\"" +
            std::string(classe) + metri_tratto(da, a);
}

void documento_svg::poligono(const std::vector<punto_svg>& p, std::string_view classe) {
  if (p.size() < 3) return;
  corpo_ += "<polygon points=\"" + punti(p) + "\" class=\"" + std::string(classe) + "\"/>\n";
}

void documento_svg::cerchio(double cx, double cy, double r, std::string_view classe,
                            std::string_view titolo) {
  corpo_ += "<circle cx=\"" + numero_svg(cx) + "\" cy=\"" + numero_svg(cy) + "\" r=\"" +
            numero_svg(r) + "\" class=\"" + std::string(classe) + "\"";
  // Without a tooltip the circle is self-closed; with one, a title child element gives the hover
  // text.
  if (titolo.empty()) {
    corpo_ += "/>\n";
  } else {
    corpo_ += "><title>" + suggerimento(titolo) + "</title></circle>\n";
  }
}

void documento_svg::testo(double x, double y, std::string_view t, std::string_view classe,
                          std::string_view ancora, double rotazione) {
  corpo_ += "<text x=\"" + numero_svg(x) + "\" y=\"" + numero_svg(y) + "\" class=\"" +
            std::string(classe) + "\" text-anchor=\"" + std::string(ancora) + "\"";
  // The rotation pivots on the text's own anchor point, so a turned label stays where it was
  // placed.
  if (rotazione != 0) {
    corpo_ += " transform=\"rotate(" + numero_svg(rotazione) + " " + numero_svg(x) + " " +
              numero_svg(y) + ")\"";
  }
  corpo_ += '>';
  corpo_ += testo_svg(t);
  corpo_ += "</text>\n";
}

void documento_svg::testo_posto(double x, double y, std::string_view t, std::string_view classe,
                                const riquadro& box, bool verticale, std::string_view completo) {
  corpo_ += "<text x=\"" + numero_svg(x) + "\" y=\"" + numero_svg(y) + "\" class=\"" +
            std::string(classe) + "\"";
  if (verticale) {
    // A quarter turn counterclockwise about (x, y) makes the label read from bottom to top,
    // starting at its start point.
    corpo_ += " transform=\"rotate(-90 " + numero_svg(x) + " " + numero_svg(y) + ")\"";
  }
  corpo_ += " data-riquadro=\"" + numero_svg(box.x0) + " " + numero_svg(box.y0) + " " +
            numero_svg(box.x1) + " " + numero_svg(box.y1) + "\">";
  // The title child comes before the character data, so the tooltip can show the whole name while
  // the visible text t differs from it.
  if (!completo.empty()) corpo_ += "<title>" + suggerimento(completo) + "</title>";
  corpo_ += testo_svg(t);
  corpo_ += "</text>\n";
}

// Each call needs a matching chiudi_gruppo before chiudi, or the root closes over an open group.
void documento_svg::apri_gruppo(std::string_view id, std::string_view classe) {
  corpo_ += "<g id=\"" + std::string(id) + "\" class=\"" + std::string(classe) + "\">\n";
}

void documento_svg::chiudi_gruppo() { corpo_ += "</g>\n"; }

// Returns a copy with the root closed and leaves corpo_ as it was.
std::string documento_svg::chiudi() { return corpo_ + "</svg>\n"; }

}  // namespace scenario
