// Headless Chromium driven over the DevTools protocol through
// --remote-debugging-pipe (the child's descriptors 3 and 4, messages ended by
// a NUL byte), with nothing but Node's own modules: the browser, one page
// attached to it, its console errors and requests collected, and helpers to
// evaluate in the page and wait for a condition there.
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const path = require("path");

function sulPercorso(nome) {
  for (const d of (process.env.PATH || "").split(path.delimiter)) {
    const p = path.join(d, nome);
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return p;
    } catch (e) {
      /* not here */
    }
  }
  return null;
}

function trovaChromium() {
  return process.env.CHROMIUM ||
    ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"].map(sulPercorso).find(Boolean);
}

// Starts the browser; `lavoro` holds its profile and log.
function avvia(chromium, lavoro) {
  const argomenti = [
    "--headless",
    "--remote-debugging-pipe",
    "--disable-gpu",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-extensions",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${path.join(lavoro, "profilo")}`,
    "about:blank",
  ];
  if (process.getuid && process.getuid() === 0) argomenti.unshift("--no-sandbox");
  const browser = spawn(chromium, argomenti, {
    stdio: ["ignore", "ignore", fs.openSync(path.join(lavoro, "chromium.log"), "w"), "pipe", "pipe"],
  });
  const verso = browser.stdio[3];
  const da = browser.stdio[4];
  let prossimo = 1;
  const attese = new Map();
  const ascoltatori = [];
  let resto = Buffer.alloc(0);
  da.on("data", (pezzo) => {
    resto = Buffer.concat([resto, pezzo]);
    for (let fine; (fine = resto.indexOf(0)) >= 0; ) {
      const m = JSON.parse(resto.subarray(0, fine).toString("utf8"));
      resto = resto.subarray(fine + 1);
      if (m.id && attese.has(m.id)) {
        const { risolvi, rifiuta, metodo } = attese.get(m.id);
        attese.delete(m.id);
        if (m.error) rifiuta(new Error(`${metodo}: ${m.error.message}`));
        else risolvi(m.result);
      } else if (m.method) {
        for (const a of ascoltatori.slice()) a(m);
      }
    }
  });
  function invia(metodo, parametri = {}, sessione) {
    const id = prossimo++;
    const m = { id, method: metodo, params: parametri };
    if (sessione) m.sessionId = sessione;
    return new Promise((risolvi, rifiuta) => {
      attese.set(id, { risolvi, rifiuta, metodo });
      verso.write(JSON.stringify(m) + "\0");
    });
  }
  function evento(nome, sessione) {
    return new Promise((risolvi) => {
      const a = (m) => {
        if (m.method === nome && (!sessione || m.sessionId === sessione)) {
          ascoltatori.splice(ascoltatori.indexOf(a), 1);
          risolvi(m.params);
        }
      };
      ascoltatori.push(a);
    });
  }
  async function chiudi() {
    const chiuso = new Promise((r) => browser.once("exit", r));
    invia("Browser.close").catch(() => {});
    await Promise.race([chiuso, new Promise((r) => setTimeout(r, 5000))]);
    if (browser.exitCode === null) browser.kill("SIGKILL");
  }
  return { browser, invia, evento, ascoltatori, chiudi };
}

// One page of size `larghezza` x `altezza`, its problems and requests kept.
async function pagina(b, larghezza, altezza) {
  const { targetId } = await b.invia("Target.createTarget", { url: "about:blank" });
  const { sessionId: s } = await b.invia("Target.attachToTarget", { targetId, flatten: true });
  const problemi = [];
  const richieste = [];
  let caricamenti = 0;
  b.ascoltatori.push((m) => {
    if (m.sessionId !== s) return;
    const p = m.params;
    if (m.method === "Runtime.consoleAPICalled" && (p.type === "error" || p.type === "assert"))
      problemi.push("console: " + p.args.map((a) => a.value ?? a.description).join(" "));
    if (m.method === "Runtime.exceptionThrown") problemi.push("eccezione: " + JSON.stringify(p.exceptionDetails));
    if (m.method === "Log.entryAdded" && p.entry.level === "error") problemi.push("log: " + p.entry.text);
    if (m.method === "Network.requestWillBeSent") richieste.push(p.request.url);
    if (m.method === "Page.frameNavigated" && !p.frame.parentId) caricamenti++;
  });
  for (const d of ["Runtime.enable", "Log.enable", "Network.enable", "Page.enable"]) await b.invia(d, {}, s);
  await b.invia("Emulation.setDeviceMetricsOverride",
    { width: larghezza, height: altezza, deviceScaleFactor: 1, mobile: false }, s);
  async function valuta(espressione) {
    const r = await b.invia("Runtime.evaluate", { expression: espressione, returnByValue: true, awaitPromise: true }, s);
    if (r.exceptionDetails) throw new Error("valutazione: " + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }
  // True once `espressione` holds in the page (asked every 100 ms), false after `ms`.
  async function attendi(espressione, ms) {
    const fine = Date.now() + ms;
    while (Date.now() < fine) {
      try {
        if (await valuta(espressione)) return true;
      } catch (e) {
        /* the page is being replaced: ask again */
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    return false;
  }
  async function vai(indirizzo) {
    const caricata = b.evento("Page.loadEventFired", s);
    await b.invia("Page.navigate", { url: indirizzo }, s);
    await caricata;
  }
  return { s, problemi, richieste, valuta, attendi, vai, caricamenti: () => caricamenti };
}

module.exports = { trovaChromium, avvia, pagina };
