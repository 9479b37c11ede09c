// The web edition in headless chromium, against build/web served on 127.0.0.1: scripted runs of the
// demo whose every shot must be the pixels `quillwort-tool shot` gives for the same script on the
// same magazine, music that is heard and silenced, visited links that survive a reload, and the
// documents opened only in the forms a browser cannot run, local files, and the page's messages for
// magazines that are broken, missing, no archive or cut short.
//
// The one difference allowed between two pictures is the panel's clock: it shows the wall time
// (its colon blinks each second), and the two runs happen seconds apart.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  BUILD, SOURCE, launchBrowser, makeSite, newPage, press, scratchFolder, scriptedRun, serve, waitForEnd,
} from './webSite.mjs';

const TOOL = path.join(BUILD, 'bin/quillwort-tool');
const DEMO_ARCHIVE = path.join(BUILD, 'demo/data.rs');
const CLOCK_GREEN = [0, 255, 0];
const CLOCK_BOX = { width: 40, height: 24 };  // the clock's digits and colon, with room to spare

const tap = (key) => `key down ${key}\nframe\nkey up ${key}\nframe\n`;
const click = (x, y) => `motion ${x} ${y}\nframe\npress 1 ${x} ${y}\nframe\nrelease 1 ${x} ${y}\n`;
// Past the opening cover to the index's second page, where its links are.
const TO_THE_LINKS = `wait 7500\n${tap('page down')}wait 2500\n`;
const SCRIPTS = {
  'screenshots.txt': fs.readFileSync(path.join(SOURCE, 'demo/screenshots.txt')),
  'session.txt': fs.readFileSync(path.join(SOURCE, 'tests/web/session.txt')),
  'follow.txt': `${TO_THE_LINKS}${click(125, 153)}wait 2500\n`,
  'links.txt': `${TO_THE_LINKS}motion 600 300\nframe\nshot links\n`,
  // On the second page of the article of links, the link to the reader's notes (an EXE: document).
  'document.txt': `${TO_THE_LINKS}${click(125, 153)}wait 2500\n${tap('page down')}wait 2500\n${click(450, 219)}wait 1000\n`,
  'short.txt': 'wait 500\n',
  'bad.txt': 'wait 100\njump 3\n',
};

let base;
let browser;
let scratch;

// The demo magazine changed by `change(folder)`, packed.
function changedMagazine(name, change) {
  const folder = path.join(scratch, name);
  fs.cpSync(path.join(BUILD, 'demo/magazine'), folder, { recursive: true });
  change(folder);
  execFileSync(TOOL, ['pack', `${folder}.rs`, folder], { stdio: 'ignore' });
  return fs.readFileSync(`${folder}.rs`);
}

// The demo without its opening cover: a sound archive the reader stops on.
const brokenMagazine = () => changedMagazine('broken', (folder) => fs.rmSync(path.join(folder, 'DATA/panels/begcover.png')));

const NOTES = 'The reader\'s notes, plain text.\n';
const PAGE_WITH_SCRIPT = '<!DOCTYPE html><title>notes</title><script>window.ran = true;</script>\n';

// The demo with its reader's notes inside the archive, under `name`, the links pointing there.
function magazineWithDocument(name, bytes) {
  return changedMagazine(name, (folder) => {
    fs.writeFileSync(path.join(folder, name), bytes);
    const links = path.join(folder, 'DATA/arts/links.art');
    fs.writeFileSync(links, fs.readFileSync(links, 'latin1').replaceAll('EXE:quillwort-notes.txt', `EXE:${name}`), 'latin1');
  });
}

before(async () => {
  scratch = scratchFolder('qw-web-test-');
  const demo = fs.readFileSync(DEMO_ARCHIVE);
  const site = makeSite({
    ...SCRIPTS,
    'broken.rs': brokenMagazine(),
    'text-document.rs': magazineWithDocument('quillwort-notes.txt', NOTES),
    'page-document.rs': magazineWithDocument('quillwort-notes.html', PAGE_WITH_SCRIPT),
    'junk.rs': 'This is a page of text, not a magazine.\n'.repeat(40),
    'cut.rs': demo.subarray(0, Math.floor(demo.length / 2)),
  });
  base = await serve(site);
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
});

// `quillwort-tool shot` of the scripts, one after another, in one fresh copy of the demo's folder.
function desktopRun(...scripts) {
  const folder = fs.mkdtempSync(path.join(scratch, 'desktop-'));
  fs.copyFileSync(DEMO_ARCHIVE, path.join(folder, 'data.rs'));
  for (const script of scripts) {
    fs.writeFileSync(path.join(folder, script), SCRIPTS[script]);
    execFileSync(TOOL, ['shot', script, '.'], {
      cwd: folder, stdio: 'ignore', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
    });
  }
  return folder;
}

