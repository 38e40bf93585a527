import { writeFileSync } from 'node:fs';
import { chromium, type BrowserServer } from 'playwright-core';
import type { TestProject } from 'vitest/node';
import { chromiumOptions } from './chromium';
import { startService, type RunningService } from './service';
import { chooseWorkers } from './workers';

declare module 'vitest' {
  export interface ProvidedContext {
    /** One service double per worker of the project, in the order of the workers' pool ids. */
    serviceUrls: string[];
    /** One chromium per worker, likewise: a file connects instead of starting a browser of its own. */
    browserEndpoints: string[];
  }
}

let services: RunningService[] = [];
let browsers: BrowserServer[] = [];

export async function setup(project: TestProject) {
  const workers = Math.max(1, project.config.maxWorkers ?? 1);
  // The run's summary names the workers and the machine they shared (testing/summarize.mjs).
  if (process.env.E2E_RUN_NOTE) {
    const { cores, memoryBytes } = chooseWorkers();
    writeFileSync(process.env.E2E_RUN_NOTE, JSON.stringify({ workers, cores, memoryBytes }));
  }
  const each = <T>(start: () => Promise<T>) => Promise.all(Array.from({ length: workers }, start));
  [services, browsers] = await Promise.all([each(() => startService()), each(() => chromium.launchServer(chromiumOptions))]);
  project.provide(
    'serviceUrls',
    services.map((service) => service.url),
  );
  project.provide(
    'browserEndpoints',
    browsers.map((server) => server.wsEndpoint()),
  );
}

export async function teardown() {
  await Promise.all([...services.map((service) => service.stop()), ...browsers.map((server) => server.close())]);
}
