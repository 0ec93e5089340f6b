#!/usr/bin/env python3
"""Whole processes against cp of their outputs, alternately, in one scratch folder.

(a) the default run (headless) against cp of its six outputs;
(b) `compile` of the built-in sources with the route length set to 1,000,000 m
    against cp of its six outputs (three compiled files, three documents); and,
    for scale, the 96 km `compile`.
Each is run alternately N times with cp and with a durable copy (cp, then
`sync` of the copies and their folder: the bytes on the device, as the program
leaves its own); the script prints each one's median, the ratios of the
medians and the peak resident memory (ru_maxrss of the process, from wait4).
The program waits for the device and cp does not, so the first ratio holds the
device's write time, the second does not. Measure on a quiet machine (the load
average is printed): the medians of alternating samples see the same load, but
a loaded machine slows the two sides differently.

Usage: bench/confronto_cp.py [path/to/compila_scenario] [samples]
"""
import os
import shutil
import statistics
import sys
import tempfile
import time


def esegui(argv, env):
    """Wall and CPU time (ms) of one process, started in the current folder."""
    t0 = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=[
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0),
    ])
    _, stato, uso = os.wait4(pid, 0)
    t1 = time.perf_counter_ns()
    if os.waitstatus_to_exitcode(stato) != 0:
        raise RuntimeError(f"{argv} ended with {os.waitstatus_to_exitcode(stato)}")
    return (t1 - t0) / 1e6, (uso.ru_utime + uso.ru_stime) * 1e3


def picco_rss(argv, env):
    """Peak RSS (KiB) of one run, through GNU time: a process spawned from this
    one would count this interpreter's pages, mapped until its exec."""
    with tempfile.NamedTemporaryFile() as f:
        esegui(["/usr/bin/time", "-f", "%M", "-o", f.name] + argv, env)
        return int(f.read().split()[-1])


SYNC = shutil.which("sync")


def copia_durevole(cp, file, cartella, env):
    """cp of `file` into `cartella`, then sync of the copies and the folder."""
    t, c = esegui([cp] + file + [cartella], env)
    copie = [os.path.join(cartella, os.path.basename(f)) for f in file]
    ts, cs = esegui([SYNC] + copie + [cartella], env)
    return t + ts, c + cs


def confronta(nome, prova, copia, durevole, campioni, argv_rss, env):
    tempi = {"p": [], "c": [], "d": []}
    cpu = {"p": [], "c": [], "d": []}
    for _ in range(campioni):
        for k, f in (("p", prova), ("c", copia), ("d", durevole)):
            t, c = f()
            tempi[k].append(t)
            cpu[k].append(c)
    m = {k: statistics.median(v) for k, v in tempi.items()}
    mcpu = {k: statistics.median(v) for k, v in cpu.items()}
    rss = max(picco_rss(argv_rss, env) for _ in range(3))
    print(f"{nome}:\n  {m['p']:.2f} ms (median of {campioni}; CPU {mcpu['p']:.2f} ms), "
          f"cp {m['c']:.2f} ms (CPU {mcpu['c']:.2f} ms), ratio {m['p'] / m['c']:.2f}; "
          f"durable copy {m['d']:.2f} ms (CPU {mcpu['d']:.2f} ms), ratio {m['p'] / m['d']:.2f}; "
          f"CPU ratio to cp {mcpu['p'] / mcpu['c']:.2f}; peak RSS {rss} KiB")


def main():
    prog = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/release/compila_scenario")
    campioni = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    cp = shutil.which("cp")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory() as lavoro:
        os.chdir(lavoro)
        eseguibile = os.path.join(lavoro, "compila_scenario")
        shutil.copy2(prog, eseguibile)
        for d in ("copia6", "s96", "o96", "s1000", "o1000", "copia_compila"):
            os.mkdir(d)
        esegui([eseguibile], env)
        sei = sorted(f for f in os.listdir(lavoro) if f.startswith("Brossalenta_Morla_"))
        esegui([eseguibile, "export", "s96"], env)
        esegui([eseguibile, "export", "s1000"], env)
        linea = os.path.join("s1000", "Brossalenta_Morla_linea.txt")
        with open(linea, "rb") as f:
            testo = f.read().replace(b"lunghezza percorso,    96000",
                                     b"lunghezza percorso,    1000000")
        with open(linea, "wb") as f:
            f.write(testo)

        def argv_compila(sorgenti, uscita):
            return [eseguibile, "compile", "Brossalenta_Morla", "iR31457", "--dir", sorgenti,
                    "--output-dir", uscita]

        def compila(sorgenti, uscita):
            return lambda: esegui(argv_compila(sorgenti, uscita), env)

        compila("s1000", "o1000")()
        mille = [os.path.join("o1000", f) for f in sorted(os.listdir("o1000"))]
        byte6 = sum(os.path.getsize(f) for f in sei)
        byte_mille = sum(os.path.getsize(f) for f in mille)
        carico = open("/proc/loadavg").read().split()[:3]
        print(f"{campioni} alternating samples each, in {lavoro}; load average {' '.join(carico)}")
        confronta(f"(a) default run, 6 outputs of {byte6} bytes",
                  lambda: esegui([eseguibile], env),
                  lambda: esegui([cp] + sei + ["copia6/"], env),
                  lambda: copia_durevole(cp, sei, "copia6", env), campioni, [eseguibile], env)
        confronta(f"(b) 1000 km compile, 6 outputs of {byte_mille} bytes", compila("s1000", "o1000"),
                  lambda: esegui([cp] + mille + ["copia_compila/"], env),
                  lambda: copia_durevole(cp, mille, "copia_compila", env), campioni,
                  argv_compila("s1000", "o1000"), env)
        compila("s96", "o96")()
        sei96 = [os.path.join("o96", f) for f in sorted(os.listdir("o96"))]
        confronta("(c) 96 km compile, 6 outputs", compila("s96", "o96"),
                  lambda: esegui([cp] + sei96 + ["copia_compila/"], env),
                  lambda: copia_durevole(cp, sei96, "copia_compila", env), max(20, campioni // 4),
                  argv_compila("s96", "o96"), env)


if __name__ == "__main__":
    main()