// A PNG's pixels as RGB bytes, decoded by ImageMagick.
function rgb(pngFile) {
  return execFileSync('convert', [pngFile, '-alpha', 'off', '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 24 });
}

function writeShot(dataUrl, file) {
  fs.writeFileSync(file, Buffer.from(dataUrl.replace(/^data:image\/png;base64,/, ''), 'base64'));
  return file;
}

// How two 640x480 pictures differ: every differing pixel, and whether all of them are the clock's.
function differences(webFile, desktopFile) {
  const a = rgb(webFile);
  const b = rgb(desktopFile);
  if (a.length !== 640 * 480 * 3 || b.length !== a.length) return { count: -1, onlyClock: false };
  const isGreen = (p, i) => p[i] === CLOCK_GREEN[0] && p[i + 1] === CLOCK_GREEN[1] && p[i + 2] === CLOCK_GREEN[2];
  let count = 0;
  let allGreen = true;
  let [left, top, right, bottom] = [640, 480, -1, -1];
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) continue;
    count += 1;
    allGreen &&= isGreen(a, i) || isGreen(b, i);
    const x = (i / 3) % 640;
    const y = Math.floor(i / 3 / 640);
    [left, top, right, bottom] = [Math.min(left, x), Math.min(top, y), Math.max(right, x), Math.max(bottom, y)];
  }
  const small = right - left < CLOCK_BOX.width && bottom - top < CLOCK_BOX.height;
  return { count, onlyClock: count === 0 || allGreen && small };
}

function assertSameShots(webShots, desktopFolder, names) {
  assert.deepEqual(Object.keys(webShots).sort(), [...names].sort(), 'the page collected every shot');
  for (const name of names) {
    const webFile = writeShot(webShots[name], path.join(desktopFolder, `${name}.web.png`));
    const diff = differences(webFile, path.join(desktopFolder, `${name}.png`));
    assert.ok(diff.onlyClock, `shot ${name}: ${diff.count} pixels differ (see ${webFile})`);
  }
}

test('the demo with the screenshots script gives the desktop tool\'s pictures', async () => {
  const page = await newPage(browser);
  const run = await scriptedRun(page, base, 'screenshots.txt');
  assert.equal(run.status, 0, run.log.slice(-2000));
  assert.deepEqual(page.refused, [], 'nothing the page does is refused by its own security policy');
  assert.equal(await page.title(), 'Quillwort#4', 'the reader\'s caption is the page\'s title');
  assert.ok(await page.locator('#again').isVisible(), 'after the closing cover the page offers to read again');
  assertSameShots(run.shots, desktopRun('screenshots.txt'), ['cover', 'article', 'transition', 'picture', 'search', 'closing']);
  await page.context().close();
});

test('a session of links, every transition, a picture, a search and an export matches the desktop', async () => {
  const page = await newPage(browser, { acceptDownloads: true });
  const downloads = [];
  page.on('download', (d) => downloads.push(d));
  const run = await scriptedRun(page, base, 'session.txt');
  assert.equal(run.status, 0, run.log.slice(-2000));
  const desktop = desktopRun('session.txt');
  assertSameShots(run.shots, desktop, ['index', 'page_dissolve', 'followed', 'page_crossfade', 'page_slide',
    'page_turn', 'page_cut', 'picture', 'search', 'closing']);
  assert.equal(downloads.length, 1, 'W offers the exported text as a download');
  const exported = fs.readFileSync(await downloads[0].path());
  assert.deepEqual(exported, fs.readFileSync(path.join(desktop, 'fil_0.txt')));
  await page.context().close();
});

test('a tune is heard once a key starts the sound, and key 4 silences it', async () => {
  const page = await newPage(browser);
  await page.goto(base);
  await page.waitForFunction(() => window.quillwort.log.length > 0, null, { timeout: 60000 });
  await page.waitForTimeout(500);
  await press(page, 'Enter');  // the setup form's OK, and the gesture that lets sound start
  await page.waitForFunction(() => window.quillwort.audioLevel() > 0, null, { timeout: 20000, polling: 100 });
  await page.waitForTimeout(8000);  // past the opening cover
  assert.ok(await page.evaluate(() => window.quillwort.audioLevel()) > 0, 'the tune still plays');
  await press(page, '4');
  await page.waitForFunction(() => window.quillwort.audioLevel() === 0, null, { timeout: 5000, polling: 100 });
  await page.context().close();
});

test('a link followed before a reload is shown in its visited colour after it', async () => {
  const page = await newPage(browser);
  assert.equal((await scriptedRun(page, base, 'follow.txt')).status, 0);
  const run = await scriptedRun(page, base, 'links.txt');
  assert.equal(run.status, 0);
  const visited = desktopRun('follow.txt', 'links.txt');
  assertSameShots(run.shots, visited, ['links']);
  const fresh = desktopRun('links.txt');
  const changed = differences(path.join(visited, 'links.web.png'), path.join(fresh, 'links.png'));
  assert.ok(!changed.onlyClock, 'the visited link looks different from a fresh run\'s');
  await page.context().close();
});

