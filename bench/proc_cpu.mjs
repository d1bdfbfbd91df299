// The CPU time of a process tree, from /proc (Linux), for the browser benchmarks.
import fs from 'node:fs';

export const HZ = 100; // clock ticks a second in /proc/PID/stat (Linux's USER_HZ)

// The CPU seconds so far (user + system, every thread) of `root` and every
// process below it, by pid.
export function treeCpu(root) {
  const parent = new Map(), cpu = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue; // gone meanwhile
    }
    // The command name may hold spaces and parentheses: fields count from its end.
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(f[1]));
    cpu.set(Number(name), (Number(f[11]) + Number(f[12])) / HZ);
  }
  const inTree = (pid) => {
    for (let p = pid, n = 0; p > 1 && n < 64; p = parent.get(p), ++n) if (p === root) return true;
    return false;
  };
  const out = new Map();
  for (const [pid, s] of cpu) if (inTree(pid)) out.set(pid, s);
  return out;
}

// What the tree spent between two samples: a process that started meanwhile
// counts from 0; one that ended meanwhile is lost (the figure errs low).
export function spent(a, b) {
  let s = 0;
  for (const [pid, t] of b) s += t - (a.get(pid) || 0);
  return s;
}

// The kind of a Chromium process ("renderer", "gpu-process", ...; "browser" for the first).
export function kind(pid) {
  try {
    const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
    if (m) return m[1];
  } catch {}
  return 'browser';
}
