import type { TestProject } from 'vitest/node';
import { startService, type RunningService } from './service';

declare module 'vitest' {
  export interface ProvidedContext {
    /** One service double per worker of the project, in the order of the workers' pool ids. */
    serviceUrls: string[];
  }
}

let services: RunningService[] = [];

export async function setup(project: TestProject) {
  const workers = Math.max(1, project.config.maxWorkers ?? 1);
  services = await Promise.all(Array.from({ length: workers }, () => startService()));
  project.provide(
    'serviceUrls',
    services.map((service) => service.url),
  );
}

export async function teardown() {
  await Promise.all(services.map((service) => service.stop()));
}
