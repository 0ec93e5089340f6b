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
  const unita = (svg) => svg.viewBox.baseVal.width / Math.max(svg.getBoundingClientRect().width, 1);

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
    const p = valoreA(DATI.profili.pendenza, m);
    if (p !== null) parti.push("pendenza " + p + " \u2030");
    const v = valoreA(DATI.profili.limite, m);
    if (v !== null) parti.push("limite " + v + " km/h");
    const a = valoreA(DATI.profili.aderenza, m);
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
    g.dataset.m = String(scelto.m);
    if (scelto.fino !== null) {
      const b = interpola(DATI.profilo.punti, scelto.fino);
      elemento(svgProfilo, g, "rect", { class: "vista_tratto", x: p[0], y: DATI.profilo.alto,
        width: Math.max(b[0] - p[0], 2), height: DATI.profilo.basso - DATI.profilo.alto });
    }
    elemento(svgProfilo, g, "line", { class: "vista_asta", x1: p[0], y1: DATI.profilo.alto, x2: p[0], y2: DATI.profilo.basso });
    elemento(svgProfilo, g, "circle", { class: "vista_centro", cx: p[0], cy: p[1], r: 4 });
    const t = elemento(svgProfilo, g, "text", { class: "vista_km", x: p[0] + 5, y: DATI.profilo.alto - 4,
      "text-anchor": p[0] > svgProfilo.viewBox.baseVal.width - 120 ? "end" : "start" });
    t.textContent = "km " + km(scelto.m);
  }
  function scegli(m, fino, origine) {
    if (!Number.isFinite(m)) return;
    scelto = { m: Math.min(Math.max(m, 0), L), fino: fino };
    if (origine !== "cursore") $("km").value = String(scelto.m / 1000);
    if (origine !== "numero") $("km_numero").value = km(scelto.m);
    if (origine !== "tabella") for (const r of righe) r.tr.classList.remove("scelta");
    segnaPianta();
    segnaProfilo();
    mostraQui(scelto.m);
  }
  const leggiKm = (t) => {
    const s = String(t).trim().replace(",", ".");
    return s === "" || !Number.isFinite(Number(s)) ? null : Number(s) * 1000;
  };

  $("km").max = String(L / 1000);
  $("km").addEventListener("input", (e) => scegli(Number(e.target.value) * 1000, null, "cursore"));
  $("km_numero").addEventListener("change", (e) => {
    const m = leggiKm(e.target.value);
    if (m !== null) scegli(m, null, "numero");
  });

  // ---- pointing ----
  svgProfilo.addEventListener("pointermove", (e) => {
    const p = inSvg(svgProfilo, e);
    if (p.y < DATI.profilo.alto - 20 || p.y > DATI.profilo.basso) return;
    scegli(metriDelProfilo(p.x), null, "profilo");
  });

  // ---- pan and zoom on the plan ----
  const W = svgPianta.viewBox.baseVal.width, H = svgPianta.viewBox.baseVal.height;
  const vista = { x: 0, y: 0, w: W, h: H };
  function applica() {
    vista.w = Math.min(Math.max(vista.w, W / 400), W);
    vista.h = vista.w * H / W;
    vista.x = Math.min(Math.max(vista.x, 0), W - vista.w);
    vista.y = Math.min(Math.max(vista.y, 0), H - vista.h);
    svgPianta.setAttribute("viewBox", [vista.x, vista.y, vista.w, vista.h].join(" "));
    segnaPianta();
  }
  function ingrandisci(f, cx, cy) {
    const w = Math.min(Math.max(vista.w / f, W / 400), W);
    const k = w / vista.w;
    vista.x = cx - (cx - vista.x) * k;
    vista.y = cy - (cy - vista.y) * k;
    vista.w = w;
    applica();
  }
  function centra(x, y) {
    vista.x = x - vista.w / 2;
    vista.y = y - vista.h / 2;
    applica();
  }
  svgPianta.addEventListener("wheel", (e) => {
    e.preventDefault();
    const p = inSvg(svgPianta, e);
    ingrandisci(Math.pow(1.0015, -e.deltaY * (e.deltaMode === 1 ? 30 : 1)), p.x, p.y);
  }, { passive: false });
  let presa = null;
  svgPianta.addEventListener("pointerdown", (e) => {
    if (e.button !== 0) return;
    presa = { x: e.clientX, y: e.clientY, vx: vista.x, vy: vista.y, mossa: false, id: e.pointerId };
  });
  svgPianta.addEventListener("pointermove", (e) => {
    if (presa && presa.id === e.pointerId) {
      const dx = e.clientX - presa.x, dy = e.clientY - presa.y;
      if (!presa.mossa && Math.hypot(dx, dy) < 4) return;
      if (!presa.mossa) { presa.mossa = true; svgPianta.setPointerCapture(e.pointerId); $("pianta").classList.add("trascina"); }
      const u = unita(svgPianta);
      vista.x = presa.vx - dx * u;
      vista.y = presa.vy - dy * u;
      applica();
      return;
    }
    const p = inSvg(svgPianta, e);
    const m = metriDellaPianta(p.x, p.y, 25 * unita(svgPianta));
    if (m !== null) scegli(m, null, "pianta");
  });
  const lascia = () => { presa = null; $("pianta").classList.remove("trascina"); };
  svgPianta.addEventListener("pointerup", lascia);
  svgPianta.addEventListener("pointercancel", lascia);
  $("zoom_piu").addEventListener("click", () => ingrandisci(1.6, vista.x + vista.w / 2, vista.y + vista.h / 2));
  $("zoom_meno").addEventListener("click", () => ingrandisci(1 / 1.6, vista.x + vista.w / 2, vista.y + vista.h / 2));
  $("zoom_intera").addEventListener("click", () => { vista.w = W; applica(); });

  // ---- what the drawings show ----
  function interruttore(id, svg, selettore) {
    const aggiorna = () => svg.querySelectorAll(selettore).forEach((g) => g.classList.toggle("nascosto", !$(id).checked));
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
    if (p && vista.w < W) centra(p[0], p[1]);
  }
  for (const r of righe) {
    r.tr.tabIndex = 0;
    r.tr.addEventListener("click", () => scegliRiga(r));
    r.tr.addEventListener("keydown", (e) => { if (e.key === "Enter" || e.key === " ") { e.preventDefault(); scegliRiga(r); } });
  }
  filtra();
  scegli(0, null, "inizio");
})();
