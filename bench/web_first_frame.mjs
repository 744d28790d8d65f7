// Loads the browser page RUNS times (a fresh profile each, so nothing is cached) in headless
// Chromium from a local server and prints the time from navigation to the game's first frame
// on screen (the animation frame after the one that drew it), and the bytes sent over the
// network. The server sends the precompressed copies of build/web/ (brotli) as a static host
// would; --raw sends the files as they are, --network 4g or 3g emulates a phone's network.
//
//   NODE_PATH=build/web-test/node_modules node bench/web_first_frame.mjs build/web [RUNS] [--raw] [--network 4g|3g]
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
const network = option('--network');
const folder = argv[0];
const runs = Number(argv[1] || 9);
// Download and upload in bytes a second, latency in ms.
const networks = { '4g': { latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 },
  '3g': { latency: 300, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 } };
if (network && !networks[network]) throw new Error(`no network named ${network}`);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon' };
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname;
  const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
  const br = !raw && /\bbr\b/.test(String(req.headers['accept-encoding'])) && fs.existsSync(file + '.br');
  fs.readFile(br ? file + '.br' : file, (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (br) headers['Content-Encoding'] = 'br';
    res.writeHead(200, headers);
    res.end(body);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const args = ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const times = [];
let bytes = 0;
for (let i = 0; i < runs; ++i) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numerate-bench-'));
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile });
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  if (network) {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...networks[network] });
  }
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction('window.Module && Module.numerateFirstFramePresented > 0', { timeout: 120000 });
  times.push(await page.evaluate('Module.numerateFirstFramePresented'));
  // The page's own requests (the offline worker fetches its copy after the first frame).
  bytes = await page.evaluate(() => performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
    .filter((e) => e.responseEnd <= Module.numerateFirstFramePresented).reduce((sum, e) => sum + (e.transferSize || 0), 0));
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
server.close();
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first frame on screen after navigation${network ? ' (' + network + ')' : ''}${raw ? ', files as they are' : ', brotli'}: ` +
  `median ${median.toFixed(0)} ms, best ${times[0].toFixed(0)} ms, worst ${times[times.length - 1].toFixed(0)} ms over ${runs} loads`);
console.log(`bytes over the network to the first frame: ${bytes} (${(bytes / 1048576).toFixed(2)} MiB)`);
