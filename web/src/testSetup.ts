import 'fake-indexeddb/auto';
import { vi } from 'vitest';

// Unit tests reach no network: a store that signs in gets a socket that never connects. Tests of the
// channel mock the module themselves to play the service's side.
vi.mock('socket.io-client', async () => (await import('./core/testing/fakeSocket')).fakeSocketModule([]));
