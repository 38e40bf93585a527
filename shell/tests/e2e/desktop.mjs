// The desktop around the shell under test: a private home, an unlocked keyring, a window manager,
// a notification server with history, and a recording stand-in for the system browser.
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync, readFileSync, readdirSync, existsSync, chmodSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- processes, known by id -------------------------------------------------------------------------
// Only what this run started is ever ended: matching names would also hit a user's own client or
// any command line that happens to mention a shell's path.

export function statFields(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  // Fields after the command name, which may itself hold spaces and parentheses: state is [0], ppid [1].
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

export function childrenOf(pid) {
  const kids = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (Number(statFields(entry)[1]) === pid) kids.push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  return kids;
}

// A process and all its descendants, parents first.
export function processTree(pid) {
  return [pid, ...childrenOf(pid).flatMap(processTree)];
}

// A process is known by its id and its start time, so a reused id is never taken for it.
export function processIdentity(pid) {
  try {
    return { pid, started: statFields(pid)[19] };
  } catch {
    return null;
  }
}

export function isRunning(identity) {
  try {
    const fields = statFields(identity.pid);
    return fields[19] === identity.started && fields[0] !== 'Z';
  } catch {
    return false;
  }
}

const startedShells = new Set();

// Notes a shell (with whatever it started) as this run's own, to be ended by endEarlierShells.
export function ownShell(pid) {
  for (const each of processTree(pid)) {
    const identity = processIdentity(each);
    if (identity) startedShells.add(identity);
  }
}

const shellsRunning = () => {
  for (const identity of startedShells) if (!isRunning(identity)) startedShells.delete(identity);
  return startedShells.size > 0;
};

/**
 * Waits for the shells this run started to end. While one holds the single-instance channel a new
 * start only hands its arguments over; one that is still there after the wait is ended, so that it
 * cannot hold up every suite after it.
 */
export async function endEarlierShells(timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  while (shellsRunning() && Date.now() < until) await sleep(100);
  for (const signal of ['SIGTERM', 'SIGKILL']) {
    if (!shellsRunning()) return;
    console.log(`     (ending an earlier shell with ${signal})`);
    for (const identity of startedShells) {
      try {
        if (isRunning(identity)) process.kill(identity.pid, signal);
      } catch {
        // it ended meanwhile
      }
    }
    await sleep(1000);
  }
}

export async function waitFor(what, probe, timeoutMs = 15000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    try {
      last = await probe();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    await sleep(everyMs);
  }
  throw new Error(`timed out waiting for ${what} (last: ${last instanceof Error ? last.message : JSON.stringify(last)})`);
}

const children = [];

function background(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'], ...options });
  child.stderr?.on('data', () => {});
  children.push(child);
  return child;
}

export function stopDesktop() {
  for (const child of children.reverse()) {
    if (child.exitCode === null) child.kill('SIGTERM');
  }
}

// Everything the shell reads of the user's environment lives under one temporary folder.
export async function startDesktop() {
  const root = mkdtempSync(join(tmpdir(), 'tolmur-e2e-'));
  const home = join(root, 'home');
  const dirs = {
    root,
    home,
    config: join(home, '.config'),
    data: join(home, '.local', 'share'),
    cache: join(home, '.cache'),
    runtime: join(root, 'runtime'),
    downloads: join(home, 'Descargas'),
    urlRecord: join(root, 'opened-urls.txt'),
  };
  for (const dir of [dirs.config, dirs.data, dirs.cache, dirs.runtime, dirs.downloads]) mkdirSync(dir, { recursive: true });
  chmodSync(dirs.runtime, 0o700);
  writeFileSync(join(dirs.config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="$HOME/Descargas"\n`);

  const opener = join(root, 'record-url');
  writeFileSync(opener, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${dirs.urlRecord}'\n`);
  chmodSync(opener, 0o755);

  Object.assign(process.env, {
    HOME: home,
    XDG_CONFIG_HOME: dirs.config,
    XDG_DATA_HOME: dirs.data,
    XDG_CACHE_HOME: dirs.cache,
    XDG_RUNTIME_DIR: dirs.runtime,
    TOLMUR_URL_OPENER: opener,
    TOLMUR_MOCK_MEDIA: '1',
    NO_AT_BRIDGE: '1',
    LANG: 'C.UTF-8',
  });
  delete process.env.XDG_CURRENT_DESKTOP;
  delete process.env.WAYLAND_DISPLAY;

  // The login keyring, created and unlocked with a test password, serves the Secret Service.
  const unlocked = spawn('gnome-keyring-daemon', ['--unlock', '--components=secrets'], { stdio: ['pipe', 'pipe', 'ignore'] });
  unlocked.stdin.end('tolmur-e2e-password');
  const keyringEnv = await new Promise((resolve) => {
    let out = '';
    unlocked.stdout.on('data', (d) => (out += d));
    unlocked.on('close', () => resolve(out));
  });
  for (const line of String(keyringEnv).split('\n')) {
    const at = line.indexOf('=');
    if (at > 0) process.env[line.slice(0, at)] = line.slice(at + 1);
  }
  execFileSync('gnome-keyring-daemon', ['--start', '--components=secrets'], { stdio: 'ignore' });

  background('openbox', []);
  const dunstConfig = join(root, 'dunstrc');
  writeFileSync(dunstConfig, '[global]\n    history_length = 100\n    sticky_history = yes\n    stack_duplicates = false\n');
  background('dunst', ['-config', dunstConfig]);
  // Asking too early would have the bus start a second server of its own.
  await sleep(500);
  await waitFor('the notification server', () => {
    execFileSync('dunstctl', ['is-paused'], { stdio: 'ignore' });
    return true;
  });
  return dirs;
}

export function cleanDesktop(dirs) {
  rmSync(dirs.root, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}

// --- checks from outside the program -----------------------------------------------------------

export function windowInfo(title) {
  const out = execFileSync('xwininfo', ['-name', title], { encoding: 'utf8' });
  const number = (label) => Number((out.match(new RegExp(`${label}:\\s+(-?\\d+)`)) ?? [])[1]);
  return { id: (out.match(/Window id: (0x[0-9a-f]+)/) ?? [])[1], width: number('Width'), height: number('Height') };
}

export function xprop(id, property) {
  return execFileSync('xprop', ['-id', id, property], { encoding: 'utf8' });
}

export function secretLookup() {
  try {
    return execFileSync('secret-tool', ['lookup', 'service', 'com.tolmur.desktop', 'user', 'refresh-token'], {
      encoding: 'utf8',
    });
  } catch {
    return null;
  }
}

// Notifications still on screen are not in the history yet; closing them moves them there.
function notificationHistory() {
  execFileSync('dunstctl', ['close-all'], { stdio: 'ignore' });
  const out = JSON.parse(execFileSync('dunstctl', ['history'], { encoding: 'utf8' }));
  return out.data.flat().map((n) => ({
    id: n.id?.data, summary: n.summary?.data, body: n.body?.data, shown: shownText(n.message?.data ?? ''),
  }));
}

// What the server shows of a notification: its formatted message is markup, drawn as plain text.
function shownText(markup) {
  const entities = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" };
  return markup.replace(/<[^>]*>/g, '').replace(/&(lt|gt|amp|quot|apos);/g, (_, name) => entities[name]);
}

let seenUpTo = 0;

// The notifications shown since the last call of clearNotifications.
export function notificationBodies() {
  return notificationHistory().filter((n) => n.id > seenUpTo);
}

export function clearNotifications() {
  seenUpTo = Math.max(0, ...notificationHistory().map((n) => n.id));
}

export function openedUrls(dirs) {
  return existsSync(dirs.urlRecord) ? readFileSync(dirs.urlRecord, 'utf8').split('\n').filter(Boolean) : [];
}
