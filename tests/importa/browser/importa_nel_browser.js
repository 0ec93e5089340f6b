#!/usr/bin/env node
// The whole chain of import, as a user runs it: a synthetic extract (the
// test line: Alfa, Be'ta, Gamma), `import`, `compile --view` with no message,
// and the page opened in headless Chromium from a file:// address: its
// script runs (the table's count is filled in) and its table lists the three
// stations. Without Chromium the test is skipped (status 77).
//
//   node importa_nel_browser.js PROGRAMMA GENERA_ESTRATTO CARTELLA_DI_LAVORO
"use strict";

const { spawnSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { pathToFileURL } = require("url");
const { trovaChromium } = require("../../strumenti/disegni/browser/cromo.js");

const SALTATO = 77;
const [programma, genera, lavoro] = process.argv.slice(2);
if (!programma || !genera || !lavoro) {
  console.error("uso: node importa_nel_browser.js PROGRAMMA GENERA_ESTRATTO CARTELLA_DI_LAVORO");
  process.exit(2);
}

const chromium = trovaChromium();
if (!chromium) {
  console.log("Chromium non trovato: test saltato");
  process.exit(SALTATO);
}

function esegui(comando, argomenti) {
  const r = spawnSync(comando, argomenti, { encoding: "utf8", maxBuffer: 64 << 20 });
  if (r.status !== 0) throw new Error(`${comando} ${argomenti.join(" ")}: stato ${r.status}\n${r.stderr}`);
  return r;
}

fs.rmSync(lavoro, { recursive: true, force: true });
fs.mkdirSync(lavoro, { recursive: true });
const estratto = path.join(lavoro, "linea.osm.pbf");
esegui(genera, [estratto, "0"]);
const scenario = path.join(lavoro, "scenario");
const importa = esegui(programma, ["import", estratto, "--from", "Alfa", "--to", "Gamma", "--dir", scenario]);
process.stdout.write(importa.stdout);
const compila = esegui(programma, ["compile", "Alfa_Gamma", "R1", "-C", scenario, "--view"]);
if (compila.stderr !== "") throw new Error(`compile ha dei messaggi:\n${compila.stderr}`);

const pagina = pathToFileURL(path.join(scenario, "Alfa_Gamma_R1_vista.html")).href;
const argomenti = ["--headless", "--disable-gpu", "--no-first-run", `--user-data-dir=${path.join(lavoro, "profilo")}`,
  "--virtual-time-budget=5000", "--dump-dom", pagina];
if (process.getuid && process.getuid() === 0) argomenti.unshift("--no-sandbox");
const dom = esegui(chromium, argomenti).stdout;

let falliti = 0;
function verifica(condizione, cosa) {
  console.log(`${condizione ? "ok" : "NO"}: ${cosa}`);
  if (!condizione) falliti += 1;
}
verifica(/id="conteggio">\d+ di \d+ oggetti</.test(dom), "lo script della pagina ha contato gli oggetti");
for (const nome of ["Alfa", "Be'ta", "Gamma"]) {
  const riga = new RegExp(`<td>stazione</td><td>[^<]*</td><td>${nome.replace("'", "(?:'|&#39;|&apos;)")}</td>`);
  verifica(riga.test(dom), `la tabella mostra la stazione ${nome}`);
}
console.log(`${3 + 1 - falliti} passed, ${falliti} failed`);
process.exit(falliti === 0 ? 0 : 1);
