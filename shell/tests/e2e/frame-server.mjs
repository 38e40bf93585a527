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

export async function startFrameServer(dir) {
  const key = join(dir, 'frame-key.pem');
  const cert = join(dir, 'frame-cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert, '-days', '1',
    '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'ignore' });
  const server = createServer({ key: readFileSync(key), cert: readFileSync(cert) }, (req, res) => {
    if (req.url === '/frame.js') {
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
