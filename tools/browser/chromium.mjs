// What every browser script here shares: the Chromium that is found on the PATH (or named by
// RPTLINK_CHROMIUM), started headless with the flags this project's machines need, through
// puppeteer-core, which never downloads a browser of its own.
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

// The full path of the browser: RPTLINK_CHROMIUM when set, else the first of the usual names
// on the PATH. Null when there is none.
export function findChromium() {
  if (process.env.RPTLINK_CHROMIUM) return process.env.RPTLINK_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'chrome']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Chromium's own flags: no network of its own (no background requests, no updates, no QUIC),
// no GPU; the sandbox only off as root, where Chromium will not start with it.
export function chromiumFlags() {
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return flags;
}

// Starts the browser with a new empty profile that goes when the browser is closed.
export async function launch({ extraFlags = [] } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium on the PATH (Debian: apt-get install chromium)');
  const profile = mkdtempSync(join(tmpdir(), 'rptlink-chromium-'));
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    userDataDir: profile,
    ignoreDefaultArgs: true,
    args: [...chromiumFlags(), ...extraFlags, `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank'],
    pipe: true,
    protocolTimeout: 600000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  };
  return browser;
}

export function chromiumVersion() {
  const path = findChromium();
  return path ? execFileSync(path, ['--version'], { encoding: 'utf8' }).trim() : null;
}
