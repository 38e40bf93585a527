import { runCores, runMemoryBytes } from '../../../testing/machine.mjs';

/** What one worker holds at its peak: its chromium with a test's pages, its service double, its vitest. */
const WORKER_BYTES = 1.5 * 2 ** 30;

export interface WorkerChoice {
  workers: number;
  cores: number;
  memoryBytes: number;
}

/**
 * How many browser-test workers the run has room for: one for every two cores it may use, and at least
 * two, as far as its memory holds them. A worker's chromium (its browser, renderer and compositor
 * threads), double and test runner keep four to five threads busy while a page renders, so a worker
 * per core on eight cores ran tests that wait on a page out of their time. A lone worker leaves about
 * a third of two cores idle while its test waits for a timer or a fake microphone's seconds: a second
 * worker fills them, and each test still takes well under a third of its limit.
 * E2E_WORKERS sets the number instead.
 */
export function chooseWorkers(): WorkerChoice {
  const cores = runCores();
  const memoryBytes = runMemoryBytes();
  const fit = Math.max(1, Math.min(Math.max(2, Math.ceil(cores / 2)), Math.floor(memoryBytes / WORKER_BYTES)));
  return { workers: Number(process.env.E2E_WORKERS) || fit, cores, memoryBytes };
}
