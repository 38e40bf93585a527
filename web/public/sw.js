// The web app's service worker. It does one thing: it receives what the operating system's share
// sheet posts to /share (the web manifest's share target) and leaves it in Cache Storage in the form
// the share page reads (src/conversations/sharedPayload.ts), then opens that page on it. It caches
// nothing else and answers no other request, so the client loads exactly as it would without it.
const SHARE_CACHE = 'brondix-share';

self.addEventListener('install', () => self.skipWaiting());
// An open page is taken over at once, so a share posted right after the first visit reaches us.
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'POST' || url.origin !== self.location.origin || url.pathname !== '/share') return;
  event.respondWith(keepShare(event.request));
});

const textOf = (form, name) => {
  const value = form.get(name);
  return typeof value === 'string' ? value : '';
};

async function keepShare(request) {
  let form;
  try {
    form = await request.formData();
  } catch {
    return Response.redirect('/share', 303);
  }
  const fields = { title: textOf(form, 'title'), text: textOf(form, 'text'), url: textOf(form, 'url') };
  try {
    const id = self.crypto.randomUUID();
    const cache = await caches.open(SHARE_CACHE);
    const files = [];
    for (const [i, file] of form.getAll('files').entries()) {
      if (typeof file === 'string') continue;
      const key = `/__share/${id}/file/${i}`;
      const headers = { 'x-file-name': encodeURIComponent(file.name) };
      if (file.type) headers['content-type'] = file.type;
      await cache.put(key, new Response(file, { headers }));
      files.push(key);
    }
    const meta = { ...fields, files };
    await cache.put(`/__share/${id}/meta`, new Response(JSON.stringify(meta), { headers: { 'content-type': 'application/json' } }));
    return Response.redirect(`/share?shared=${id}`, 303);
  } catch {
    // Without storage the text still arrives, as the query of a plain text share; the files cannot.
    const query = new URLSearchParams(Object.entries(fields).filter(([, value]) => value));
    return Response.redirect(`/share?${query}`, 303);
  }
}
