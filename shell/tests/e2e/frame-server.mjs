// A page of another origin for the frame tests: HTTPS on loopback with a certificate made now,
// which the shell's development build is told to trust for this host only.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { join } from 'node:path';

const framePage = `<!doctype html><html><head><meta charset="utf-8"><script src="/frame.js"></script></head><body>frame</body></html>`;
const frameScript = `
(async () => {
  const report = { bridge: typeof window.__TOLMUR_SHELL__ };
  try {
    const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    stream.getTracks().forEach((t) => t.stop());
    report.microphone = 'granted';
  } catch (error) {
    report.microphone = String(error && error.name);
  }
  parent.postMessage({ tolmurFrame: report }, '*');
})();`;

// The bytes of the i-th download of race.pdf.
export const raceBytes = (i) => `race ${i}\n`.repeat(100000);

// Downloads of race.pdf (/race/<i>?of=<n>) are held until all n have been asked for, then answered
// together: their names are chosen at the same moment, as when a user starts two in a row. The web
// view asks one host over a few connections at a time, so a batch also goes 300 ms after its first.
function raceAnswers() {
  let waiting = [];
  let timer = null;
  const release = () => {
    clearTimeout(timer);
    timer = null;
    const all = waiting;
    waiting = [];
    for (const answer of all) answer();
  };
  return (req, res) => {
    const url = new URL(req.url, 'https://127.0.0.1');
    const of = Number(url.searchParams.get('of'));
    const i = Number(url.pathname.slice('/race/'.length));
    waiting.push(() => {
      res.writeHead(200, { 'content-type': 'application/pdf', 'content-disposition': 'attachment; filename="race.pdf"' });
      res.end(raceBytes(i));
    });
    if (waiting.length >= of) release();
    else timer ??= setTimeout(release, 300);
  };
}

export async function startFrameServer(dir) {
  const key = join(dir, 'frame-key.pem');
  const cert = join(dir, 'frame-cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert, '-days', '1',
    '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'ignore' });
  const race = raceAnswers();
  const server = createServer({ key: readFileSync(key), cert: readFileSync(cert) }, (req, res) => {
    if (req.url.startsWith('/race/')) {
      race(req, res);
    } else if (req.url === '/broken.pdf') {
      // A download whose connection breaks after its name was chosen.
      res.writeHead(200, { 'content-type': 'application/pdf', 'content-disposition': 'attachment; filename="broken.pdf"', 'content-length': '100000' });
      res.write('part of it\n');
      setTimeout(() => res.destroy(), 300);
    } else if (req.url === '/frame.js') {
      res.writeHead(200, { 'content-type': 'text/javascript' });
      res.end(frameScript);
    } else {
      res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      res.end(framePage);
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `https://127.0.0.1:${server.address().port}`, cert, close: () => server.close() };
}
