// The browser version in headless Chromium, played as a player would: the page is served
// from 127.0.0.1, its first frame shows the main menu, and the settled menu agrees with the
// headless draw list of the same scene; a timed game is played by clicks and keys to its
// statistics; after a reload the game count is still there (IndexedDB); a language chosen
// in the languages view changes the labels, and a browser in another language starts the
// game in it; the page works in landscape, phone and tall windows by mouse and touch. It
// also records the time to the first frame and the bytes the page loaded.
//
//   node browser_test.mjs --page DIR --checker PATH [--figures FILE] [--shots DIR]
//
// The DevTools client comes from $NODE_PATH (scripts/web-test.sh installs it).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const require = createRequire(path.resolve(process.env.NODE_PATH || '.', 'noop.js'));
const puppeteer = require('puppeteer-core');

const WIDTH = 540, HEIGHT = 960;  // CSS pixels: the whole window is the 9:16 canvas, no bars
let viewport = { width: WIDTH, height: HEIGHT };
const CANVAS_W = 1080, CANVAS_H = 1920;  // the game's reference canvas, y up
const failures = [];
const figures = {};
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'numerate-web-'));
const shots = args.shots || null;
if (shots) fs.mkdirSync(shots, { recursive: true });

const testStart = Date.now();
function check(ok, message) {
  const at = `[${((Date.now() - testStart) / 1000).toFixed(1)} s] `;
  if (!ok) {
    failures.push(message);
    console.log('FAIL ' + at + message);
  } else {
    console.log('ok   ' + at + message);
  }
}

// --- the server: the page folder on an ephemeral port of 127.0.0.1, counting the bytes sent.
// It sends a file's precompressed copy when the browser takes its encoding, answers a
// revalidation of an unchanged file with 304, and can be told to fail: `serving.down` drops
// every connection (no network), `serving.missing` answers 404 for the names in it, and
// `serving.swExtra` changes the offline worker's bytes (a new build).
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon' };
let bytesSent = 0;
const serving = { down: false, missing: new Set(), swExtra: '' };
const server = http.createServer((req, res) => {
  if (serving.down) { req.socket.destroy(); return; }
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(path.resolve(args.page), name === '/' ? 'index.html' : path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
  if (!file.startsWith(path.resolve(args.page))) { res.writeHead(403); res.end(); return; }
  if (serving.missing.has(path.basename(file))) { res.writeHead(404); res.end(); return; }
  fs.stat(file, (statErr, st) => {
    if (statErr || !st.isFile()) { res.writeHead(404); res.end(); return; }
    const changedWorker = serving.swExtra && path.basename(file) === 'sw.js';
    const stamp = new Date(Math.floor(st.mtimeMs / 1000) * 1000).toUTCString();
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding' };
    if (!changedWorker) headers['Last-Modified'] = stamp;
    if (!changedWorker && req.headers['if-modified-since'] === stamp) { res.writeHead(304, headers); res.end(); return; }
    const accepts = String(req.headers['accept-encoding'] || '');
    const encoding = changedWorker ? '' : /\bbr\b/.test(accepts) && fs.existsSync(file + '.br') ? 'br'
      : /\bgzip\b/.test(accepts) && fs.existsSync(file + '.gz') ? 'gzip' : '';
    fs.readFile(encoding ? file + (encoding === 'br' ? '.br' : '.gz') : file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      if (changedWorker) body = Buffer.concat([body, Buffer.from('\n// ' + serving.swExtra + '\n')]);
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      bytesSent += body.length;
      res.end(body);
    });
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

// --- the browser: Debian's chromium, a fresh profile; the sandbox is off only for root ---
const chromiumArgs = ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--lang=en-US',
  '--autoplay-policy=user-gesture-required', '--no-first-run', '--no-default-browser-check'];
if (process.getuid && process.getuid() === 0) chromiumArgs.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.NUMERATE_CHROMIUM || '/usr/bin/chromium',
  headless: true, args: chromiumArgs, userDataDir: path.join(scratch, 'profile'),
});
const page = await browser.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(String(e.message || e)));
page.on('console', (m) => {
  if (m.type() === 'error') errors.push(m.text());
  if (process.env.NUMERATE_WEB_LOG) console.log('page: ' + m.text());
});
await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });

const probeOn = async (pg, objectPath = '') =>
  JSON.parse(await pg.evaluate((p) => UTF8ToString(Module.ccall('numerate_probe', 'number', ['string'], [p])), objectPath));
const probe = (objectPath = '') => probeOn(page, objectPath);

