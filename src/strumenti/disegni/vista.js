"use strict";
(function () {
  // Shadow roots the browser did not make from their templates.
  for (const t of document.querySelectorAll("template[shadowrootmode]")) {
    const ospite = t.parentElement;
    if (!ospite.shadowRoot) ospite.attachShadow({ mode: "open" }).appendChild(t.content);
    t.remove();
  }
  const DATI = JSON.parse(document.getElementById("dati").textContent);
  const NS = "http://www.w3.org/2000/svg";
  const $ = (id) => document.getElementById(id);
  const svgPianta = $("pianta").shadowRoot.querySelector("svg");
  const svgProfilo = $("profilo").shadowRoot.querySelector("svg");
  const L = DATI.lunghezza;
  const PROFILI = new Set(["pendenza", "limite di velocit\u00e0", "aderenza"]);

  // ---- positions along the route on each drawing ----
  const metroDi = (k) => Math.min(k * DATI.passo, L);
  function interpola(punti, m) {
    if (!punti.length) return null;
    m = Math.min(Math.max(m, 0), L);
    const i = Math.min(Math.floor(m / DATI.passo), punti.length - 1);
    const j = Math.min(i + 1, punti.length - 1);
    const da = metroDi(i), a = metroDi(j);
    const t = a > da ? (m - da) / (a - da) : 0;
    return [punti[i][0] + (punti[j][0] - punti[i][0]) * t, punti[i][1] + (punti[j][1] - punti[i][1]) * t];
  }
  // The position whose mark on the profile lies at x.
  function metriDelProfilo(x) {
    const p = DATI.profilo.punti;
    if (!p.length) return 0;
    if (x <= p[0][0]) return 0;
    if (x >= p[p.length - 1][0]) return L;
    let a = 0, b = p.length - 1;
    while (b - a > 1) { const c = (a + b) >> 1; if (p[c][0] <= x) a = c; else b = c; }
    const t = p[b][0] > p[a][0] ? (x - p[a][0]) / (p[b][0] - p[a][0]) : 0;
    return metroDi(a) + (metroDi(b) - metroDi(a)) * t;
  }
  // The position of the plan's sample nearest to (x, y), within `raggio`.
  function metriDellaPianta(x, y, raggio) {
    let migliore = -1, d2 = raggio * raggio;
    DATI.pianta.forEach((q, k) => {
      const d = (q[0] - x) * (q[0] - x) + (q[1] - y) * (q[1] - y);
      if (d < d2) { d2 = d; migliore = k; }
    });
    return migliore < 0 ? null : metroDi(migliore);
  }
  function inSvg(svg, e) {
    const p = svg.createSVGPoint();
    p.x = e.clientX; p.y = e.clientY;
    return p.matrixTransform(svg.getScreenCTM().inverse());
  }
  // SVG units per screen pixel, for marks of a constant size.
  // (The plan fills its box, the picture centred in it: the scale is the
  // screen matrix's, not the box's width over the view's.)
  const unita = (svg) => {
    const m = svg.getScreenCTM();
    return m && m.a > 0 ? 1 / m.a : svg.viewBox.baseVal.width / Math.max(svg.getBoundingClientRect().width, 1);
  };

  function elemento(svg, genitore, nome, attributi) {
    const e = document.createElementNS(NS, nome);
    for (const [k, v] of Object.entries(attributi)) e.setAttribute(k, v);
    genitore.appendChild(e);
    return e;
  }
  function gruppo(svg, id) {
    let g = svg.getElementById(id);
    if (!g) g = elemento(svg, svg, "g", { id: id });
    while (g.firstChild) g.firstChild.remove();
    return g;
  }

  // ---- the table ----
  const righe = Array.from(document.querySelectorAll("#tabella tbody tr")).map((tr) => ({
    tr: tr,
    m: Number(tr.dataset.m),
    fino: tr.dataset.fino === undefined ? null : Number(tr.dataset.fino),
    tipo: tr.cells[1].textContent,
    valori: tr.cells[2].textContent,
    nome: tr.cells[3].textContent,
    testo: tr.textContent.toLowerCase(),
  }));
  const km = (m) => (m / 1000).toFixed(3);

  // ---- the place chosen ----
  let scelto = { m: 0, fino: null };

  function valoreA(gradini, m) {
    let v = null;
    for (const [da, , x] of gradini) { if (da > m) break; v = x; }
    return v;
  }
  function mostraQui(m) {
    const qui = $("qui");
    qui.textContent = "";
    const riga = document.createElement("div");
    const dove = document.createElement("span");
    dove.className = "dove";
    dove.textContent = "km " + km(m);
    riga.appendChild(dove);
    const parti = [];
    // Past where a source that stopped at an error was read, nothing is known.
    const p = m < DATI.letto.linea ? valoreA(DATI.profili.pendenza, m) : null;
    if (p !== null) parti.push("pendenza " + p + " \u2030");
    else if (m >= DATI.letto.linea) parti.push("pendenza non letta");
    const v = m < DATI.letto.treno ? valoreA(DATI.profili.limite, m) : null;
    if (v !== null) parti.push("limite " + v + " km/h");
    else if (m >= DATI.letto.treno) parti.push("limite non letto");
    const a = m < DATI.letto.treno ? valoreA(DATI.profili.aderenza, m) : null;
    if (a !== null) parti.push("aderenza " + a);
    for (const r of righe) {
      if (r.fino !== null && r.m <= m && m <= r.fino)
        parti.push((r.tipo === "galleria" ? "in galleria" : "in " + r.tipo) + (r.nome ? " " + r.nome : "") +
          (r.valori ? " (" + r.valori + ")" : ""));
    }
    riga.appendChild(document.createTextNode(": " + parti.join("; ")));
    qui.appendChild(riga);
    const vicini = righe.filter((r) => !PROFILI.has(r.tipo) && r.fino === null && Math.abs(r.m - m) <= 150);
    const sotto = document.createElement("div");
    sotto.className = "vicino";
    sotto.textContent = vicini.length
      ? "Entro 150 m: " + vicini.map((r) => {
          const d = Math.round(r.m - m);
          return r.tipo + (r.nome ? " " + r.nome : "") + (r.valori ? " (" + r.valori + ")" : "") +
            " al km " + km(r.m) + (d === 0 ? "" : d < 0 ? " (" + -d + " m prima)" : " (" + d + " m dopo)");
        }).join("; ")
      : "Nessun oggetto entro 150 m.";
    qui.appendChild(sotto);
  }

  function segnaPianta() {
    const g = gruppo(svgPianta, "segno_pianta");
    const p = interpola(DATI.pianta, scelto.m);
    if (!p) return;
    const u = unita(svgPianta);
    g.dataset.m = String(scelto.m);
    if (scelto.fino !== null) {
      const punti = [];
      for (let m = scelto.m; m < scelto.fino; m += DATI.passo / 2) punti.push(interpola(DATI.pianta, m));
      punti.push(interpola(DATI.pianta, scelto.fino));
      elemento(svgPianta, g, "polyline", { class: "vista_tratto", points: punti.map((q) => q.join(",")).join(" "),
        "stroke-width": 7 * u });
    }
    elemento(svgPianta, g, "circle", { class: "vista_anello", cx: p[0], cy: p[1], r: 9 * u, "stroke-width": 3 * u });
    elemento(svgPianta, g, "circle", { class: "vista_centro", cx: p[0], cy: p[1], r: 2.5 * u, "stroke-width": u });
    const t = elemento(svgPianta, g, "text", { class: "vista_km", x: p[0] + 12 * u, y: p[1] - 10 * u,
      style: "font-size:" + 12 * u + "px;stroke-width:" + 3 * u + "px" });
    t.textContent = "km " + km(scelto.m);
  }
  function segnaProfilo() {
    const g = gruppo(svgProfilo, "segno_profilo");
    const p = interpola(DATI.profilo.punti, scelto.m);
    if (!p) return;
    const u = unita(svgProfilo);
    const v = svgProfilo.viewBox.baseVal;
    g.dataset.m = String(scelto.m);
    if (scelto.fino !== null) {
      const b = interpola(DATI.profilo.punti, scelto.fino);
      elemento(svgProfilo, g, "rect", { class: "vista_tratto", x: p[0], y: DATI.profilo.alto,
        width: Math.max(b[0] - p[0], 2 * u), height: DATI.profilo.basso - DATI.profilo.alto });
    }
    elemento(svgProfilo, g, "line", { class: "vista_asta", x1: p[0], y1: DATI.profilo.alto, x2: p[0], y2: DATI.profilo.basso,
      "stroke-width": 2 * u });
    elemento(svgProfilo, g, "circle", { class: "vista_centro", cx: p[0], cy: p[1], r: 4 * u, "stroke-width": u });
    const sopra = Math.max(DATI.profilo.alto, v.y + 16 * u) - 4 * u;
    const t = elemento(svgProfilo, g, "text", { class: "vista_km", x: p[0] + 5 * u, y: sopra,
      style: "font-size:" + 12 * u + "px;stroke-width:" + 3 * u + "px",
      "text-anchor": p[0] > v.x + v.width - 120 * u ? "end" : "start" });
    t.textContent = "km " + km(scelto.m);
  }
  function scegli(m, fino, origine) {
    if (!Number.isFinite(m)) return;
    scelto = { m: Math.min(Math.max(m, 0), L), fino: fino };
    if (origine !== "cursore") $("km").value = String(scelto.m / 1000);
    if (origine !== "numero") { $("km_numero").value = km(scelto.m); avvisa("km_avviso", ""); }
    if (origine !== "tabella") for (const r of righe) r.tr.classList.remove("scelta");
    segnaPianta();
    segnaProfilo();
    mostraQui(scelto.m);
  }
  const leggiKm = (t) => {
    const s = String(t).trim().replace(",", ".");
    return s === "" || !Number.isFinite(Number(s)) ? null : Number(s) * 1000;
  };

  // What is wrong with a km typed, said beside its field; empty when fine.
  function dubbioKm(testo, entro) {
    const t = String(testo).trim();
    if (t === "") return entro ? "scrivere un km, come 12,5" : "";
    const m = leggiKm(t);
    if (m === null) return "\u00ab" + t + "\u00bb non \u00e8 un km: scrivere un numero, come 12,5";
    if (entro && (m < 0 || m > L))
      return "km " + t + " \u00e8 fuori dalla linea, che va da 0 a " + km(L);
    return "";
  }
  function avvisa(id, testo) {
    const a = $(id);
    a.textContent = testo;
    a.hidden = testo === "";
    $(a.dataset.campo).setAttribute("aria-invalid", testo === "" ? "false" : "true");
  }
  $("km").max = String(L / 1000);
  $("km").addEventListener("input", (e) => scegli(Number(e.target.value) * 1000, null, "cursore"));
  $("km_numero").addEventListener("change", (e) => {
    const dubbio = dubbioKm(e.target.value, true);
    avvisa("km_avviso", dubbio);
    if (dubbio === "") scegli(leggiKm(e.target.value), null, "numero");
  });

  // ---- pan and zoom, on both drawings alike ----
  // A view is the part of the picture shown (its viewBox), from the whole
  // picture to 400 times closer, never leaving the picture.
  function zoomabile(svg, ospite, dopo) {
    const W = svg.viewBox.baseVal.width, H = svg.viewBox.baseVal.height;
    const v = { x: 0, y: 0, w: W, h: H };
    function applica() {
      v.w = Math.min(Math.max(v.w, W / 400), W);
      v.h = v.w * H / W;
      v.x = Math.min(Math.max(v.x, 0), W - v.w);
      v.y = Math.min(Math.max(v.y, 0), H - v.h);
      svg.setAttribute("viewBox", [v.x, v.y, v.w, v.h].join(" "));
      dopo();
    }
    function ingrandisci(f, cx, cy) {
      const w = Math.min(Math.max(v.w / f, W / 400), W);
      const k = w / v.w;
      v.x = cx - (cx - v.x) * k;
      v.y = cy - (cy - v.y) * k;
      v.w = w;
      applica();
    }
    function centra(x, y) {
      v.x = x - v.w / 2;
      v.y = y - v.h / 2;
      applica();
    }
    // The smallest view holding the box (x0, y0, x1, y1), with a margin.
    function adatta(b) {
      const m = 0.04 * Math.max(b[2] - b[0], (b[3] - b[1]) * W / H, W / 400);
      v.w = Math.max(b[2] - b[0] + 2 * m, (b[3] - b[1] + 2 * m) * W / H);
      v.h = v.w * H / W;
      v.x = (b[0] + b[2]) / 2 - v.w / 2;
      v.y = (b[1] + b[3]) / 2 - v.h / 2;
      applica();
    }
    const dentro = (p) => p && p[0] >= v.x && p[0] <= v.x + v.w && p[1] >= v.y && p[1] <= v.y + v.h;
    svg.addEventListener("wheel", (e) => {
      e.preventDefault();
      const p = inSvg(svg, e);
      ingrandisci(Math.pow(1.0015, -e.deltaY * (e.deltaMode === 1 ? 30 : 1)), p.x, p.y);
    }, { passive: false });
    const z = { svg, v, W, H, applica, ingrandisci, centra, adatta, dentro, presa: null };
    svg.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      z.presa = { x: e.clientX, y: e.clientY, vx: v.x, vy: v.y, mossa: false, id: e.pointerId };
    });
    svg.addEventListener("pointermove", (e) => {
      const presa = z.presa;
      if (!presa || presa.id !== e.pointerId) return;
      const dx = e.clientX - presa.x, dy = e.clientY - presa.y;
      if (!presa.mossa && Math.hypot(dx, dy) < 4) return;
      if (!presa.mossa) { presa.mossa = true; svg.setPointerCapture(e.pointerId); ospite.classList.add("trascina"); }
      const u = unita(svg);
      v.x = presa.vx - dx * u;
      v.y = presa.vy - dy * u;
      applica();
    });
    const lascia = () => { z.presa = null; ospite.classList.remove("trascina"); };
    svg.addEventListener("pointerup", lascia);
    svg.addEventListener("pointercancel", lascia);
    return z;
  }
  const trascinando = (z) => z.presa && z.presa.mossa;

  // ---- text never under 10 pixels ----
  // Every text keeps its size on the screen whatever the zoom (and never
  // under 10 px), in its place; a label that then covers a text kept before
  // it (the fixed texts first, then the labels by their weight) is hidden
  // until a closer view leaves it room.
  const MINIMO_PX = 10;
  const PRIORITA = ["nomi_stazioni", "nomi_gallerie", "velocita_rallentamenti", "nomi_km", "nomi_segnali",
    "valori_pendenze"];
  function testiDi(svg) {
    const tutti = Array.from(svg.querySelectorAll("text")).filter((t) => !t.closest("[id^=segno_]"));
    const peso = (t) => {
      const g = t.closest("g[id]");
      const i = g ? PRIORITA.indexOf(g.getAttribute("class")) : -1;
      return i < 0 ? -1 : i;
    };
    return tutti.map((t) => ({ t, f0: parseFloat(getComputedStyle(t).fontSize) || 10, peso: peso(t) }))
      .sort((a, b) => a.peso - b.peso);
  }
  function tieniTesti(z, testi) {
    const scala = 1 / unita(z.svg);
    if (!(scala > 0)) return;
    const presi = [];
    const copre = (b) => presi.some((q) => b.x < q.x + q.width && q.x < b.x + b.width && b.y < q.y + q.height &&
      q.y < b.y + b.height);
    for (const x of testi) {
      // On the screen as the drawing states it, never under MINIMO_PX,
      // whatever the zoom: a closer view spreads the labels apart.
      const f = Math.max(x.f0, MINIMO_PX) / scala;
      x.t.style.fontSize = Math.abs(f - x.f0) > 0.01 ? f + "px" : "";
      x.t.classList.remove("coperto");
      if (x.t.closest(".nascosto")) continue;
      const b = x.t.getBBox();
      if (x.peso >= 0 && copre(b)) { x.t.classList.add("coperto"); continue; }
      presi.push(b);
    }
  }
  function ridisegnaTesti(z, testi) {
    if (z.attesa) return;
    z.attesa = requestAnimationFrame(() => { z.attesa = 0; tieniTesti(z, testi); });
  }

  const pianta = zoomabile(svgPianta, $("pianta"), () => { segnaPianta(); ridisegnaTesti(pianta, testiPianta); });
  const profilo = zoomabile(svgProfilo, $("profilo"), () => { segnaProfilo(); ridisegnaTesti(profilo, testiProfilo); });
  const testiPianta = testiDi(svgPianta), testiProfilo = testiDi(svgProfilo);
  svgPianta.addEventListener("pointermove", (e) => {
    if (trascinando(pianta)) return;
    const p = inSvg(svgPianta, e);
    const m = metriDellaPianta(p.x, p.y, 25 * unita(svgPianta));
    if (m !== null) scegli(m, null, "pianta");
  });
  svgProfilo.addEventListener("pointermove", (e) => {
    if (trascinando(profilo)) return;
    const p = inSvg(svgProfilo, e);
    if (p.y < DATI.profilo.alto - 20 || p.y > DATI.profilo.basso) return;
    scegli(metriDelProfilo(p.x), null, "profilo");
  });
  // "+" and "-" zoom around the km marked when it is in view, else around
  // the route's sample nearest to the middle of the view: the route stays.
  function centroDiZoom(z, punti) {
    const p = interpola(punti, scelto.m);
    if (z.dentro(p)) return p;
    const cx = z.v.x + z.v.w / 2, cy = z.v.y + z.v.h / 2;
    let migliore = [cx, cy], d2 = Infinity;
    for (const q of punti) {
      const d = (q[0] - cx) * (q[0] - cx) + (q[1] - cy) * (q[1] - cy);
      if (d < d2) { d2 = d; migliore = q; }
    }
    return migliore;
  }
  function zoomTutti(f) {
    for (const [z, punti] of [[pianta, DATI.pianta], [profilo, DATI.profilo.punti]]) {
      const c = centroDiZoom(z, punti);
      z.ingrandisci(f, c[0], c[1]);
    }
  }
  // The whole route in view: the plan's track and the profile's panels.
  function adattaTutti() {
    const box = (punti) => punti.reduce((b, q) => [Math.min(b[0], q[0]), Math.min(b[1], q[1]),
      Math.max(b[2], q[0]), Math.max(b[3], q[1])], [Infinity, Infinity, -Infinity, -Infinity]);
    if (DATI.pianta.length) pianta.adatta(box(DATI.pianta)); else { pianta.v.w = pianta.W; pianta.applica(); }
    profilo.v.w = profilo.W;
    profilo.applica();
  }
  $("zoom_piu").addEventListener("click", () => zoomTutti(1.6));
  $("zoom_meno").addEventListener("click", () => zoomTutti(1 / 1.6));
  $("zoom_intera").addEventListener("click", adattaTutti);
  window.addEventListener("resize", () => { ridisegnaTesti(pianta, testiPianta); ridisegnaTesti(profilo, testiProfilo); });

  // ---- what the drawings show ----
  function interruttore(id, svg, selettore) {
    const aggiorna = () => {
      svg.querySelectorAll(selettore).forEach((g) => g.classList.toggle("nascosto", !$(id).checked));
      const z = svg === svgPianta ? pianta : profilo;
      ridisegnaTesti(z, svg === svgPianta ? testiPianta : testiProfilo);
    };
    $(id).addEventListener("change", aggiorna);
    aggiorna();
  }
  interruttore("mostra_segnali", svgPianta, "#pianta_nomi_segnali");
  interruttore("mostra_km", svgPianta, "#pianta_nomi_km, #pianta_progressive");
  interruttore("mostra_pendenze", svgProfilo, "#profilo_valori_pendenze");

  // ---- the table: filter and choice ----
  function filtra() {
    const q = $("filtro").value.trim().toLowerCase();
    const da = leggiKm($("da_km").value), a = leggiKm($("a_km").value);
    avvisa("da_km_avviso", dubbioKm($("da_km").value, false) && "da km: " + dubbioKm($("da_km").value, false));
    avvisa("a_km_avviso", dubbioKm($("a_km").value, false) && "a km: " + dubbioKm($("a_km").value, false));
    let n = 0;
    for (const r of righe) {
      const si = (!q || r.testo.includes(q)) && (da === null || (r.fino === null ? r.m : r.fino) >= da) &&
        (a === null || r.m <= a);
      r.tr.hidden = !si;
      if (si) n++;
    }
    $("conteggio").textContent = n + " di " + righe.length + " oggetti";
  }
  ["filtro", "da_km", "a_km"].forEach((id) => $(id).addEventListener("input", filtra));
  function scegliRiga(r) {
    for (const x of righe) x.tr.classList.toggle("scelta", x === r);
    scegli(r.m, r.fino, "tabella");
    const p = interpola(DATI.pianta, r.m);
    if (p && pianta.v.w < pianta.W) pianta.centra(p[0], p[1]);
    const q = interpola(DATI.profilo.punti, r.m);
    if (q && profilo.v.w < profilo.W) profilo.centra(q[0], q[1]);
  }
  for (const r of righe) {
    r.tr.tabIndex = 0;
    r.tr.addEventListener("click", () => scegliRiga(r));
    r.tr.addEventListener("keydown", (e) => { if (e.key === "Enter" || e.key === " ") { e.preventDefault(); scegliRiga(r); } });
  }
  // ---- what the author had, kept across a reload (the live page's too) ----
  const CHIAVE = "vista_stato:" + location.pathname;
  const CAMPI = ["filtro", "da_km", "a_km"];
  const CASELLE = ["mostra_segnali", "mostra_km", "mostra_pendenze"];
  function salva() {
    const stato = { m: scelto.m, fino: scelto.fino, pianta: pianta.v, profilo: profilo.v, campi: {}, caselle: {} };
    for (const id of CAMPI) stato.campi[id] = $(id).value;
    for (const id of CASELLE) stato.caselle[id] = $(id).checked;
    try { sessionStorage.setItem(CHIAVE, JSON.stringify(stato)); } catch (e) { /* nothing kept */ }
  }
  function ripristina() {
    let stato = null;
    try { stato = JSON.parse(sessionStorage.getItem(CHIAVE) || "null"); } catch (e) { stato = null; }
    if (!stato || typeof stato !== "object") return false;
    for (const id of CAMPI) if (typeof (stato.campi || {})[id] === "string") $(id).value = stato.campi[id];
    for (const id of CASELLE) {
      if (typeof (stato.caselle || {})[id] === "boolean" && $(id).checked !== stato.caselle[id]) {
        $(id).checked = stato.caselle[id];
        $(id).dispatchEvent(new Event("change"));
      }
    }
    for (const [z, v] of [[pianta, stato.pianta], [profilo, stato.profilo]]) {
      if (v && [v.x, v.y, v.w].every(Number.isFinite)) { z.v.x = v.x; z.v.y = v.y; z.v.w = v.w; }
    }
    const fino = Number.isFinite(stato.fino) ? stato.fino : null;
    scegli(Number.isFinite(stato.m) ? stato.m : 0, fino, "inizio");
    return true;
  }
  window.addEventListener("pagehide", salva);
  window.addEventListener("vista:salva", salva);
  filtra();
  if (!ripristina()) scegli(0, null, "inizio");
  filtra();
  pianta.applica();
  profilo.applica();
})();
