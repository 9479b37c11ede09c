// What the browser test and the figures script share: the web edition's folder served on a free
// port of 127.0.0.1 by scripts/web-serve, Debian's chromium driven through playwright-core, and
// scripted runs of the page read back through window.quillwort.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const BUILD = path.resolve(process.env.BUILD || path.join(SOURCE, 'build'));
export const WEB = path.join(BUILD, 'web');

// A scratch folder that goes when the process ends.
export function scratchFolder(prefix) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// A site: every file of build/web (linked, not copied) plus `extra` {name: bytes or string}.
export function makeSite(extra = {}) {
  if (!fs.existsSync(path.join(WEB, 'quillwort.wasm'))) throw new Error(`no ${WEB}/quillwort.wasm: run make web`);
  const site = scratchFolder('qw-site-');
  for (const name of fs.readdirSync(WEB)) fs.symlinkSync(path.join(WEB, name), path.join(site, name));
  for (const [name, bytes] of Object.entries(extra)) fs.writeFileSync(path.join(site, name), bytes);
  return site;
}

// Serves `site` until the process ends; resolves to its base URL.
export function serve(site) {
  const server = spawn('python3', [path.join(SOURCE, 'scripts/web-serve'), site, '--port', '0', '--quiet'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  process.on('exit', () => server.kill());
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(seen);
      if (found) {
        // The server must not keep the process alive once the work is done.
        server.unref();
        server.stdout.unref();
        resolve(found[1]);
      }
    });
    server.on('exit', (code) => reject(new Error(`web-serve ended with ${code}`)));
  });
}

export async function launchBrowser() {
  const args = [];
  // Root has no user namespace for chromium's sandbox (CI machines run as root).
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// A fresh browser profile's tab (its own storage), 640x480 shown at the factor one.
export async function newPage(browser, options = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  // What the page's security policy refused: a sound page asks for nothing it forbids.
  page.refused = [];
  page.on('console', (m) => { if (/Content Security Policy/.test(m.text())) page.refused.push(m.text()); });
  return page;
}

export async function waitForEnd(page, timeoutMs = 120000) {
  await page.waitForFunction(() => window.quillwort && window.quillwort.status !== null, null,
    { timeout: timeoutMs, polling: 100 });
  return page.evaluate(() => ({ status: window.quillwort.status, shots: { ...window.quillwort.shots }, log: window.quillwort.log }));
}

// Plays the input script `script` (a file of the site) on `magazine` to the reader's end.
export async function scriptedRun(page, base, script, magazine = null) {
  const query = new URLSearchParams({ script });
  if (magazine) query.set('magazine', magazine);
  await page.goto(`${base}?${query}`);
  return waitForEnd(page);
}

// A key held for a few frames, as a hand presses it: the reader looks at its keys once a frame.
export async function press(page, key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(150);
  await page.keyboard.up(key);
}
