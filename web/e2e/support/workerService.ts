import { inject } from 'vitest';

/**
 * The address of the service double of the worker running this file. Files of one worker run one
 * after another, so a file has its double to itself, as when every file ran in turn on one double.
 */
export function workerServiceUrl(): string {
  const urls = inject('serviceUrls');
  const poolId = Number(process.env.VITEST_POOL_ID ?? '1');
  return urls[(poolId - 1) % urls.length]!;
}
