import type { TestProject } from 'vitest/node';
import { startService, type RunningService } from './service';

declare module 'vitest' {
  export interface ProvidedContext {
    serviceUrl: string;
  }
}

let service: RunningService | undefined;

export async function setup(project: TestProject) {
  service = await startService();
  project.provide('serviceUrl', service.url);
}

export async function teardown() {
  await service?.stop();
}