async function until(what, predicate, timeoutMs = 20000, pg = page) {
  const start = Date.now();
  for (;;) {
    const state = await probeOn(pg);
    if (predicate(state)) return state;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(state)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
const settled = (view) => (s) => s.started && s.view === view && !s.transit;

// A click on an object of another page, whose window is its own viewport at scale 1.
async function clickOn(pg, objectPath) {
  const vp = pg.viewport();
  const k = Math.min(vp.width / CANVAS_W, vp.height / CANVAS_H);
  const o = (await probeOn(pg, objectPath)).object;
  assert.ok(o, `no object at ${objectPath}`);
  await pg.mouse.click((vp.width - CANVAS_W * k) / 2 + (o.x + o.w / 2) * k, (vp.height - CANVAS_H * k) / 2 + (CANVAS_H - o.y - o.h / 2) * k);
}
// A timed game of wrong answers on a page at its main menu, to its statistics.
async function playTimedGame(pg, afterFirstAnswer = async () => {}) {
  await clickOn(pg, 'Canvas/Views/MenuMain/TimedGame');
  await until('the timed game menu', settled('MenuGame'), 20000, pg);
  await pg.keyboard.press('Enter');
  await until('the game', (x) => settled('Game')(x) && x.playing, 20000, pg);
  for (let i = 0; i < 100; ++i) {
    const st = await probeOn(pg);
    if (!st.playing) break;
    if (st.typed) for (const ch of String(st.answer + 1)) await pg.keyboard.press(ch === '-' ? 'Minus' : ch);
    else await pg.keyboard.press(String(1 + Math.max(0, st.answers.findIndex((a) => a !== st.answer))));
    await new Promise((r) => setTimeout(r, 150));
    if (i === 0) await afterFirstAnswer();
  }
  return until('the statistics', settled('Statisctics'), 30000, pg);
}
// Back, view by view, to the main menu.
async function toMainMenu(pg) {
  for (let i = 0; i < 5; ++i) {
    const st = await until('a settled view', (x) => x.started && !x.transit, 10000, pg);
    if (st.view === 'MenuMain') return;
    await pg.keyboard.press('Escape');
    await new Promise((r) => setTimeout(r, 200));
  }
  await until('the main menu', settled('MenuMain'), 10000, pg);
}
const firstFrame = (pg) => pg.waitForFunction('window.Module && Module.numerateFirstFrame > 0', { timeout: 30000 }).then(() => true, () => false);
// The save notice at the foot of the view: its text while it is shown, else null.
async function noticeOn(pg) {
  const o = (await probeOn(pg, 'Canvas/Overlays/SaveNotice/Strip')).object;
  return o && o.shown ? o.text : null;
}
async function waitFor(what, fn, timeoutMs = 15000) {
  const start = Date.now();
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() - start > timeoutMs) return v;
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The game's canvas inside the window: 9:16, as large as fits, centred.
function canvasBox() {
  const k = Math.min(viewport.width / CANVAS_W, viewport.height / CANVAS_H);
  return { k, left: (viewport.width - CANVAS_W * k) / 2, top: (viewport.height - CANVAS_H * k) / 2 };
}
// The object's centre on the page.
async function centreOf(objectPath) {
  const s = await probe(objectPath);
  assert.ok(s.object, `no object at ${objectPath}`);
  const o = s.object;
  const b = canvasBox();
  return { x: b.left + (o.x + o.w / 2) * b.k, y: b.top + (CANVAS_H - o.y - o.h / 2) * b.k, object: o };
}
async function click(objectPath) {
  const c = await centreOf(objectPath);
  await page.mouse.click(c.x, c.y);
}

// The page as RGBA, top row first, decoded by the page itself from a screenshot.
async function frameRgba(name) {
  const png = await page.screenshot({ encoding: 'base64' });
  if (shots) fs.writeFileSync(path.join(shots, name + '.png'), Buffer.from(png, 'base64'));
  const b64 = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < px.length; i += 0x8000) s += String.fromCharCode.apply(null, px.subarray(i, i + 0x8000));
    return btoa(s);
  }, png);
  return Buffer.from(b64, 'base64');
}
function colourAt(rgba, width, x, y) {
  const i = (Math.round(y) * width + Math.round(x)) * 4;
  return [rgba[i], rgba[i + 1], rgba[i + 2]];
}
const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 3);
const LETTERBOX = [0x0e, 0x12, 0x20];
function distinctColours(rgba) {
  const seen = new Set();
  for (let i = 0; i < rgba.length; i += 4 * 7) seen.add(rgba.readUInt32LE(i));
  return seen.size;
}

