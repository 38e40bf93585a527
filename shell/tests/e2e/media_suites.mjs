// Media in the real web client inside the shell: what the web view can record and encode, a voice
// note from the development build's mock microphone, and a video picked for upload, all against the
// service double.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { suiteSetup, suiteTeardown, visibleWindow } from './bridge_suites.mjs';
import { waitFor } from './desktop.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const OPS = '0d000000-0000-4000-8000-000000000002';
const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');

const requestLog = async (double, path) =>
  JSON.parse((await double.fetchText(`${double.origin}/__test/requests?path=${encodeURIComponent(path)}`)).text).requests;
const clearRequests = (double) => double.fetchText(`${double.origin}/__test/requests`, { method: 'DELETE' });
const stored = async (double, path) => JSON.parse((await double.fetchText(`${double.origin}${path}`)).text);

async function openConversation(shell, double) {
  await shell.value((path) => {
    history.pushState(null, '', path);
    dispatchEvent(new PopStateEvent('popstate'));
  }, `/c/${OPS}`);
  await shell.waitForPage(() => !!document.querySelector('.composer .voice-mic'));
  await clearRequests(double);
}

const media = {
  name: 'voice notes and videos (real client)',
  setup: (context) => suiteSetup(context, { signedIn: true }),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'the web view records audio/mp4 and has audio WebCodecs but not the video half',
      async run({ client: { shell }, assert }) {
        const seen = await shell.value(() => ({
          mp4: MediaRecorder.isTypeSupported('audio/mp4'),
          video: [typeof VideoEncoder, typeof VideoDecoder, typeof VideoFrame],
          audio: typeof AudioEncoder,
        }));
        assert.deepEqual(seen, { mp4: true, video: ['undefined', 'undefined', 'undefined'], audio: 'function' });
      },
    },
    {
      name: 'a note recorded from the mock microphone arrives as nota-de-voz.m4a',
      timeoutMs: 45000,
      async run({ client: { shell }, double, assert }) {
        await openConversation(shell, double);
        // The microphone only opens for the focused window.
        execFileSync('xdotool', ['windowactivate', '--sync', (await visibleWindow()).id], { stdio: 'ignore' });
        await shell.waitForPage(() => document.hasFocus(), 5000);
        // A click that no pointer pressed, as a key press gives it, starts a locked recording.
        await shell.value(() => document.querySelector('.composer .voice-mic').click());
        const startedAt = await shell.waitForPage(() => document.querySelector('.voice-recorder.is-locked') && Date.now(), 10000);
        await waitFor('1.5 s of recording on the page clock', async () => (await shell.value(() => Date.now())) - startedAt >= 1500, 10000);
        await shell.value(() => document.querySelector('.voice-recorder .voice-send').click());
        await shell.waitForPage(() => !!document.querySelector('.modal audio.voice-review'), 10000);
        // The middle choice sends without AI, in either language of the page.
        await shell.value(() => document.querySelectorAll('.modal .modal-actions .btn')[1].click());
        const [upload] = await waitFor('the voice upload', async () => {
          const posts = (await requestLog(double, `/api/v1/conversations/${OPS}/attachments`)).filter((r) => r.method === 'POST' && r.headers['x-voice-note'] === '1');
          return posts.length > 0 && posts;
        }, 20000);
        assert.equal(decodeURIComponent(upload.headers['x-file-name']), 'nota-de-voz.m4a');
        assert.match(upload.headers['x-file-type'], /^audio\/mp4/);
        assert.ok(Number(upload.headers['x-duration-ms']) >= 1500, upload.headers['x-duration-ms']);
        assert.equal(upload.headers['x-waveform'].split(',').length, 48);
        const sent = await waitFor('the message with the note', async () => {
          const { messages } = await stored(double, `/__test/conversations/${OPS}/messages`);
          const last = messages.at(-1);
          return last?.attachments?.[0]?.kind === 'voice' && last;
        }, 15000);
        assert.equal(sent.body, '');
        assert.deepEqual(sent.attachments.map((a) => a.name), ['nota-de-voz.m4a']);
      },
    },
    {
      name: 'a 1080p 60 fps video goes up as the original bytes with a poster, and the page keeps answering',
      timeoutMs: 60000,
      async run({ client: { shell }, double, assert }) {
        await openConversation(shell, double);
        const source = readFileSync(join(repo, 'web/e2e/fixtures/videos/fhd-60fps.mp4'));
        // Dropped on the composer as a file manager drops it.
        await shell.value((name, base64) => {
          const raw = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          const transfer = new DataTransfer();
          transfer.items.add(new File([raw], name, { type: 'video/mp4' }));
          const form = document.querySelector('.composer');
          form.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
          form.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
        }, 'fhd-60fps.mp4', source.toString('base64'));
        await shell.waitForPage(() => !!document.querySelector('.draft-item.is-done'), 50000);
        const uploads = (await requestLog(double, '/api/v1/conversations')).filter((r) => r.method === 'POST' && r.url.endsWith('/videos'));
        assert.deepEqual(uploads.map((r) => decodeURIComponent(r.headers['x-file-name'])), ['fhd-60fps.mp4']);
        assert.deepEqual([uploads[0].headers['x-width'], uploads[0].headers['x-height']], ['1920', '1080']);
        const thumbs = (await requestLog(double, '/api/v1/attachments')).filter((r) => r.method === 'POST' && r.url.endsWith('/thumb'));
        assert.equal(thumbs.length, 1);
        const kept = await stored(double, `/__test/attachments/${thumbs[0].url.split('/')[4]}`);
        assert.equal(sha(Buffer.from(kept.base64, 'base64')), sha(source));
        assert.ok(kept.thumbBase64, 'no poster was sent');
        const poster = Buffer.from(kept.thumbBase64, 'base64');
        assert.ok(poster.length <= 524288, `a poster of ${poster.length} bytes`);
        assert.deepEqual([...poster.subarray(0, 3)], [0xff, 0xd8, 0xff]);
        const size = await shell.value(async (base64) => {
          const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], { type: 'image/jpeg' }));
          return [bitmap.width, bitmap.height];
        }, kept.thumbBase64);
        assert.deepEqual(size, [480, 270]);
        assert.equal(await shell.value(() => document.querySelectorAll('.composer').length), 1);
      },
    },
  ],
};

export const mediaSuites = [media];
