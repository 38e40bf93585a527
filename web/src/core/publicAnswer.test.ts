import { describe, expect, it } from 'vitest';
import { ApiError } from './apiError';
import { readPublicAnswer } from './publicAnswer';

const answer = (status: number, body: string) => new Response(body, { status });

describe('readPublicAnswer', () => {
  it.each([
    ['a JSON answer', '{"title":"Demo"}', { title: 'Demo' }],
    ['an empty answer', '', null],
    ['an answer that is not JSON', '<html>', null],
  ])('%s of a success gives its body', async (_case, body, value) => {
    await expect(readPublicAnswer(answer(200, body))).resolves.toEqual(value);
  });

  it.each([
    ['the failure the envelope names', 410, '{"error":{"code":"gone","message":"El enlace venció"}}', 'gone', 'El enlace venció'],
    ['"internal" for a body that is not JSON', 502, '<html>Bad gateway</html>', 'internal', ''],
    ['"internal" for an envelope without a code', 400, '{"error":{"code":7,"message":["x"]}}', 'internal', ''],
  ])('a failure throws %s', async (_case, status, body, code, message) => {
    const failure = await readPublicAnswer(answer(status, body)).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status, code, message });
  });
});