try {
  // --- first frame: the main menu ---
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction('window.Module && Module.numerateFirstFrame > 0', { timeout: 30000 });
  figures.firstFrameMs = Math.round(await page.evaluate('Module.numerateFirstFrame'));
  const first = await frameRgba('01_first_frame');
  const state0 = await probe();
  check(state0.view === 'MenuMain', `the first frame is of the main menu (view ${state0.view})`);
  check(distinctColours(first) > 8, `the first frame is more than the background (${distinctColours(first)} colours)`);
  await until('the main menu', settled('MenuMain'));
  await new Promise((r) => setTimeout(r, 700));
  figures.bytesLoaded = bytesSent;
  // The page runs on the wall clock: on a loaded machine a screenshot can land before the
  // settled menu has been presented. Three tries, 700 ms apart, before the check fails.
  const rgbaFile = path.join(scratch, 'menu.rgba');
  let compare;
  for (let attempt = 1; attempt <= 3; ++attempt) {
    fs.writeFileSync(rgbaFile, await frameRgba('02_main_menu'));
    compare = spawnSync(args.checker, [rgbaFile, String(WIDTH), String(HEIGHT), 'en_US.UTF-8'], { encoding: 'utf8' });
    if (compare.status === 0) break;
    if (attempt < 3) {
      console.log(`     the menu's frame did not agree yet (try ${attempt}); again in 700 ms`);
      await new Promise((r) => setTimeout(r, 700));
    }
  }
  process.stdout.write(compare.stdout.replace(/^/gm, '     '));
  check(compare.status === 0, `the settled main menu agrees with the headless draw list${compare.stderr ? ': ' + compare.stderr : ''}`);
  check(state0.games === 0, 'a fresh browser has played no game');
  // A page is closed by its tab: no exit button, and Escape on the main menu asks nothing.
  check((await probe('Canvas/Views/MenuMain/Exit')).object?.shown === false, 'the main menu has no exit button');
  await page.keyboard.press('Escape');
  await new Promise((r) => setTimeout(r, 300));
  check((await probe('Canvas/Overlays/ExitDialog')).object?.shown === false, 'Escape on the main menu opens no exit question');

  // --- sound: a browser holds a page's audio until the first input; that input resumes it ---
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  check((await audioState()) !== 'none', 'the game opened its sound output');
  await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.suspend());
  const audioBefore = await audioState();

  // --- a timed game by clicks and keys, to its statistics ---
  await click('Canvas/Views/MenuMain/TimedGame');
  await new Promise((r) => setTimeout(r, 200));
  const audioAfter = await audioState();
  check(audioAfter === 'running', `the first click starts the sound (${audioBefore} before, ${audioAfter} after)`);
  await until('the timed game menu', settled('MenuGame'));
  await page.keyboard.press('Enter');
  let s = await until('the game', (x) => settled('Game')(x) && x.playing);
  // What each answer writes to the browser's storage: the blocks of the folder that changed.
  await page.waitForFunction('!Module.numerateSyncing', { timeout: 10000 });
  const storedBefore = await page.evaluate(() => { Module.numerateLargestWrite = 0; return Module.numerateStoredBytes; });
  let answersGiven = 0;
  const answer = async (right) => {
    s = await probe();
    if (s.typed) {
      const text = String(right ? s.answer : s.answer + 1);
      for (const ch of text) await page.keyboard.press(ch === '-' ? 'Minus' : ch);
    } else {
      let i = s.answers.findIndex((a) => (a === s.answer) === right);
      if (i < 0) i = 0;
      await page.keyboard.press(String(1 + i));
    }
  };
  const question = async () => (await probe('Canvas/Views/Game/Question')).object?.text;
  const q1 = await question();
  await answer(true);
  ++answersGiven;
  await new Promise((r) => setTimeout(r, 400));
  const q2 = await question();
  check(q1 && q2 && q1 !== q2, `a right answer brings the next problem ("${q1}" then "${q2}")`);
  await frameRgba('03_game');
  for (let i = 0; i < 100 && (await probe()).playing; ++i) {
    await answer(false);
    ++answersGiven;
    await new Promise((r) => setTimeout(r, 150));
  }
  s = await until('the statistics', settled('Statisctics'), 30000);
  await page.waitForFunction('!Module.numerateSyncing', { timeout: 10000 });
  const stored = await page.evaluate(() => [Module.numerateStoredBytes, Module.numerateLargestWrite]);
  figures.longestWriteBackMs = await page.evaluate(() => Math.round(Module.numerateLongestWriteMs * 10) / 10);
  figures.storedBytesPerAnswer = Math.round((stored[0] - storedBefore) / answersGiven);
  figures.largestWriteBack = stored[1];
  check(figures.storedBytesPerAnswer <= 65536 && stored[1] <= 65536,
    `each answer writes at most 64 KB to the browser's storage (${figures.storedBytesPerAnswer} bytes an answer over ${answersGiven}, at most ${stored[1]} at once)`);
  await new Promise((r) => setTimeout(r, 600));
  await frameRgba('04_statistics');
  check(s.games === 1, `the statistics count one game (${s.games})`);
  const askedToKeep = await page.waitForFunction('Module.numerateAskedToKeep === true', { timeout: 5000 }).then(() => true, () => false);
  check(askedToKeep, 'the first finished game asks the browser to keep the storage');
  // Numbers are formatted by the game's own rules (a point, two decimals for an average time).
  const averageTime = (await probe('Canvas/Views/Statisctics/LastGame/lg_a_time')).object?.text;
  check(/^\d+\.\d\ds$/.test(averageTime || ''), `the average answer time reads as on the desktop ("${averageTime}")`);
  await page.waitForFunction('Module.numerateSaves > 0 && !Module.numerateSyncing', { timeout: 10000 });

  // --- a second tab on the same storage waits while this one runs ---
  const second = await browser.newPage();
  await second.setViewport({ width: WIDTH, height: HEIGHT });
  await second.goto(url, { waitUntil: 'domcontentloaded' });
  const waits = await second.waitForFunction('window.Module && Module.numerateWaiting === true', { timeout: 10000 })
    .then(() => true, () => false);
  await new Promise((r) => setTimeout(r, 500));
  const secondStarted = await second.evaluate(() => !!(window.Module && Module.numerateFirstFrame));
  const secondNote = await second.evaluate(() => document.getElementById('note')?.textContent);
  check(waits && !secondStarted, `a second tab does not start the game while the first runs ("${secondNote}")`);
  await second.close();

  // --- a reload keeps the count (the browser's storage) ---
  await page.reload({ waitUntil: 'domcontentloaded' });
  await page.waitForFunction('window.Module && Module.numerateFirstFrame > 0', { timeout: 30000 });
  s = await until('the main menu after the reload', settled('MenuMain'));
  check(s.games === 1, `after a reload the game count is kept (${s.games})`);
  // The practice history (SQLite in the same folder) came back too: the progress view opens on it.
  await click('Canvas/Views/MenuMain/Progress');
  const progress = await until('the progress view', settled('Progress'), 10000).catch(() => probe());
  check(progress.view === 'Progress', `the progress view opens after the reload (${progress.view})`);
  await frameRgba('04b_progress');
  // Report: the pages come as one PNG among the browser's downloads.
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const downloadSession = await browser.target().createCDPSession();
  await downloadSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await click('Canvas/Views/Progress/Report');
  const reportFile = await waitFor('the report among the downloads', () => {
    const done = fs.readdirSync(downloads).filter((f) => /^numerate-report-\d{4}-\d{2}-\d{2}\.png$/.test(f));
    return done.length ? path.join(downloads, done[0]) : null;
  }).catch(() => null);
  if (reportFile) {
    const png = fs.readFileSync(reportFile);
    const pngWidth = png.length > 24 ? png.readUInt32BE(16) : 0, pngHeight = png.length > 24 ? png.readUInt32BE(20) : 0;
    check(png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) && pngWidth === 744 &&
          pngHeight > 1000 && png.length < 1500000,
          `the report is a PNG of its pages in the downloads (${pngWidth} x ${pngHeight}, ${png.length} bytes)`);
  } else {
    check(false, 'the report is a PNG of its pages in the downloads (none came)');
  }
  await page.keyboard.press('Escape');  // its dialog
  await page.keyboard.press('Escape');
  await until('the main menu again', settled('MenuMain'), 10000);

  // --- a damaged save in the browser's storage: the game starts on defaults and keeps the
  // damaged file aside, as on the desktop ---
  // The folder is kept block by block: the save file becomes one block of 8 bytes.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('numerate');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['files', 'blocks'], 'readwrite');
      const name = 'players/1/gameData.dat';  // the first player's save
      const files = tx.objectStore('files');
      const get = files.get(name);
      get.onsuccess = () => {
        const entry = get.result;
        entry.size = 8;
        entry.mtime = Date.now();
        files.put(entry, name);
        const blocks = tx.objectStore('blocks');
        blocks.delete(IDBKeyRange.bound([name, 0], [name, Infinity]));
        blocks.put(new Uint8Array([0, 1, 2, 3, 0xde, 0xad, 0xbe, 0xef]).buffer, [name, 0]);
      };
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }));
  const damagedLog = [];
  const listen = (m) => damagedLog.push(m.type() + ' ' + m.text());
  page.on('console', listen);
  await page.reload({ waitUntil: 'domcontentloaded' });
  const restarted = await page.waitForFunction('window.Module && Module.numerateFirstFrame > 0', { timeout: 30000 })
    .then(() => true, () => false);
  page.off('console', listen);
  s = restarted ? await until('the main menu on a damaged save', settled('MenuMain')) : {};
  check(restarted && s.games === 0, `a damaged save in the browser's storage starts the game on defaults (games ${s.games})`);
  check(damagedLog.some((t) => t.includes('The save file could not be read')), 'and the log says the save could not be read');
  // The game's log keeps its levels: a warning as a warning, the rest as information.
  check(damagedLog.some((t) => /^warn(ing)? warning: The save file could not be read/.test(t)) &&
    damagedLog.some((t) => /^info Load!/.test(t)), `the page's console keeps the log's levels (${damagedLog.slice(0, 3).join(' | ')})`);

  // --- another language changes the labels ---
  const before = (await probe('Canvas/Views/MenuMain/TimedGame')).object.text;
  await click('Canvas/Chrome/Footer/Languages');
  await until('the languages view', settled('Languages'));
  await click('Canvas/Views/Languages/List/Language_ru');
  await new Promise((r) => setTimeout(r, 300));
  await frameRgba('05_languages_ru');
  await page.keyboard.press('Escape');
  await until('the main menu in Russian', settled('MenuMain'));
  await new Promise((r) => setTimeout(r, 300));
  await frameRgba('06_main_menu_ru');
  const after = (await probe('Canvas/Views/MenuMain/TimedGame')).object.text;
  check(before === 'Timed game' && after && after !== before && /[\u0400-\u04FF]/.test(after),
    `the main menu's label changes with the language ("${before}" to "${after}")`);
  const lang = await page.evaluate(() => document.documentElement.lang);
  check(lang === 'ru', `the page's language follows the game's (<html lang="${lang}">)`);
  // --- a second player named on the keyboard, kept over a reload, then removed ---
  await click('Canvas/Views/MenuMain/Player');
  await until('who plays', settled('Players'));
  await click('Canvas/Views/Players/Add');
  await until('a new player', settled('PlayerEdit'));
  await page.keyboard.type('Zo');
  // A letter outside ASCII, as a keyboard layout that has it sends it: its key press carries
  // the character.
  await page.evaluate(() => {
    const target = document.activeElement || document.body;
    for (const type of ['keydown', 'keypress', 'keyup'])
      target.dispatchEvent(new KeyboardEvent(type, { key: 'ë', charCode: type === 'keypress' ? 0xEB : 0, keyCode: type === 'keypress' ? 0xEB : 0, bubbles: true, cancelable: true }));
  });
  await new Promise((r) => setTimeout(r, 200));
  await page.keyboard.press('Enter');
  await until('who plays, with the new player', settled('Players'));
  const zoe = (await probe('Canvas/Views/Players/Player_2/Choose')).object;
  check(!!zoe && zoe.shown && /Zoë/.test(zoe.text || ''), `a name typed on the keyboard names a new player ("${zoe && zoe.text}")`);
  await new Promise((r) => setTimeout(r, 300));
  await page.waitForFunction('!Module.numerateSyncing', { timeout: 10000 });
  await page.reload({ waitUntil: 'domcontentloaded' });
  await firstFrame(page);
  s = await until('a settled view after the reload', (x) => x.started && !x.transit, 20000);
  check(s.view === 'Players', `with two players the reloaded page asks who plays (${s.view})`);
  await click('Canvas/Views/Players/Player_2/Edit');
  await until('the player edit', settled('PlayerEdit'));
  await click('Canvas/Views/PlayerEdit/Remove');
  await new Promise((r) => setTimeout(r, 300));
  await click('Canvas/Overlays/RemovePlayerDialog/Card/Confirm');
  await until('who plays, one player again', settled('Players'));
  const gone = (await probe('Canvas/Views/Players/Player_2/Choose')).object;
  check(!!gone && !gone.shown, 'a player removed is gone from the list');
  await page.keyboard.press('Escape');
  await until('the main menu with one player', settled('MenuMain'));
  await new Promise((r) => setTimeout(r, 300));
  await page.waitForFunction('!Module.numerateSyncing', { timeout: 10000 });

  // --- a name typed on a phone's on-screen keyboard: a tap on the name field focuses the page's
  // hidden text box (which is what opens that keyboard); what the keyboard sends into it is the
  // name, and leaving the view lets the box go ---
  viewport = { width: 390, height: 844 };
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await new Promise((r) => setTimeout(r, 500));
  const tap = async (objectPath) => { const c = await centreOf(objectPath); await page.touchscreen.tap(c.x, c.y); };
  const entryFocused = () => page.evaluate(() => document.activeElement === document.getElementById('text-entry'));
  const nameShown = async () => ((await probe('Canvas/Views/PlayerEdit/Name')).object || {}).text;
  await tap('Canvas/Views/MenuMain/Player');
  await until('who plays, on the phone', settled('Players'));
  await tap('Canvas/Views/Players/Add');
  await until('a new player, on the phone', settled('PlayerEdit'));
  await tap('Canvas/Views/PlayerEdit/NameCaption');
  check(!(await entryFocused()), 'phone: a tap beside the name field opens no keyboard');
  await tap('Canvas/Views/PlayerEdit/Name');
  check(await entryFocused(), 'phone: a tap on the name field focuses the text box the on-screen keyboard types into');
  const keys = await page.createCDPSession();
  const settle = () => new Promise((r) => setTimeout(r, 200));
  // What the screen keyboard sends (text without key presses), what a physical key types while the
  // box has the focus, an input method's composition, and a screen keyboard's deletion (a
  // beforeinput without a Backspace key) besides the Backspace key.
  const typing = [
    { what: 'text the screen keyboard inserts', act: () => keys.send('Input.insertText', { text: 'Mia' }), name: 'Mia' },
    { what: 'a key typed on a keyboard, once', act: () => page.keyboard.type('x'), name: 'Miax' },
    { what: 'the Backspace key', act: () => page.keyboard.press('Backspace'), name: 'Mia' },
    { what: 'a screen keyboard\'s deletion', act: () => page.evaluate(() => document.getElementById('text-entry').dispatchEvent(
      new InputEvent('beforeinput', { inputType: 'deleteContentBackward', bubbles: true, cancelable: true }))), name: 'Mi' },
    { what: 'a composition, taken whole when it ends', act: async () => {
      await keys.send('Input.imeSetComposition', { text: 'o', selectionStart: 1, selectionEnd: 1 });
      await settle();
      await keys.send('Input.insertText', { text: 'ö' });
    }, name: 'Miö' },
  ];
  for (const step of typing) {
    await step.act();
    await settle();
    const shown = await nameShown();
    check(shown === step.name, `phone: ${step.what} makes the name "${step.name}" ("${shown}")`);
  }
  check(await entryFocused(), 'phone: the text box keeps the focus while the name is typed');
  await page.keyboard.press('Escape');
  await until('who plays, after the phone\'s edit', settled('Players'));
  check(!(await entryFocused()), 'phone: leaving the player edit lets the text box go (the keyboard closes)');
  await keys.detach();
  await page.keyboard.press('Escape');
  await until('the main menu after the phone\'s edit', settled('MenuMain'));

  // --- other window shapes: a landscape laptop window by mouse, a phone by touch ---
  const shapes = [
    { name: 'landscape', width: 1280, height: 720, scale: 1, touch: false },
    { name: 'phone', width: 390, height: 844, scale: 3, touch: true },
    { name: 'tall', width: 360, height: 1000, scale: 2, touch: true },
  ];
  for (const shape of shapes) {
    viewport = { width: shape.width, height: shape.height };
    await page.setViewport({ width: shape.width, height: shape.height, deviceScaleFactor: shape.scale, hasTouch: shape.touch, isMobile: shape.touch });
    await new Promise((r) => setTimeout(r, 500));
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === shape.width * shape.scale && size[1] === shape.height * shape.scale,
      `${shape.name}: the canvas has the window's device pixels (${size.join(' x ')})`);
    const shot = await frameRgba('07_' + shape.name);
    const w = shape.width * shape.scale, h = shape.height * shape.scale;
    const b = canvasBox();
    // Outside the 9:16 canvas only the letterbox colour; inside it, the menu.
    const outside = b.left > 2 ? [[b.left * shape.scale / 2, h / 2], [w - b.left * shape.scale / 2, h / 2]]
      : b.top > 2 ? [[w / 2, b.top * shape.scale / 2], [w / 2, h - b.top * shape.scale / 2]] : [];
    check(outside.every(([x, y]) => near(colourAt(shot, w, x, y), LETTERBOX)),
      `${shape.name}: nothing is drawn outside the canvas`);
    check(distinctColours(shot) > 8, `${shape.name}: the menu is drawn`);
    const target = await centreOf('Canvas/Views/MenuMain/Learn');
    if (shape.touch) await page.touchscreen.tap(target.x, target.y);
    else await page.mouse.click(target.x, target.y);
    const reached = await until(`${shape.name}: the learn menu`, settled('MenuLearn'), 10000).catch(() => probe());
    check(reached.view === 'MenuLearn', `${shape.name}: a ${shape.touch ? 'tap' : 'click'} on Learn opens the learn menu (${reached.view})`);
    const outsideTarget = outside[0];
    if (outsideTarget) {
      // A press on the letterbox bar presses nothing.
      const before = (await probe()).view;
      await page.mouse.click(outsideTarget[0] / shape.scale, outsideTarget[1] / shape.scale);
      await new Promise((r) => setTimeout(r, 200));
      check((await probe()).view === before, `${shape.name}: a press outside the canvas changes nothing`);
    }
    await page.keyboard.press('Escape');
    await until(`${shape.name}: back at the main menu`, settled('MenuMain'), 10000);
    // One press per tap or click: the sound switch flips once, not twice.
    const soundBefore = (await probe()).sound;
    const sound = await centreOf('Canvas/Chrome/Footer/Sound');
    if (shape.touch) await page.touchscreen.tap(sound.x, sound.y);
    else await page.mouse.click(sound.x, sound.y);
    await new Promise((r) => setTimeout(r, 300));
    const soundAfter = (await probe()).sound;
    check(soundAfter === !soundBefore, `${shape.name}: one ${shape.touch ? 'tap' : 'click'} flips the sound switch once (${soundBefore} to ${soundAfter})`);
  }

  // --- a browser set to another language starts the game in it ---
  const russian = await browser.createBrowserContext();  // a profile of its own: no save yet
  const ruPage = await russian.newPage();
  await ruPage.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'ru-RU' });
    Object.defineProperty(navigator, 'languages', { get: () => ['ru-RU', 'ru'] });
  });
  await ruPage.setViewport({ width: WIDTH, height: HEIGHT });
  await ruPage.goto(url, { waitUntil: 'domcontentloaded' });
  await ruPage.waitForFunction('window.Module && Module.numerateFirstFrame > 0', { timeout: 30000 });
  const ruLabel = JSON.parse(await ruPage.evaluate(() =>
    UTF8ToString(Module.ccall('numerate_probe', 'number', ['string'], ['Canvas/Views/MenuMain/TimedGame'])))).object.text;
  check(ruLabel === after, `a browser in Russian starts the game in Russian ("${ruLabel}")`);
  await russian.close();

  // --- a browser that refuses its storage (private windows of some browsers): the game
  // still starts, says why in its log, and plays ---
  const noStorage = await browser.createBrowserContext();
  const nsPage = await noStorage.newPage();
  const nsLog = [];
  nsPage.on('console', (m) => nsLog.push(m.text()));
  await nsPage.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { get: () => { throw new Error('storage is off'); } });
  });
  await nsPage.setViewport({ width: WIDTH, height: HEIGHT });
  await nsPage.goto(url, { waitUntil: 'domcontentloaded' });
  const started = await nsPage.waitForFunction('window.Module && Module.numerateFirstFrame > 0', { timeout: 30000 })
    .then(() => true, () => false);
  check(started, 'without the browser\'s storage the game still starts');
  check(nsLog.some((t) => t.includes("browser's storage cannot be used")), 'and its log says the storage cannot be used');
  await noStorage.close();

  // --- an installable app that starts without the network ---
  const appChecksStart = Date.now();
  viewport = { width: WIDTH, height: HEIGHT };
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
  const worker = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    return { active: !!reg.active, caches: await caches.keys() };
  });
  check(worker.active && worker.caches.some((k) => k.startsWith('numerate-')),
    `the offline worker runs and keeps the page's files (${worker.caches.join(', ')})`);
  const cdp = await page.createCDPSession();
  const manifest = await cdp.send('Page.getAppManifest');
  check(manifest.errors.length === 0 && /"standalone"/.test(manifest.data || ''),
    `the browser takes the manifest${manifest.errors.length ? ': ' + JSON.stringify(manifest.errors) : ''}`);
  const installable = await cdp.send('Page.getInstallabilityErrors');
  check(installable.installabilityErrors.length === 0,
    `the browser's installability check passes${installable.installabilityErrors.length ? ': ' + JSON.stringify(installable.installabilityErrors) : ''}`);
  await cdp.detach();
  // Which keys the game takes from the browser: recorded after every listener has seen them.
  await page.evaluateOnNewDocument(() => {
    window.numerateKeysSeen = [];
    window.addEventListener('keydown', (e) => setTimeout(() =>
      window.numerateKeysSeen.push({ code: e.code, ctrl: e.ctrlKey, prevented: e.defaultPrevented })), true);
  });
  serving.down = true;
  await page.reload({ waitUntil: 'domcontentloaded' }).catch(() => {});
  const offline = await firstFrame(page);
  check(offline && (await probe()).started, 'with the network gone a reload starts the game from the offline copy');
  serving.down = false;

  // --- the browser's own keys stay the browser's; the game's keys are the game's ---
  const keyCases = [
    { keys: ['F5'], browser: true }, { keys: ['F11'], browser: true }, { keys: ['F12'], browser: true },
    { keys: ['Control', 'KeyR'], browser: true }, { keys: ['Control', 'KeyF'], browser: true },
    { keys: ['Control', 'Equal'], browser: true }, { keys: ['Control', 'Minus'], browser: true },
    { keys: ['Control', 'KeyL'], browser: true }, { keys: ['Tab'], browser: false },
  ];
  const keysWrong = [];
  for (const c of keyCases) {
    await page.evaluate(() => { window.numerateKeysSeen.length = 0; });
    for (const k of c.keys) await page.keyboard.down(k);
    for (const k of [...c.keys].reverse()) await page.keyboard.up(k);
    await new Promise((r) => setTimeout(r, 50));
    const seen = await page.evaluate(() => window.numerateKeysSeen);
    const last = seen.find((e) => e.code === c.keys[c.keys.length - 1]);
    if (!last || last.prevented === c.browser) keysWrong.push(`${c.keys.join('+')}: ${last ? (last.prevented ? 'taken' : 'left') : 'not seen'}`);
  }
  check(keysWrong.length === 0, `the game takes Tab and leaves the browser's shortcuts (${keysWrong.join('; ') || 'all as they should be'})`);
  await until('the main menu before Back', settled('MenuMain'), 10000);

  // --- the browser's Back (a phone's back gesture) is the game's Back ---
  const startUrl = page.url();
  await click('Canvas/Views/MenuMain/Learn');
  await until('the learn menu', settled('MenuLearn'), 10000);
  await page.evaluate(() => history.back());
  const backed = await until('the main menu after Back', settled('MenuMain'), 10000).catch(() => probe());
  check(backed.view === 'MenuMain' && page.url() === startUrl, `Back on the learn menu goes back a view (${backed.view})`);
  await click('Canvas/Views/MenuMain/TimedGame');
  await until('the timed game menu', settled('MenuGame'));
  await page.keyboard.press('Enter');
  await until('the game', (x) => settled('Game')(x) && x.playing);
  await page.evaluate(() => history.back());
  const asked = await waitFor('the leave question', async () => (await probe('Canvas/Overlays/QuitDialog')).object?.shown);
  const inGame = await probe();
  check(asked && inGame.view === 'Game' && page.url() === startUrl, `Back in a game asks whether to leave it (view ${inGame.view})`);
  await frameRgba('09_back_in_game');
  await page.keyboard.press('Escape');  // stays
  const stayed = await waitFor('the question gone', async () => !(await probe('Canvas/Overlays/QuitDialog')).object?.shown);
  await page.evaluate(() => history.back());
  const askedAgain = await waitFor('the leave question again', async () => (await probe('Canvas/Overlays/QuitDialog')).object?.shown);
  check(stayed && askedAgain, 'after staying, Back asks again');

  // A new build on the server: the browser's check for it fetches its worker, which waits;
  // the running game is not touched, and the page says that the new version starts next time.
  const viewBeforeUpdate = (await until('a settled view before the update', (x) => x.started && !x.transit, 10000)).view;
  serving.swExtra = 'a new build';
  await page.evaluate(() => { navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}); });
  const updateSaid = await page.waitForFunction('Module.numerateUpdateReady === true', { timeout: 30000 }).then(() => true, () => false);
  const toast = await page.evaluate(() => { const t = document.getElementById('toast'); return t.hidden ? '' : t.textContent; });
  const waiting = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting));
  const viewAfterUpdate = (await probe()).view;
  check(updateSaid && waiting && /next time/.test(toast) && viewAfterUpdate === viewBeforeUpdate,
    `a new build waits for the next start and the page says so ("${toast}"; ${waiting ? 'waiting' : 'not waiting'}, ` +
    `view ${viewBeforeUpdate} then ${viewAfterUpdate})`);
  serving.swExtra = '';
  await frameRgba('08_update_ready');

  // --- storage the browser refuses, and saves that must not be lost ---
  // A full quota: the write-back is refused, the notice says so, and it is tried again; once
  // the quota is lifted a second game and a reload keep both games.
  {
    const ctx = await browser.createBrowserContext();
    const pg = await ctx.newPage();
    await pg.setViewport({ width: WIDTH, height: HEIGHT });
    const session = await pg.createCDPSession();
    const origin = new URL(url).origin;
    await session.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 20 * 1024 });
    await pg.goto(url, { waitUntil: 'domcontentloaded' });
    await firstFrame(pg);
    await until('the main menu with a small quota', settled('MenuMain'), 20000, pg);
    await playTimedGame(pg);
    const refused = await pg.waitForFunction('Module.numerateSaveErrors > 0', { timeout: 15000 }).then(() => true, () => false);
    const said = await waitFor('the notice', () => noticeOn(pg), 5000);
    check(refused && /could not be saved/.test(said || '') && /full/.test(said || ''),
      `a write-back over the quota is refused and the notice says so ("${said}")`);
    await session.send('Storage.overrideQuotaForOrigin', { origin });
    // The next change (the second game's first answer) is stored and the notice says so; a
    // reload at once after that game, while its write-back may still run, loses nothing.
    await toMainMenu(pg);
    const savesBefore = await pg.evaluate(() => Module.numerateSaves);
    let storedAgain = false, again = false, againText = '';
    const second = await playTimedGame(pg, async () => {
      storedAgain = await pg.waitForFunction((n) => Module.numerateSaves > n, { timeout: 10000 }, savesBefore).then(() => true, () => false);
      again = await waitFor('saved again', async () => /Saved again/.test((againText = await noticeOn(pg)) || ''), 3000);
    });
    check(storedAgain && again, `once the quota is lifted the saves reach the storage again (notice "${againText}")`);
    await pg.reload({ waitUntil: 'domcontentloaded' });
    await firstFrame(pg);
    const kept = await until('the main menu after the reload', settled('MenuMain'), 20000, pg);
    check(second.games === 2 && kept.games === 2, `a reload right after a game loses no game (${kept.games} of 2 kept)`);
    await ctx.close();
  }
  // Site data blocked in the browser's settings: no lock, no storage; the game starts and says
  // that progress is not kept.
  {
    const profile = path.join(scratch, 'blocked');
    fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
      JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
    const blocked = await puppeteer.launch({
      executablePath: process.env.NUMERATE_CHROMIUM || '/usr/bin/chromium', headless: true, args: chromiumArgs, userDataDir: profile,
    });
    try {
      const pg = await blocked.newPage();
      await pg.setViewport({ width: WIDTH, height: HEIGHT });
      await pg.goto(url, { waitUntil: 'domcontentloaded' });
      const up = await firstFrame(pg);
      const data = up ? await pg.evaluate(() => Module.numerateData) : 'none';
      const said = up ? await waitFor('the notice', () => noticeOn(pg), 5000) : null;
      check(up && data === 'failed' && /could not be saved/.test(said || ''),
        `with site data blocked the game starts and says progress is not kept (storage ${data}, "${said}")`);
      if (shots) await pg.screenshot({ path: path.join(shots, '10_site_data_blocked.png') });
      if (up) {
        await until('the main menu without storage', settled('MenuMain'), 20000, pg);
        await clickOn(pg, 'Canvas/Views/MenuMain/Learn');
        const plays = await until('the learn menu without storage', settled('MenuLearn'), 10000, pg).catch(() => ({}));
        check(plays.view === 'MenuLearn', 'and it plays');
      }
    } finally {
      await blocked.close();
    }
  }

  // --- a slow network: the loading bar shows the bytes, fills as they come, and goes at the
  // first frame; until then the page keeps its own colours (the canvas stays hidden) ---
  {
    const ctx = await browser.createBrowserContext();  // nothing cached, no offline copy
    const pg = await ctx.newPage();
    await pg.setViewport({ width: WIDTH, height: HEIGHT });
    // Every change of the page's loading note, as it happens.
    await pg.evaluateOnNewDocument(() => {
      window.loadingSeen = [];
      new MutationObserver(() => {
        const bar = document.getElementById('bar'), status = document.getElementById('status');
        const canvas = document.getElementById('canvas'), note = document.getElementById('note');
        if (!bar || !status || !canvas || !note) return;
        window.loadingSeen.push({ shown: !bar.hidden && !note.hidden, width: parseFloat(bar.firstChild.style.width) || 0,
          text: status.textContent, hidden: canvas.classList.contains('waiting'), frame: !!(window.Module && Module.numerateFirstFrame) });
      }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    });
    const session = await pg.createCDPSession();
    await session.send('Network.enable');
    // About a second for the page's 1.3 MB.
    await session.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 1.5e6, uploadThroughput: 1e6 });
    await pg.goto(url, { waitUntil: 'domcontentloaded' });
    const up = await firstFrame(pg);
    const seen = await pg.evaluate(() => window.loadingSeen);
    const after = await pg.evaluate(() => ({ note: document.getElementById('note').hidden, canvas: document.getElementById('canvas').classList.contains('waiting') }));
    await ctx.close();
    const bar = seen.filter((x) => x.shown && !x.frame);
    const widths = [...new Set(bar.map((x) => x.width))];
    const byBytes = bar.filter((x) => /^Loading… \d+\.\d of \d+\.\d MB$/.test(x.text));
    check(up && bar.length > 0 && byBytes.length === bar.length,
      `on a slow network the loading bar shows the bytes (${bar.length} states, e.g. "${(bar[Math.floor(bar.length / 2)] || {}).text}")`);
    check(widths.length >= 3 && widths.every((w, i) => i === 0 || w >= widths[i - 1]) && widths[widths.length - 1] >= 99,
      `the bar fills as the files come, never back (${widths.length} widths, ${widths.slice(0, 3).map((w) => w.toFixed(0)).join(', ')} … ${(widths[widths.length - 1] || 0).toFixed(0)} %)`);
    check(bar.every((x) => x.hidden), 'the canvas stays hidden while the bar shows');
    check(after.note && !after.canvas, `the bar goes and the game shows at the first frame (note hidden ${after.note}, canvas hidden ${after.canvas})`);
  }

  // --- pages that cannot start say why ---
  const pageSays = async (prepare, what) => {
    const ctx = await browser.createBrowserContext();
    const pg = await ctx.newPage();
    await pg.setViewport({ width: WIDTH, height: HEIGHT });
    await prepare(pg);
    await pg.goto(url, { waitUntil: 'domcontentloaded' });
    await new Promise((r) => setTimeout(r, 300));
    const text = await waitFor(what, () => pg.evaluate(() => {
      const t = document.body.innerText.trim();
      return /Loading/.test(t) && !/could not|cannot|needs/.test(t) ? '' : t;
    }), 15000);
    const reload = await pg.evaluate(() => !!document.querySelector('#note button'));
    if (shots) await pg.screenshot({ path: path.join(shots, `11_${what.replace(/\W+/g, '_')}.png`) });
    await ctx.close();
    return { text: String(text || ''), reload };
  };
  const noScript = await pageSays((pg) => pg.setJavaScriptEnabled(false), 'without JavaScript');
  check(/needs JavaScript/.test(noScript.text), `without JavaScript the page says it needs it ("${noScript.text}")`);
  serving.missing.add('numerate.wasm');
  const noWasm = await pageSays(async () => {}, 'a missing file');
  serving.missing.clear();
  check(/could not start/.test(noWasm.text) && noWasm.reload, `a file that does not download is named as such, with a reload ("${noWasm.text}")`);
  const noGl = await pageSays((pg) => pg.evaluateOnNewDocument(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return /webgl/.test(kind) ? null : real.call(this, kind, ...rest); };
  }), 'without WebGL');
  check(/cannot run Numerate/.test(noGl.text), `without WebGL the page says the game cannot run ("${noGl.text}")`);
  figures.appChecksMs = Date.now() - appChecksStart;  // what the checks from the offline worker on take

  check(errors.length === 0, `the page reported no errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
} catch (e) {
  failures.push(String(e.stack || e));
  console.log('FAIL ' + (e.stack || e));
  if (errors.length) console.log('     the page reported: ' + errors.join(' | '));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}

console.log(`first frame ${figures.firstFrameMs} ms after navigation; ${figures.bytesLoaded} bytes loaded`);
if (args.figures) fs.writeFileSync(args.figures, JSON.stringify(figures, null, 2) + '\n');
process.exit(failures.length ? 1 : 0);