test('a plain-text document opens in a tab of its own, a page that could run script is only downloaded', async () => {
  const page = await newPage(browser, { acceptDownloads: true });
  const tabs = [];
  const downloads = [];
  page.context().on('page', (tab) => tabs.push(tab));
  page.on('download', (d) => downloads.push(d));
  assert.equal((await scriptedRun(page, base, 'document.txt', 'text-document.rs')).status, 0);
  assert.equal(tabs.length, 1, 'the text opened in a new tab');
  await tabs[0].waitForLoadState();
  assert.match(tabs[0].url(), /^blob:/);
  assert.equal(await tabs[0].evaluate(() => document.contentType), 'text/plain');
  assert.equal(await tabs[0].evaluate(() => document.body.innerText), NOTES);
  assert.equal(downloads.length, 0);

  assert.equal((await scriptedRun(page, base, 'document.txt', 'page-document.rs')).status, 0);
  assert.equal(tabs.length, 1, 'no tab for the page');
  assert.equal(downloads.length, 1, 'the page is offered as a download');
  assert.equal(downloads[0].suggestedFilename(), 'quillwort-notes.html');
  assert.equal(fs.readFileSync(await downloads[0].path(), 'utf8'), PAGE_WITH_SCRIPT);
  await page.context().close();
});

test('a magazine the reader stops on shows its fatal message and the log\'s last lines', async () => {
  const page = await newPage(browser);
  const run = await scriptedRun(page, base, 'short.txt', 'broken.rs');
  assert.equal(run.status, 1);
  await page.locator('#notice').waitFor({ state: 'visible' });
  assert.match(await page.locator('#notice-text').textContent(), /Cannot load \[DATA\/panels\/begcover\.png\] !/);
  assert.match(await page.locator('#notice-log').textContent(), /begcover/);
  await page.context().close();
});

test('magazines and scripts that do not load give a clear message on the page', async () => {
  const cases = [
    { what: 'a magazine that is not there', query: '?magazine=missing.rs', message: /could not be loaded[\s\S]*404/ },
    { what: 'a file that is no archive', query: '?magazine=junk.rs', message: /not a magazine archive/ },
    { what: 'an archive cut short', query: '?magazine=cut.rs', message: /cut short/ },
    { what: 'an input script that is not there', query: '?script=missing.txt', message: /input script could not be loaded[\s\S]*404/ },
  ];
  const page = await newPage(browser);
  const answer = await page.goto(`${base}?magazine=missing.rs`);
  const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
  assert.equal(answer.headers()['content-security-policy'], policy, 'the server sends the page\'s own policy');
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
  for (const c of cases) {
    await page.goto(`${base}${c.query}`);
    await page.locator('#notice').waitFor({ state: 'visible', timeout: 20000 });
    const text = await page.locator('#notice').textContent();
    assert.match(text, c.message, c.what);
    assert.equal(await page.evaluate(() => window.quillwort.status), null, `${c.what}: no reader was started`);
  }
  await page.goto(`${base}?script=bad.txt`);
  const run = await waitForEnd(page);
  assert.notEqual(run.status, 0);
  assert.match(await page.locator('#notice-text').textContent(), /Bad input script line \[jump 3\]/);
  await page.context().close();
});

test('a local file opened or dropped on the page is checked and read like a fetched one', async () => {
  const page = await newPage(browser);
  await page.goto(`${base}?magazine=missing.rs`);
  await page.locator('#notice').waitFor({ state: 'visible' });
  const dropped = await page.evaluateHandle(() => {
    const data = new DataTransfer();
    data.items.add(new File(['not an archive at all'], 'data.rs'));
    return data;
  });
  await page.dispatchEvent('#stage', 'drop', { dataTransfer: dropped });
  await page.waitForFunction(() => /not a magazine archive/.test(document.getElementById('notice').textContent));
  await page.setInputFiles('#file', DEMO_ARCHIVE);
  await page.waitForFunction(() => /Finished!/.test(window.quillwort.log), null, { timeout: 20000 });
  assert.ok(await page.locator('#notice').isHidden(), 'the message went when the reader started');
  await page.context().close();
});


test('the picture takes the largest whole factor the window allows, again after each resize', async () => {
  const page = await newPage(browser);
  await page.goto(`${base}?magazine=missing.rs`);
  const size = () => page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return [box.width, box.height];
  });
  assert.deepEqual(await size(), [640, 480]);
  for (const [viewport, expected] of [[{ width: 1400, height: 1100 }, [1280, 960]], [{ width: 2000, height: 1000 }, [1280, 960]],
    [{ width: 2000, height: 1600 }, [1920, 1440]], [{ width: 700, height: 500 }, [640, 480]]]) {
    await page.setViewportSize(viewport);
    await page.waitForFunction(([w]) => document.getElementById('screen').getBoundingClientRect().width === w, expected);
    assert.deepEqual(await size(), expected, JSON.stringify(viewport));
  }
  await page.context().close();
});
