// The service double over HTTPS on loopback, as the desktop shell's development build reaches it.
import { readFileSync, existsSync } from 'node:fs';
import { request } from 'node:https';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startService, type RunningService } from './support/service';

interface Answer {
  status: number;
  headers: Record<string, string | string[] | undefined>;
  body: string;
}

function call(url: string, ca: Buffer | undefined, init: { method?: string; headers?: Record<string, string>; body?: string } = {}) {
  return new Promise<Answer>((resolve, reject) => {
    const req = request(url, { method: init.method ?? 'GET', headers: init.headers, ca }, (res) => {
      let body = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => (body += chunk));
      res.on('end', () => resolve({ status: res.statusCode ?? 0, headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end(init.body);
  });
}

const SHELL = 'tolmur-app://localhost';

describe('service double over HTTPS', () => {
  let service: RunningService;
  let ca: Buffer;

  beforeAll(async () => {
    service = await startService(['--https']);
    ca = readFileSync(service.certificate!);
  });
  afterAll(async () => {
    await service?.stop();
  });

  it('listens on https with a certificate made for loopback, trusted only when named', async () => {
    expect(service.url).toMatch(/^https:\/\/127\.0\.0\.1:\d+$/);
    const answer = await call(`${service.url}/api/v1/bootstrap`, ca);
    expect(answer.status).toBe(401);
    expect(JSON.parse(answer.body).error.code).toBe('unauthorized');
    await expect(call(`${service.url}/api/v1/bootstrap`, undefined)).rejects.toThrow(/self[- ]signed|unable to verify/i);
  });

  it("lets the shell's pages in with credentials, and no other origin", async () => {
    const preflight = await call(`${service.url}/api/v1/auth/login`, ca, {
      method: 'OPTIONS',
      headers: { origin: SHELL, 'access-control-request-method': 'POST', 'access-control-request-headers': 'content-type,x-brondix-client' },
    });
    expect(preflight.status).toBe(204);
    expect(preflight.headers['access-control-allow-origin']).toBe(SHELL);
    expect(preflight.headers['access-control-allow-credentials']).toBe('true');
    expect(preflight.headers['access-control-allow-headers']).toBe('content-type,x-brondix-client');

    const login = await call(`${service.url}/api/v1/auth/login`, ca, {
      method: 'POST',
      headers: { origin: SHELL, 'content-type': 'application/json' },
      body: JSON.stringify({
        email: 'ana@andes.test',
        password: 'clave-segura-2026',
        device: { deviceId: 'dev-https-1', platform: 'windows', name: 'tolmur para Windows' },
      }),
    });
    expect(login.status).toBe(200);
    expect(login.headers['access-control-allow-origin']).toBe(SHELL);
    expect(JSON.parse(login.body).refreshToken).toEqual(expect.any(String));

    const other = await call(`${service.url}/api/v1/bootstrap`, ca, { headers: { origin: 'https://evil.test' } });
    expect(other.headers['access-control-allow-origin']).toBeUndefined();
  });

  it('removes its certificate when it stops', async () => {
    const own = await startService(['--https']);
    expect(existsSync(own.certificate!)).toBe(true);
    await own.stop();
    expect(existsSync(own.certificate!)).toBe(false);
  });
});
