import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { messageSounds, ringtones } from '../../core/contract/constants';
import { es } from './dictionaries';
import { en } from './englishTexts';
import type { TextModule } from './textHalves';

const textModules = import.meta.glob<TextModule>(['./texts/*.ts', '!./texts/mirror.ts'], { eager: true });

function placeholders(text: string): string[] {
  return [...new Set([...text.matchAll(/\{([A-Za-z0-9_]+)\}/g)].map((m) => m[1]))].sort();
}

describe('the two dictionaries', () => {
  it('hold the same keys', () => {
    expect(Object.keys(en).sort()).toEqual(Object.keys(es).sort());
  });

  it('use the same placeholders for every key', () => {
    const differing = Object.keys(es).filter((key) => placeholders(es[key]).join() !== placeholders(en[key]).join());
    expect(differing).toEqual([]);
  });

  it('hold no empty text and only well-formed keys', () => {
    // One check over every key (an expect per key costs seconds on a busy machine), naming the bad ones.
    const wellFormed = /^[a-zA-Z]+\.[A-Za-z0-9_.:]+$/;
    const bad = [es, en].flatMap((dictionary) =>
      Object.entries(dictionary).filter(([key, text]) => !wellFormed.test(key) || text.trim() === '').map(([key]) => key),
    );
    expect(bad).toEqual([]);
  });

  it('take each key from exactly one text module', () => {
    const owners = new Map<string, string[]>();
    for (const [name, module] of Object.entries(textModules)) {
      expect(Object.keys(module.en).sort(), name).toEqual(Object.keys(module.es).sort());
      for (const key of Object.keys(module.es)) owners.set(key, [...(owners.get(key) ?? []), name]);
    }
    expect([...owners].filter(([, names]) => names.length > 1)).toEqual([]);
  });
});

const errorCodes = [
  'confirm_used', 'confirm_expired', 'screen_share_failed', 'link_revoked', 'call_not_live', 'call_full',
  'calls_disabled', 'mic_denied', 'mic_blocked_os', 'mic_busy', 'mic_missing', 'call_connect_failed', 'calls_unsupported', 'proof_lost', 'call_busy',
  'updating', 'unauthorized', 'conflict', 'forbidden', 'not_found', 'rate_limited', 'bad_request', 'internal',
  'storage_unavailable', 'network', 'domain_claimed', 'sso_expired', 'sso_state', 'sso_cancelled', 'sso_failed',
  'sso_unavailable', 'sso_personal_account', 'sso_email_unverified', 'account_disabled', 'side_outsider',
  'blocked_user', 'has_digital_signature', 'encrypted_pdf', 'not_pdf', 'invalid_pdf', 'too_many_signatures',
  'view_once', 'already_opened', 'expired',
];

const systemKinds = [
  'call.started', 'call.ended', 'call.transcription.on', 'call.transcription.off', 'call.transcript', 'admin.added',
  'admin.removed', 'integration.added', 'integration.removed', 'workspace.created', 'group.created', 'members.added',
  'members.added.all', 'member.left', 'member.removed', 'member.joined', 'issue.created', 'issue.closed',
  'issue.reopened', 'derived.here', 'derived.from', 'returned', 'event.created', 'event.moved', 'event.cancelled',
  'chat.created', 'side.started', 'side.startedIn', 'group.photo_changed', 'group.photo_removed', 'event.today',
  'issue.done', 'issue.overdue', 'issue.comments', 'event.comments', 'mail.shared', 'mail.comments', 'mail.replied',
  'mail.reply_failed', 'wa.shared',
];

const builtKeys: [string, readonly string[]][] = [
  ['err.', errorCodes],
  ['sys.', systemKinds],
  ['theme.', ['system', 'light', 'dark']],
  ['sound.n.', messageSounds],
  ['ring.n.', ringtones],
  ['role.', ['member', 'admin', 'guest', 'lead', 'Lead', 'Admin', 'Member', 'Guest']],
  [
    'mcpPerms.',
    ['chats:read', 'chats:write', 'whatsapp:read', 'whatsapp:send', 'whatsapp:draft', 'email', 'tasks:read',
      'tasks:write', 'calendar', 'reading'],
  ],
  ['inbox.', ['pinned', 'unread', 'recent']],
  ['src.', ['whatsapp', 'slack', 'email', 'teams', 'brondix', 'other']],
  ['wa.cat.', ['trabajo', 'clientes', 'familia', 'amigos', 'comunidad', 'otros']],
  ['wa.status.', ['pending', 'qr', 'connected', 'reconnecting', 'expired', 'logged_out', 'error']],
];

describe('keys that code builds at run time', () => {
  it.each(builtKeys)('%s holds every value', (prefix, values) => {
    expect(values.map((value) => prefix + value).filter((key) => !(key in es))).toEqual([]);
  });

  it('hold the texts of push notifications, which no screen here shows, in both languages', () => {
    const push = (dictionary: Readonly<Record<string, string>>) => Object.keys(dictionary).filter((key) => key.startsWith('push.'));
    expect(push(es)).toHaveLength(21);
    expect(push(en).sort()).toEqual(push(es).sort());
  });

  it('cover exactly the listed error codes and system kinds', () => {
    expect(Object.keys(es).filter((key) => key.startsWith('err.')).length).toBe(errorCodes.length);
    expect(Object.keys(es).filter((key) => key.startsWith('sys.')).length).toBe(systemKinds.length);
  });
});

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

describe('keys written in the source', () => {
  it('all exist', () => {
    const root = join(__dirname, '..', '..');
    const call = /\b(?:translate|pluralText)\(([^()]*)/g;
    const literal = /['"]([a-zA-Z]+\.[A-Za-z0-9_.:]*[A-Za-z0-9_])['"]/g;
    const missing: string[] = [];
    for (const file of sourceFiles(root)) {
      for (const [, args] of readFileSync(file, 'utf8').matchAll(call)) {
        for (const [, key] of args.matchAll(literal)) {
          if (!(key in es)) missing.push(`${file.slice(root.length + 1)}: ${key}`);
        }
      }
    }
    expect(missing).toEqual([]);
  });
});
