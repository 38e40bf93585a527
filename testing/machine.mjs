// The cores and memory a test run really has. A machine may show more than the run gets: a CPU
// affinity (taskset), a container's or a CI slice's cgroup quota and memory limit, other work holding
// memory. Each figure is the smallest of what these allow.
//   node testing/machine.mjs   prints {"cores":N,"memoryBytes":N}
import { availableParallelism, freemem, totalmem } from 'node:os';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const read = (path) => {
  try {
    return readFileSync(path, 'utf8').trim();
  } catch {
    return null;
  }
};

/** The folders of this process's cgroups, from its own up to the root (a limit anywhere above holds). */
function cgroupDirs() {
  const dirs = [];
  for (const line of (read('/proc/self/cgroup') ?? '').split('\n')) {
    const [, controllers, path] = line.split(':');
    if (path === undefined) continue;
    const base = controllers === '' ? '/sys/fs/cgroup' : `/sys/fs/cgroup/${controllers.split(',')[0]}`;
    const parts = path.split('/').filter(Boolean);
    for (let n = parts.length; n >= 0; n--) dirs.push({ v2: controllers === '', controllers, dir: `${base}/${parts.slice(0, n).join('/')}`.replace(/\/$/, '') });
  }
  return dirs;
}

/** Cores the cgroup quota allows, or Infinity. */
function quotaCores() {
  let cores = Infinity;
  for (const { v2, controllers, dir } of cgroupDirs()) {
    if (v2) {
      const [quota, period] = (read(`${dir}/cpu.max`) ?? 'max').split(/\s+/);
      if (quota !== 'max' && Number(period) > 0) cores = Math.min(cores, Number(quota) / Number(period));
    } else if (controllers.split(',').includes('cpu')) {
      const quota = Number(read(`${dir}/cpu.cfs_quota_us`));
      const period = Number(read(`${dir}/cpu.cfs_period_us`));
      if (quota > 0 && period > 0) cores = Math.min(cores, quota / period);
    }
  }
  return cores;
}

/** Bytes the cgroup memory limit leaves, or Infinity. */
function cgroupMemory() {
  let bytes = Infinity;
  for (const { v2, controllers, dir } of cgroupDirs()) {
    const limit = v2 ? read(`${dir}/memory.max`) : controllers.split(',').includes('memory') ? read(`${dir}/memory.limit_in_bytes`) : null;
    const usage = v2 ? read(`${dir}/memory.current`) : controllers.split(',').includes('memory') ? read(`${dir}/memory.usage_in_bytes`) : null;
    // cgroup v1 writes "no limit" as a number near 2^63.
    if (limit && limit !== 'max' && Number(limit) < 2 ** 60) bytes = Math.min(bytes, Number(limit) - Number(usage ?? 0));
  }
  return bytes;
}

/** Whole cores this process may run on: the affinity, cut to the cgroup's quota; at least one. */
export function runCores() {
  return Math.max(1, Math.floor(Math.min(availableParallelism(), quotaCores())));
}

/** Memory this run can still take: what the machine has free, cut to the cgroup's limit. */
export function runMemoryBytes() {
  return Math.max(0, Math.min(freemem(), totalmem(), cgroupMemory()));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  console.log(JSON.stringify({ cores: runCores(), memoryBytes: runMemoryBytes() }));
}
