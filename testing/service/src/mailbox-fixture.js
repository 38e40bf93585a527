// The live mailbox each connected person reads: per provider 120 inbox messages over the provider's
// categories and 30 sent ones, with labels, unread marks, copies, attachments and designed HTML, plus
// one hostile newsletter whose HTML tries everything a mail reader must not let happen. Dates count
// back from the hour the fixture is built, so "today" and "older than a year" both hold messages.

const HOUR = 3_600_000;
const DAY = 24 * HOUR;

export const CATEGORIES = {
  google: ['primary', 'updates', 'promotions', 'social', 'forums'],
  microsoft: ['focused', 'other'],
};
const LABELS = { google: ['Clientes', 'Facturas', 'Proveedores'], microsoft: ['Azul', 'Rojo', 'Verde'] };
const PREFIX = { google: 'gm', microsoft: 'om' };
const THREAD = { google: 'gt', microsoft: 'ot' };

const SENDERS = [
  { name: 'Textiles del Norte', email: 'compras@textiles.test' },
  { name: 'Naviera Caribe', email: 'reservas@naviera.test' },
  { name: 'Laura Gómez', email: 'laura@aduanas.test' },
  { name: 'Banco Andino', email: 'avisos@banco.test' },
  { name: '', email: 'no-reply@tienda.test' },
  { name: 'Pedro Álvarez', email: 'pedro@cliente.test' },
  { name: 'Foro Logístico', email: 'foro@logistica.test' },
  { name: 'Marta Ruiz', email: 'marta@proveedor.test' },
];
const SUBJECTS = [
  'Cotización de transporte',
  'Factura de septiembre',
  'Reserva de contenedores',
  'Oferta de la semana',
  'Cambio de horario en bodega',
  'Cotización urgente de flete',
  'Resumen del foro',
  'Confirmación de pedido',
  '',
  'Documentos de aduana',
];
const FILES = [
  { name: 'cotizacion.pdf', size: 182_340, contentType: 'application/pdf' },
  { name: 'foto-carga.jpg', size: 2_411_724, contentType: 'image/jpeg' },
  { name: 'lista.xlsx', size: 800, contentType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' },
];

/** The hostile newsletter; `{{origin}}` becomes the double's own address when it is served. */
export const HOSTILE_HTML = `<html><head>
<meta http-equiv="refresh" content="0;url={{origin}}/__test/mail/sink/refresh">
<base href="{{origin}}/__test/mail/sink/base/">
<link rel="stylesheet" href="{{origin}}/__test/mail/sink/stylesheet">
<style>.brand{color:#c0392b}</style>
<script>fetch('{{origin}}/__test/mail/sink/script');parent.document.title='tomado';</script>
</head><body>
<h1 class="brand">Boletín de ofertas</h1>
<p>Precios especiales para clientes.</p>
<img src="x" onerror="fetch('{{origin}}/__test/mail/sink/onerror')">
<form action="{{origin}}/__test/mail/sink/form" method="post"><input name="clave" value="1"><button id="send-form" type="submit">Enviar</button></form>
<p><a id="js-link" href="javascript:fetch('{{origin}}/__test/mail/sink/javascript')">Ver detalle</a></p>
<p><a id="relative-link" href="oferta">Oferta relativa</a></p>
<p><a id="outside-link" href="{{origin}}/__test/mail/sink/link" target="_self">Abrir la oferta</a></p>
<iframe src="{{origin}}/__test/mail/sink/iframe" width="300" height="200"></iframe>
<table><tr><td id="cid-cell" height="240"><img src="cid:logo@boletin" width="600" height="240"></td></tr></table>
<p><img id="remote-image" src="{{origin}}/__test/mail/image/logo.png" alt="Logo del boletín"></p>
<p><img id="late-image" src="{{origin}}/__test/mail/image/late.png" width="400" height="500"></p>
<p>Fin del boletín.</p>
</body></html>`;

function designed(subject, body) {
  return `<div style="font-family:Georgia,serif;max-width:600px"><h2 style="color:#1a5fd6">${subject || 'Aviso'}</h2><p>${body}</p><p style="color:#777">Enviado a través del fixture.</p></div>`;
}

function inboxMessage(provider, i, hourNow, owner) {
  const sender = SENDERS[i % SENDERS.length];
  const subject = SUBJECTS[i % SUBJECTS.length];
  const categories = CATEGORIES[provider];
  const files = i % 4 === 1 ? FILES.slice(0, 1 + (i % 3)).map((f, k) => ({ id: `${PREFIX[provider]}-att-${i}-${k}`, ...f })) : [];
  // The newest sixty arrive every nine hours; the rest reach back about two years.
  const age = i < 60 ? i * 9 * HOUR : 23 * DAY + (i - 60) * 12 * DAY;
  const body = `${subject || 'Mensaje'} número ${i + 1}. Necesitamos respuesta sobre los contenedores hacia Cartagena.`;
  return {
    provider,
    id: `${PREFIX[provider]}-${String(i + 1).padStart(4, '0')}`,
    threadId: `${THREAD[provider]}-${String(Math.floor(i / 2) + 1).padStart(4, '0')}`,
    from: sender,
    to: [{ name: owner.name, email: owner.email }],
    cc: i % 5 === 0 ? [{ name: 'Bruno Díaz', email: 'bruno@andes.test' }, { name: '', email: 'archivo@andes.test' }] : [],
    subject,
    snippet: body.slice(0, 80),
    body,
    html: i % 6 === 5 ? null : designed(subject, body),
    date: new Date(hourNow - HOUR - age).toISOString(),
    unread: i % 3 === 0,
    hasAttachments: files.length > 0,
    attachments: files,
    box: 'inbox',
    category: categories[i % categories.length],
    labels: i % 2 === 0 ? [LABELS[provider][i % 3]] : [],
  };
}

function sentMessage(provider, i, hourNow, owner) {
  const to = SENDERS[(i + 3) % SENDERS.length];
  const subject = `Re: ${SUBJECTS[i % SUBJECTS.length] || 'Consulta'}`;
  const body = `Gracias, les confirmamos el envío ${i + 1}.`;
  return {
    provider,
    id: `${PREFIX[provider]}-s${String(i + 1).padStart(3, '0')}`,
    threadId: `${THREAD[provider]}-${String(i + 1).padStart(4, '0')}`,
    from: { name: owner.name, email: owner.email },
    to: [to],
    cc: [],
    subject,
    snippet: body,
    body,
    html: null,
    date: new Date(hourNow - 5 * HOUR - i * 2 * DAY).toISOString(),
    unread: false,
    hasAttachments: false,
    attachments: [],
    box: 'sent',
    category: null,
    labels: [],
  };
}

function hostileMessage(hourNow, owner) {
  return {
    provider: 'google',
    id: 'gm-hostile',
    threadId: 'gt-hostile',
    from: { name: 'Boletín Ofertas', email: 'boletin@ofertas.test' },
    to: [{ name: owner.name, email: owner.email }],
    cc: [],
    subject: 'Boletín de ofertas',
    snippet: 'Precios especiales para clientes.',
    body: 'Boletín de ofertas. Precios especiales para clientes.',
    html: HOSTILE_HTML,
    date: new Date(hourNow - 30 * 60_000).toISOString(),
    unread: true,
    hasAttachments: false,
    attachments: [],
    box: 'inbox',
    category: 'primary',
    labels: [],
  };
}

/** One person's whole mailbox of a provider, newest first. */
export function buildMailbox(provider, owner, now = Date.now()) {
  const hourNow = Math.floor(now / HOUR) * HOUR;
  const inbox = Array.from({ length: provider === 'google' ? 119 : 120 }, (_, i) => inboxMessage(provider, i, hourNow, owner));
  if (provider === 'google') inbox.unshift(hostileMessage(hourNow, owner));
  const sent = Array.from({ length: 30 }, (_, i) => sentMessage(provider, i, hourNow, owner));
  return [...inbox, ...sent].sort((a, b) => b.date.localeCompare(a.date));
}
