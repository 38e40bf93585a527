import { runCores, runMemoryBytes } from '../../../testing/machine.mjs';

/** What one worker holds at its peak: its chromium with a test's pages, its service double, its vitest. */
const WORKER_BYTES = 1.5 * 2 ** 30;

export interface WorkerChoice {
  workers: number;
  cores: number;
  memoryBytes: number;
}

/**
 * How many browser-test workers the run has room for: one for every two cores it may use, and no more
 * than its memory holds. A worker's chromium (its browser, renderer and compositor threads), double and
 * test runner keep four to five threads busy while a page renders: a worker per core put eight of them
 * at a load of 40 on eight cores, where tests waiting on a page ran out of time and were run again.
 * E2E_WORKERS sets the number instead.
 */
export function chooseWorkers(): WorkerChoice {
  const cores = runCores();
  const memoryBytes = runMemoryBytes();
  const fit = Math.max(1, Math.min(Math.ceil(cores / 2), Math.floor(memoryBytes / WORKER_BYTES)));
  return { workers: Number(process.env.E2E_WORKERS) || fit, cores, memoryBytes };
}
