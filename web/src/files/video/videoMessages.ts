// The messages between the page and its video worker.
import type { Plan } from './videoPlan';

/** What the worker made of one file; the page adds the name. */
export interface WorkerResult {
  blob: Blob;
  plan: Plan;
  compressed: boolean;
  poster: Blob | null;
  durationMs: number;
  width: number;
  height: number;
}

export type PrepMessage = { type: 'prepare'; id: string; file: File } | { type: 'cancel'; id: string };

export type WorkerMessage =
  | { type: 'progress'; id: string; phase: 'compress'; p?: number }
  | { type: 'poster'; id: string; poster?: Blob | null }
  | { type: 'done'; id: string; result: WorkerResult }
  | { type: 'error'; id: string; code: string; message: string };
