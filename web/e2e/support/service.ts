import { spawn, type ChildProcess } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { dirname, resolve } from 'node:path';

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, '../../..');

export interface RunningService {
  url: string;
  /** The PEM file of the certificate it made, when started with --https. */
  certificate?: string;
  process: ChildProcess;
  stop(): Promise<void>;
}

/**
 * Starts the service double in test mode on a free loopback port, serving the built client.
 * The double prints "listening on <url>" once it accepts connections.
 */
export function startService(extraArgs: string[] = []): Promise<RunningService> {
  // TOLMUR_E2E_DIST lets one run test a client built elsewhere while web/dist is being rebuilt.
  const dist = process.env.TOLMUR_E2E_DIST ?? resolve(repoRoot, 'web/dist');
  const child = spawn(
    process.execPath,
    [resolve(repoRoot, 'testing/service/src/main.js'), '--port', '0', '--web', dist, '--test', ...extraArgs],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  return new Promise((resolvePromise, reject) => {
    let buffered = '';
    const onData = (chunk: Buffer) => {
      buffered += chunk.toString();
      const m = buffered.match(/listening on (\S+)/);
      if (!m) return;
      child.stdout!.off('data', onData);
      child.stdout!.resume();
      resolvePromise({
        url: m[1],
        certificate: buffered.match(/^certificate (\S+)/m)?.[1],
        process: child,
        stop: () =>
          new Promise((done) => {
            if (child.exitCode !== null) return done();
            child.once('exit', () => done());
            child.kill('SIGTERM');
          }),
      });
    };
    child.stdout!.on('data', onData);
    child.once('exit', (code) => reject(new Error(`service double exited early (${code})`)));
  });
}
