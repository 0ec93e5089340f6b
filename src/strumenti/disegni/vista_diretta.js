"use strict";
// The page served by `compile --watch --serve`: an event stream from the
// server says, at once on connecting and after every compile, which page the
// watch has written (a count). A page that is not the last one written
// reloads itself; the drawings' script keeps the place, zoom and filter
// across the reload (it listens for "vista:salva"). Opened from the disk,
// the page has no server and this does nothing.
(function () {
  if (location.protocol === "file:" || typeof EventSource === "undefined") return;
  const chiave = "vista_generazione:" + location.pathname;
  const stato = document.getElementById("in_linea");
  const leggi = () => { try { return sessionStorage.getItem(chiave); } catch (e) { return null; } };
  const scrivi = (g) => { try { sessionStorage.setItem(chiave, g); } catch (e) { /* none kept */ } };
  function mostra(testo) {
    if (!stato) return;
    stato.hidden = false;
    stato.textContent = testo;
  }
  const flusso = new EventSource("eventi");
  flusso.addEventListener("pagina", (e) => {
    const vista = leggi();
    if (vista !== null && vista !== e.data) {
      scrivi(e.data);
      window.dispatchEvent(new Event("vista:salva"));
      location.reload();
      return;
    }
    scrivi(e.data);
    const ora = new Date().toLocaleTimeString("it-IT");
    mostra("In linea: la pagina si ricarica da s\u00e9 a ogni compilazione (collegata alle " + ora + ").");
    document.documentElement.dataset.inLinea = e.data;
  });
  flusso.addEventListener("error", () => {
    mostra("Sorveglianza non raggiungibile: la pagina resta com'\u00e8 (si ricollega da s\u00e9).");
    delete document.documentElement.dataset.inLinea;
  });
})();
