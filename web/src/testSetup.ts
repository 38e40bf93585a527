import 'fake-indexeddb/auto';
import net from 'node:net';
import { afterAll, afterEach, beforeAll, vi } from 'vitest';

// Unit tests reach no network: a store that signs in gets a socket that never connects. Tests of the
// channel mock the module themselves to play the service's side.
vi.mock('socket.io-client', async () => (await import('./core/testing/fakeSocket')).fakeSocketModule([]));

// Every real connection (the page's fetch, a WebSocket, node's http) goes through
// net.Socket#connect: refuse it there and fail the test that asked, so nothing waits on a real address.
const reached: string[] = [];
net.Socket.prototype.connect = function (this: net.Socket, ...args: unknown[]) {
  const first = Array.isArray(args[0]) ? (args[0] as unknown[])[0] : args[0];
  const where =
    typeof first === 'object' && first !== null
      ? ((first as { path?: string }).path ?? `${(first as { host?: string }).host ?? 'localhost'}:${(first as { port?: number }).port}`)
      : String(first);
  reached.push(where);
  throw new Error(`unit tests reach no network (${where})`);
} as typeof net.Socket.prototype.connect;

// A connection opened after its test ended is charged to the next test, or to the file.
function noneReached() {
  if (reached.length > 0) throw new Error(`a real network connection was opened: ${reached.splice(0).join(', ')}`);
}
afterEach(noneReached);
afterAll(noneReached);

// Tests meet the features' entries on each other's screens as the page does. Installed once the test
// file has loaded, so that the modules a file mocks are the ones the entries reach.
beforeAll(async () => (await import('./app/contributions')).installContributions());

// The page loads English before its first screen; tests switch languages at will, so both are here.
await (await import('./frame/i18n/dictionaries')).loadDictionary('en');
