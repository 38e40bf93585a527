// PDF work of the signing routes, done for real with pdf-lib: what a file says about itself (encryption,
// certificate signatures), the signed output with its marks, stamps and record page, and the test
// fixtures made at run time.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { encodePng } from '../png.js';
import { PDFDict, PDFDocument, PDFHexString, PDFName, StandardFonts, rgb } from 'pdf-lib';

const A4 = [595.28, 841.89];
const INK = rgb(0.09, 0.16, 0.54);
const GREY = rgb(0.35, 0.35, 0.4);

/** Whether the bytes open as a PDF, are encrypted, and carry a signature dictionary. */
export async function inspectPdf(bytes) {
  let doc;
  try {
    doc = await PDFDocument.load(bytes, { ignoreEncryption: true, updateMetadata: false });
  } catch {
    return { readable: false, encrypted: false, hasDigitalSignature: false, pages: 0 };
  }
  let hasDigitalSignature = false;
  for (const [, object] of doc.context.enumerateIndirectObjects()) {
    if (object instanceof PDFDict && object.get(PDFName.of('Type')) === PDFName.of('Sig')) {
      hasDigitalSignature = true;
      break;
    }
  }
  // An encrypted file's page tree cannot be read without its password.
  if (doc.isEncrypted) return { readable: true, encrypted: true, hasDigitalSignature, pages: 0 };
  try {
    return { readable: true, encrypted: false, hasDigitalSignature, pages: doc.getPageCount() };
  } catch {
    return { readable: false, encrypted: false, hasDigitalSignature, pages: 0 };
  }
}

/** Helvetica speaks WinAnsi only: anything else becomes "?" rather than failing the whole file. */
function encodable(font, text) {
  return [...text].map((ch) => {
    try {
      font.encodeText(ch);
      return ch;
    } catch {
      return '?';
    }
  }).join('');
}

function fitted(font, text, width, height) {
  const byHeight = height * 0.78;
  const unit = font.widthOfTextAtSize(text, 1) || 1;
  return Math.max(4, Math.min(byHeight, width / unit));
}

function localTime(iso, timeZone) {
  try {
    return new Intl.DateTimeFormat('es-CO', { dateStyle: 'medium', timeStyle: 'short', timeZone }).format(new Date(iso));
  } catch {
    return new Intl.DateTimeFormat('es-CO', { dateStyle: 'medium', timeStyle: 'short', timeZone: 'UTC' }).format(new Date(iso));
  }
}

/**
 * The signed file: every placement drawn in its box of page fractions (signatures from their PNG
 * bytes, text in Helvetica), a stamp under each signature when asked, a record page when asked.
 * `images` maps signature ids to PNG bytes. Answers the saved bytes, already proven to parse again.
 */
export async function renderSigned(original, { placements, images, stamp, certificate, signerName, signedAt, ref, originalSha256, timeZone, documentName }) {
  const doc = await PDFDocument.load(original, { updateMetadata: false });
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const bold = await doc.embedFont(StandardFonts.HelveticaBold);
  const pages = doc.getPages();
  const embedded = new Map();
  const when = localTime(signedAt, timeZone);
  for (const p of placements) {
    const page = pages[p.page - 1];
    const { width, height } = page.getSize();
    const box = { x: p.x * width, y: height - (p.y + p.h) * height, w: p.w * width, h: p.h * height };
    if (p.type === 'signature') {
      let image = embedded.get(p.signatureId);
      if (!image) {
        image = await doc.embedPng(images.get(p.signatureId));
        embedded.set(p.signatureId, image);
      }
      page.drawImage(image, { x: box.x, y: box.y, width: box.w, height: box.h });
      if (stamp) {
        const line = encodable(font, `${signerName} · ${when} · ${ref}`);
        const size = Math.min(6, fitted(font, line, Math.max(box.w, 120), 8));
        page.drawText(line, { x: box.x, y: Math.max(2, box.y - size - 2), size, font, color: GREY });
      }
    } else {
      const text = encodable(font, p.text ?? '');
      if (!text) continue;
      const size = fitted(font, text, box.w, box.h);
      page.drawText(text, { x: box.x, y: box.y + (box.h - size * 0.72) / 2, size, font, color: INK });
    }
  }
  if (certificate) {
    const page = doc.addPage(A4);
    const lines = [
      ['Constancia de firma electrónica', bold, 18],
      [`Documento: ${documentName}`, font, 11],
      [`Firmado por: ${signerName}`, font, 11],
      [`Fecha: ${when}`, font, 11],
      [`Referencia: ${ref}`, font, 11],
      [`Marcas: ${placements.length} en ${new Set(placements.map((p) => p.page)).size} de ${pages.length} página(s)`, font, 11],
      ['Huella SHA-256 del original:', font, 11],
      [originalSha256, font, 9],
    ];
    let y = A4[1] - 72;
    for (const [text, face, size] of lines) {
      page.drawText(encodable(face, text), { x: 56, y, size, font: face, color: rgb(0.1, 0.1, 0.12) });
      y -= size + 14;
    }
  }
  const bytes = Buffer.from(await doc.save());
  await PDFDocument.load(bytes, { updateMetadata: false });
  return bytes;
}

