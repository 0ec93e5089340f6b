#!/usr/bin/env node
// The live page in a real browser: `compile --watch --serve` on the built-in
// scenario's exported sources, its address read from standard output and
// opened in headless Chromium (DevTools protocol over a pipe, cromo.js).
// - the page, served, has no console error and fetches only itself and its
//   event stream;
// - every terrain span of the compiled grid (inspect --json) is drawn on the
//   plan and on the profile by its kind, with a legend; the tunnels' extents
//   are their spans';
// - "+" three times keeps the marked km in view on both drawings; "adatta"
//   shows the whole route; no text of the drawings under 10 px at 1400 x 1000;
// - the km field answers a word or a km past the end beside itself;
// - a source saved with a mistake: the page reloads by itself (the test never
//   reloads it) and shows the error, with what was not read shaded and no
//   invented speed; the km, the zoom and the filter are kept; the fix saved:
//   the error goes;
// - SIGTERM ends the watch with status 0.
//
//   node vista_in_linea.js PROGRAMMA CARTELLA_DI_LAVORO [SCREENSHOT.png]
"use strict";

const { spawn, spawnSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const cromo = require("./cromo.js");

const SALTATO = 77;
const [programma, lavoro, schermata] = process.argv.slice(2);
if (!programma || !lavoro) {
  console.error("uso: node vista_in_linea.js PROGRAMMA CARTELLA_DI_LAVORO [SCREENSHOT.png]");
  process.exit(2);
}
const chromium = cromo.trovaChromium();
if (!chromium) {
  console.log("Chromium non trovato: test saltato");
  process.exit(SALTATO);
}

fs.rmSync(lavoro, { recursive: true, force: true });
fs.mkdirSync(lavoro, { recursive: true });
const scenario = path.join(lavoro, "scenario");
function esegui(...argomenti) {
  const r = spawnSync(programma, argomenti, { encoding: "utf8" });
  if (r.status !== 0) throw new Error(`${argomenti.join(" ")}: stato ${r.status}\n${r.stderr}`);
  return r.stdout;
}
esegui("export", scenario);
const sorgenteTreno = path.join(scenario, "Brossalenta_Morla_iR31457-.txt");
const originale = fs.readFileSync(sorgenteTreno, "latin1");
function salva(testo) {
  fs.writeFileSync(sorgenteTreno + ".salvataggio", testo, "latin1");
  fs.renameSync(sorgenteTreno + ".salvataggio", sorgenteTreno);
}

let falliti = 0;
function verifica(condizione, testo, dettaglio) {
  console.log(`${condizione ? "ok" : "FALLITO"} - ${testo}${condizione || !dettaglio ? "" : ": " + dettaglio}`);
  if (!condizione) falliti++;
}

// ---- the watch, serving ----
const registro = fs.openSync(path.join(lavoro, "sorveglianza.log"), "w");
const sorveglianza = spawn(programma,
  ["compile", "Brossalenta_Morla", "iR31457", "-C", scenario, "--watch", "--serve"],
  { stdio: ["ignore", "pipe", registro] });
const indirizzo = new Promise((risolvi, rifiuta) => {
  let testo = "";
  sorveglianza.stdout.on("data", (b) => {
    testo += b.toString("utf8");
    const a = testo.indexOf("\n");
    if (a >= 0) risolvi(testo.slice(0, a));
  });
  sorveglianza.on("exit", (c) => rifiuta(new Error("la sorveglianza e' finita con " + c)));
});
const finita = new Promise((r) => sorveglianza.on("exit", (codice, segnale) => r({ codice, segnale })));
const log = () => fs.readFileSync(path.join(lavoro, "sorveglianza.log"), "utf8");

const b = cromo.avvia(chromium, lavoro);
const scadenza = setTimeout(() => {
  console.error("FALLITO - non finito entro 100 s\n" + log());
  b.browser.kill("SIGKILL");
  sorveglianza.kill("SIGKILL");
  process.exit(1);
}, 100000);

// What inspect says of the compiled grid: runs of one mountain type.
function montagneCompilate() {
  const celle = JSON.parse(esegui("inspect", "--json", "--all",
    path.join(scenario, "Brossalenta_Morla_iR31457.dat"))).celle;
  const lunghezza = 96000;
  const r = [];
  for (const c of celle) {
    const da = c.indice * 50;
    if (c.tipo_montagna === 0 || da >= lunghezza) continue;
    const a = Math.min(da + 50, lunghezza);
    const u = r[r.length - 1];
    if (u && u.a === da && u.tipo === c.tipo_montagna) u.a = a;
    else r.push({ da, a, tipo: c.tipo_montagna });
  }
  return r;
}

const AIUTI = `window.__prova = {
  pianta: document.getElementById("pianta").shadowRoot,
  profilo: document.getElementById("profilo").shadowRoot,
  km(v) { const k = document.getElementById("km"); k.value = String(v); k.dispatchEvent(new Event("input")); },
  scrivi(id, v, evento) { const e = document.getElementById(id); e.value = v; e.dispatchEvent(new Event(evento)); },
  vista(quale) { return this[quale].querySelector("svg").getAttribute("viewBox").split(" ").map(Number); },
  segni() {
    const c = this.pianta.querySelector("#segno_pianta circle.vista_centro");
    const l = this.profilo.querySelector("#segno_profilo line.vista_asta");
    return { px: +c.getAttribute("cx"), py: +c.getAttribute("cy"), x: +l.getAttribute("x1"),
             km: document.getElementById("km_numero").value };
  },
  dentro(v, x, y) { return x >= v[0] && x <= v[0] + v[2] && (y === null || (y >= v[1] && y <= v[1] + v[3])); },
  // Every text of the drawings shown, with its size on the screen.
  testiPiccoli() {
    const r = [];
    for (const radice of [this.pianta, this.profilo]) {
      const svg = radice.querySelector("svg");
      const scala = svg.getScreenCTM().a;
      for (const t of radice.querySelectorAll("text")) {
        const st = getComputedStyle(t);
        if (st.display === "none" || st.visibility === "hidden" || t.closest(".nascosto")) continue;
        const px = parseFloat(st.fontSize) * scala;
        if (px < 9.99) r.push(t.textContent + " " + px.toFixed(1) + " px");
      }
    }
    return r;
  },
  tratti(radice) {
    return Array.from(this[radice].querySelectorAll("[data-da]")).filter((e) => e.classList.contains("montagna"))
      .map((e) => ({ da: +e.dataset.da, a: +e.dataset.a, tipo: +(Array.from(e.classList).find((c) => c.startsWith("tipo_")) || "tipo_0").slice(5) }));
  },
}; true`;

async function principale() {
  const url = await indirizzo;
  verifica(/^http:\/\/127\.0\.0\.1:\d+\/Brossalenta_Morla_iR31457_vista\.html$/.test(url),
    "l'indirizzo della pagina sull'uscita standard", url);
  const p = await cromo.pagina(b, 1400, 1000);
  await p.vai(url);
  await p.valuta(AIUTI);
  verifica(await p.attendi("document.documentElement.dataset.inLinea !== undefined", 10000),
    "la pagina si collega al flusso degli eventi");
  verifica(p.problemi.length === 0, "nessun errore in console", p.problemi.join("; "));
  const estranee = p.richieste.filter((u) => u !== url && u !== new URL("eventi", url).href && !u.startsWith("data:"));
  verifica(estranee.length === 0, "nessuna richiesta oltre la pagina e i suoi eventi", estranee.join(", "));

  // ---- drawn from the compiled files ----
  const compilate = montagneCompilate();
  for (const radice of ["pianta", "profilo"]) {
    const disegnati = await p.valuta(`__prova.tratti("${radice}")`);
    const mancanti = compilate.filter((c) => !disegnati.some((d) => d.tipo === c.tipo && d.da <= c.da && d.a >= c.a));
    const inventati = disegnati.filter((d) => !compilate.some((c) => c.tipo === d.tipo && c.da === d.da) ||
      !compilate.some((c) => c.tipo === d.tipo && c.a === d.a));
    const tipi = new Set(compilate.map((c) => c.tipo));
    verifica(compilate.length > 60 && tipi.size === 3 && mancanti.length === 0 && inventati.length === 0,
      `${radice}: i ${compilate.length} tratti di montagna della griglia, per tipo, ciascuno sulle sue celle`,
      JSON.stringify({ mancanti, inventati }));
    const legenda = await p.valuta(`Array.from(__prova.${radice}.querySelectorAll("text")).map((t) => t.textContent)`);
    verifica(["tipo 1", "tipo 2"].every((t) => legenda.includes(t)) && legenda.some((t) => t.startsWith("tipo 3")),
      `${radice}: la legenda dei tipi di montagna`);
  }
  const gallerie = await p.valuta(`Array.from(document.querySelectorAll("#tabella tbody tr"))
    .filter((r) => r.cells[1].textContent === "galleria").map((r) => ({ nome: r.cells[3].textContent, da: +r.dataset.m, a: +r.dataset.fino }))`);
  const colma = gallerie.find((g) => g.nome === "COLMA");
  const torno = gallerie.find((g) => g.nome === "TORNO");
  verifica(colma && colma.da === 57450 && colma.a === 60650 && torno && torno.da === 17400 && torno.a === 18900,
    "le gallerie COLMA e TORNO si stendono sui loro tratti (57450-60650, 17400-18900)", JSON.stringify({ colma, torno }));

  // ---- zoom ----
  verifica((await p.valuta("__prova.testiPiccoli()")).length === 0, "nessun testo sotto i 10 px a 1400 x 1000",
    (await p.valuta("__prova.testiPiccoli()")).slice(0, 8).join("; "));
  await p.valuta("__prova.km(30)");
  for (let i = 0; i < 3; i++) await p.valuta(`document.getElementById("zoom_piu").click(); true`);
  await new Promise((r) => setTimeout(r, 100));
  const dopoZoom = await p.valuta(`({ segni: __prova.segni(), pianta: __prova.vista("pianta"), profilo: __prova.vista("profilo"),
    piccoli: __prova.testiPiccoli() })`);
  verifica(dopoZoom.pianta[2] < 0.3 * (await p.valuta(`+__prova.pianta.querySelector("svg").getAttribute("width")`)) &&
      __dentro(dopoZoom.pianta, dopoZoom.segni.px, dopoZoom.segni.py) && __dentro(dopoZoom.profilo, dopoZoom.segni.x, null),
    "dopo + tre volte il km 30 segnato resta in vista sulla pianta e sul profilo", JSON.stringify(dopoZoom));
  verifica(dopoZoom.piccoli.length === 0, "nessun testo sotto i 10 px dopo lo zoom", dopoZoom.piccoli.slice(0, 8).join("; "));
  await p.valuta(`document.getElementById("zoom_intera").click(); true`);
  const adattata = await p.valuta(`(() => { const v = __prova.vista("pianta");
    const dati = JSON.parse(document.getElementById("dati").textContent);
    return { fuori: dati.pianta.filter((q) => !__prova.dentro(v, q[0], q[1])).length, profilo: __prova.vista("profilo"),
      larga: +__prova.profilo.querySelector("svg").getAttribute("width") }; })()`);
  verifica(adattata.fuori === 0 && adattata.profilo[2] === adattata.larga, "'adatta' mostra tutta la linea sui due disegni",
    JSON.stringify(adattata));
  for (let i = 0; i < 2; i++) await p.valuta(`document.getElementById("zoom_piu").click(); true`);

  // ---- the km field ----
  await p.valuta(`__prova.scrivi("km_numero", "abc", "change")`);
  const parola = await p.valuta(`({ t: document.getElementById("km_avviso").textContent, h: document.getElementById("km_avviso").hidden, km: document.getElementById("km").value })`);
  await p.valuta(`__prova.scrivi("km_numero", "500", "change")`);
  const oltre = await p.valuta(`({ t: document.getElementById("km_avviso").textContent, h: document.getElementById("km_avviso").hidden, km: document.getElementById("km").value })`);
  verifica(!parola.h && parola.t.includes("non \u00e8 un km") && !oltre.h && oltre.t.includes("fuori dalla linea") &&
      oltre.t.includes("96.000") && parola.km === "30" && oltre.km === "30",
    "il campo km dice, accanto, che 'abc' non e' un km e che 500 e' oltre la linea, senza spostare il segno",
    JSON.stringify({ parola, oltre }));
  await p.valuta(`__prova.scrivi("km_numero", "30", "change")`);
  verifica(await p.valuta(`document.getElementById("km_avviso").hidden`), "un km giusto toglie l'avviso");
  const filtri = await p.valuta(`(() => { const vuoti = document.getElementById("da_km_avviso").hidden &&
      document.getElementById("a_km_avviso").hidden;
    __prova.scrivi("da_km", "xyz", "input"); const t = document.getElementById("da_km_avviso").textContent;
    const visto = !document.getElementById("da_km_avviso").hidden;
    __prova.scrivi("da_km", "", "input");
    return { vuoti, t, visto, dopo: document.getElementById("da_km_avviso").hidden }; })()`);
  verifica(filtri.vuoti && filtri.visto && filtri.t.includes("non \u00e8 un km") && filtri.dopo,
    "i km del filtro: vuoti nessun avviso, una parola detta accanto", JSON.stringify(filtri));

  // ---- the page follows the saves ----
  await p.valuta(`__prova.scrivi("filtro", "segnale", "input"); true`);
  const prima = await p.valuta(`({ km: document.getElementById("km_numero").value, pianta: __prova.vista("pianta"),
    profilo: __prova.vista("profilo"), filtro: document.getElementById("filtro").value }); `);
  await p.valuta("window.__vecchia = true");
  const caricamenti = p.caricamenti();
  const riga = "segnale,   10700,   1, 3, 1,  0, 0,    0,  0,0,0, 0";
  verifica(originale.includes(riga), "la riga del segnale da ripetere c'e' nel sorgente");
  salva(originale.replace(riga, riga + "\r\n" + riga));
  const conErrore = await p.attendi(`!window.__vecchia && document.readyState === "complete" && !!document.querySelector("#diagnostica li.errore") &&
    document.querySelector("#diagnostica li.errore").textContent.includes("errore 16")`, 20000);
  verifica(conErrore && p.caricamenti() > caricamenti,
    "salvato un errore, la pagina si ricarica da se' e lo mostra",
    JSON.stringify({ conErrore, caricamenti, ora: p.caricamenti() }) + "\n" + log().slice(-600));
  await p.valuta(AIUTI);
  const dopo = await p.valuta(`({ km: document.getElementById("km_numero").value, pianta: __prova.vista("pianta"),
    profilo: __prova.vista("profilo"), filtro: document.getElementById("filtro").value })`);
  const uguali = (a, c) => a.every((x, i) => Math.abs(x - c[i]) < 0.01);
  verifica(Number(dopo.km) === Number(prima.km) && uguali(dopo.pianta, prima.pianta) && uguali(dopo.profilo, prima.profilo) &&
      dopo.filtro === "segnale", "il km, lo zoom e il filtro restano dopo il ricaricamento", JSON.stringify({ prima, dopo }));
  const nonLetto = await p.valuta(`(() => { const dati = JSON.parse(document.getElementById("dati").textContent);
    const r = __prova.profilo.querySelector("#profilo_treno_non_letto rect");
    return { da: r ? +r.dataset.da : null, zeri: dati.profili.limite.filter((g) => g[2] === 0).length,
      testo: (__prova.profilo.querySelector("#profilo_treno_non_letto text") || {}).textContent }; })()`);
  verifica(nonLetto.da !== null && nonLetto.da > 0 && nonLetto.da < 96000 && nonLetto.zeri === 0 &&
      (nonLetto.testo || "").startsWith("non letto"),
    "oltre dove il sorgente fu letto il profilo e' ombreggiato e detto, senza velocita' 0 inventate", JSON.stringify(nonLetto));
  verifica(p.problemi.length === 0, "nessun errore in console dopo il ricaricamento", p.problemi.join("; "));

  if (schermata) {
    const { data } = await b.invia("Page.captureScreenshot", { format: "png" }, p.s);
    fs.writeFileSync(schermata.replace(/\.png$/, "_errore.png"), Buffer.from(data, "base64"));
  }

  await p.valuta("window.__vecchia = true");
  salva(originale);
  const corretta = await p.attendi(`!window.__vecchia && document.readyState === "complete" && !document.querySelector("#diagnostica li.errore") &&
    document.getElementById("diagnostica").classList.contains("pulita")`, 20000);
  verifica(corretta, "salvata la correzione, l'errore se ne va da se'", log().slice(-600));
  await p.valuta(AIUTI);
  const infine = await p.valuta(`({ km: document.getElementById("km_numero").value, pianta: __prova.vista("pianta"),
    stato: sessionStorage.getItem("vista_stato:" + location.pathname) })`);
  verifica(Number(infine.km) === Number(prima.km) && uguali(infine.pianta, prima.pianta), "e il km e lo zoom restano ancora",
    JSON.stringify(infine) + " " + p.problemi.join("; "));

  if (schermata) {
    const { data } = await b.invia("Page.captureScreenshot", { format: "png" }, p.s);
    fs.writeFileSync(schermata, Buffer.from(data, "base64"));
    console.log(`schermata: ${schermata}`);
  }
}

function __dentro(v, x, y) {
  return x >= v[0] && x <= v[0] + v[2] && (y === null || (y >= v[1] && y <= v[1] + v[3]));
}

principale()
  .catch((e) => {
    console.error("FALLITO - " + (e.stack || e));
    falliti++;
  })
  .finally(async () => {
    clearTimeout(scadenza);
    await b.chiudi();
    sorveglianza.kill("SIGTERM");
    const fine = await Promise.race([finita, new Promise((r) => setTimeout(() => r(null), 5000))]);
    verifica(fine && fine.codice === 0, "SIGTERM finisce la sorveglianza con stato 0", JSON.stringify(fine) + "\n" + log().slice(-400));
    if (!fine) sorveglianza.kill("SIGKILL");
    console.log(falliti === 0 ? "vista in linea: tutto in ordine" : `vista in linea: ${falliti} verifiche fallite`);
    process.exit(falliti === 0 ? 0 : 1);
  });
