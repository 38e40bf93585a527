import { inject } from 'vitest';

// Files of one worker run one after another, so a file has the worker's double and browser to itself,
// as when every file ran in turn on one double.
const poolIndex = () => Number(process.env.VITEST_POOL_ID ?? '1') - 1;

/** The address of the service double of the worker running this file. */
export function workerServiceUrl(): string {
  const urls = inject('serviceUrls');
  return urls[poolIndex() % urls.length]!;
}

/** Where the worker's chromium takes connections, when the run started one per worker. */
export function workerBrowserEndpoint(): string | undefined {
  const endpoints = inject('browserEndpoints') ?? [];
  return endpoints.length ? endpoints[poolIndex() % endpoints.length] : undefined;
}