async function pagesOf(sizes) {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  sizes.forEach((size, i) => {
    const page = doc.addPage(size);
    page.drawRectangle({ x: 40, y: 40, width: size[0] - 80, height: size[1] - 80, borderColor: GREY, borderWidth: 1 });
    page.drawText(`Página ${i + 1}`, { x: 60, y: size[1] - 90, size: 28, font, color: rgb(0.1, 0.1, 0.12) });
  });
  return doc;
}

/** A signature field whose value is a signature dictionary, as certificate-signing tools leave them. */
function addSignatureDictionary(doc) {
  const ctx = doc.context;
  const sig = ctx.register(
    ctx.obj({ Type: 'Sig', Filter: 'Adobe.PPKLite', SubFilter: 'adbe.pkcs7.detached', ByteRange: [0, 0, 0, 0], Contents: PDFHexString.of('00'.repeat(32)) }),
  );
  const field = ctx.register(ctx.obj({ FT: 'Sig', T: PDFHexString.fromText('Firma1'), V: sig, Type: 'Annot', Subtype: 'Widget', Rect: [0, 0, 0, 0], F: 132 }));
  doc.getPage(0).node.addAnnot(field);
  doc.catalog.set(PDFName.of('AcroForm'), ctx.obj({ Fields: [field], SigFlags: 3 }));
}

function encrypt(bytes) {
  const dir = mkdtempSync(join(tmpdir(), 'pdf-fixture-'));
  try {
    writeFileSync(join(dir, 'in.pdf'), bytes);
    execFileSync('qpdf', ['--encrypt', 'clave', 'dueno', '256', '--', join(dir, 'in.pdf'), join(dir, 'out.pdf')]);
    return readFileSync(join(dir, 'out.pdf'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** Test fixtures: "two-pages" (A4 portrait then landscape), "hundred", "digital", "encrypted", "corrupt". */
export async function makeFixture(kind) {
  if (kind === 'corrupt') return Buffer.from('%PDF-1.7\n% no es un PDF de verdad\n');
  if (kind === 'hundred') return Buffer.from(await (await pagesOf(Array.from({ length: 100 }, () => A4))).save());
  const doc = await pagesOf([A4, [A4[1], A4[0]]]);
  if (kind === 'digital') addSignatureDictionary(doc);
  const bytes = Buffer.from(await doc.save({ useObjectStreams: kind !== 'digital' }));
  if (kind === 'encrypted') return encrypt(bytes);
  if (kind === 'two-pages' || kind === 'digital') return bytes;
  throw new Error(`unknown fixture ${kind}`);
}

/** Width and height of a PNG from its header, or null. */
export function pngSize(bytes) {
  const signature = '89504e470d0a1a0a';
  if (bytes.length < 24 || bytes.subarray(0, 8).toString('hex') !== signature || bytes.subarray(12, 16).toString('latin1') !== 'IHDR') return null;
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

/** A transparent PNG of a size with a dark ink band across its middle, as a saved signature looks. */
export function inkPng(width, height) {
  const row = 1 + width * 4;
  const raw = Buffer.alloc(row * height);
  for (let y = Math.floor(height / 3); y < Math.ceil((2 * height) / 3); y += 1) {
    for (let x = 0; x < width; x += 1) raw.set([23, 42, 138, 255], y * row + 1 + x * 4);
  }
  return encodePng(width, height, 4, raw);
}
