// Loads the browser page RUNS times (a fresh profile each, so nothing is cached) in headless
// Chromium from a local server and prints the time from navigation to the game's first frame
// on screen (the animation frame after the one that drew it), the bytes sent over the
// network, and where the time went: the page's marks (performance.mark "numerate:...") and
// the downloads, as medians. The server sends the precompressed copies (brotli) as a static
// host would; --raw sends the files as they are, --network 4g or 3g emulates a phone's
// network. --second-visit measures a reload after one visit (the offline worker installed,
// the compiled program in the browser's cache) instead of a first visit.
//
// With several folders (two builds, before and after a change) their loads alternate, the
// order turned each round, so a change in the machine's load falls on all of them alike; the
// load average is printed before and after.
//
//   NODE_PATH=build/web-test/node_modules node bench/web_first_frame.mjs FOLDER [FOLDER...] [RUNS]
//       [--raw] [--network 4g|3g] [--second-visit]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(path.resolve(process.env.NODE_PATH || '.', 'noop.js'));
const puppeteer = require('puppeteer-core');
const argv = process.argv.slice(2);
const option = (name) => { const i = argv.indexOf(name); return i >= 0 ? argv.splice(i, 2)[1] : undefined; };
const flag = (name) => { const i = argv.indexOf(name); if (i >= 0) argv.splice(i, 1); return i >= 0; };
const raw = flag('--raw');
const secondVisit = flag('--second-visit');
const network = option('--network');
const runs = /^\d+$/.test(argv[argv.length - 1] || '') ? Number(argv.pop()) : 9;
const folders = argv;
if (!folders.length) throw new Error('usage: web_first_frame.mjs FOLDER [FOLDER...] [RUNS] [--raw] [--network 4g|3g] [--second-visit]');
// Download and upload in bytes a second, latency in ms.
const networks = { '4g': { latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 },
  '3g': { latency: 300, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 } };
if (network && !networks[network]) throw new Error(`no network named ${network}`);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon' };

function serve(folder) {
  return http.createServer((req, res) => {
    const name = new URL(req.url, 'http://x').pathname;
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    const br = !raw && /\bbr\b/.test(String(req.headers['accept-encoding'])) && fs.existsSync(file + '.br');
    fs.readFile(br ? file + '.br' : file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      // A first visit is measured with nothing cached; a second one as a static host's
      // usual revalidation would have it.
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': secondVisit ? 'no-cache' : 'no-store' };
      if (br) headers['Content-Encoding'] = 'br';
      res.writeHead(200, headers);
      res.end(body);
    });
  });
}

const servers = [];
for (const folder of folders) {
  const server = serve(folder);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  servers.push(server);
}
const args = ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

// One load: the time to the presented first frame, the page's marks and downloads on the
// same clock (ms after navigation), and the bytes of the page's requests until then.
async function load(port) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numerate-bench-'));
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960 });
    if (network) {
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, ...networks[network] });
    }
    const presented = 'window.Module && Module.numerateFirstFramePresented > 0';
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(presented, { timeout: 120000 });
    if (secondVisit) {
      // The worker takes its copy after the first frame; the second visit comes once it is active.
      await page.waitForFunction('navigator.serviceWorker && navigator.serviceWorker.controller', { timeout: 60000 })
        .catch(() => page.evaluate('navigator.serviceWorker.ready'));
      await page.reload();
      await page.waitForFunction(presented, { timeout: 120000 });
    }
    return await page.evaluate(() => {
      const at = {};
      for (const m of performance.getEntriesByType('mark')) if (m.name.startsWith('numerate:')) at[m.name.slice(9)] = m.startTime;
      const entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
      for (const e of entries) {
        const name = e.entryType === 'navigation' ? 'index.html' : new URL(e.name).pathname.slice(1);
        if (/^numerate\.(js|wasm|data)$|^index\.html$/.test(name)) at[name + ' downloaded'] = e.responseEnd;
      }
      at['frame drawn'] = Module.numerateFirstFrame;
      const bytes = entries.filter((e) => e.responseEnd <= Module.numerateFirstFramePresented)
        .reduce((sum, e) => sum + (e.transferSize || 0), 0);
      return { time: Module.numerateFirstFramePresented, at, bytes };
    });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const loadAverage = () => os.loadavg().map((v) => v.toFixed(1)).join(' ');
console.log(`load average before: ${loadAverage()} (${os.cpus().length} cores)`);
const results = folders.map(() => []);
for (let i = 0; i < runs; ++i) {
  for (let k = 0; k < folders.length; ++k) {
    const f = (k + i) % folders.length;
    results[f].push(await load(servers[f].address().port));
  }
}
for (const server of servers) server.close();
console.log(`load average after: ${loadAverage()}`);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const how = `${network ? network : 'loopback'}, ${raw ? 'files as they are' : 'brotli'}${secondVisit ? ', second visit' : ', first visit'}`;
folders.forEach((folder, f) => {
  const times = results[f].map((r) => r.time).sort((a, b) => a - b);
  const bytes = median(results[f].map((r) => r.bytes));
  console.log(`\n${folder}: first frame on screen after navigation (${how}): median ${median(times).toFixed(0)} ms, ` +
    `best ${times[0].toFixed(0)} ms, worst ${times[times.length - 1].toFixed(0)} ms over ${runs} loads`);
  console.log(`  bytes over the network to the first frame: ${bytes} (${(bytes / 1048576).toFixed(2)} MiB)`);
  console.log(`  loads: ${results[f].map((r) => r.time.toFixed(0)).join(' ')}`);
  // Each step's median time after navigation, in the order they came.
  const names = new Set(results[f].flatMap((r) => Object.keys(r.at)));
  const steps = [...names].map((name) => [name, median(results[f].map((r) => r.at[name]).filter((v) => v !== undefined))])
    .sort((a, b) => a[1] - b[1]);
  for (const [name, t] of steps) console.log(`  ${t.toFixed(0).padStart(6)} ms  ${name}`);
  console.log(`  ${median(times).toFixed(0).padStart(6)} ms  frame on screen`);
});
