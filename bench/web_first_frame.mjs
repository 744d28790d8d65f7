// Loads the browser page RUNS times (a fresh profile each, so nothing is cached) in headless
// Chromium from a local server and prints the time from navigation to the game's first drawn
// frame, and the bytes the page loaded (as sent, and as gzip would send them).
//
//   NODE_PATH=build/web-test/node_modules node bench/web_first_frame.mjs build/web [RUNS]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(path.resolve(process.env.NODE_PATH || '.', 'noop.js'));
const puppeteer = require('puppeteer-core');
const folder = process.argv[2];
const runs = Number(process.argv[3] || 5);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
let sent = 0, gzipped = 0;
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname;
  const file = path.join(folder, name === '/' ? 'index.html' : path.basename(name));
  fs.readFile(file, (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    sent += body.length;
    gzipped += zlib.gzipSync(body, { level: 9 }).length;
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(body);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const args = ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const times = [];
let bytes = 0, bytesGz = 0;
for (let i = 0; i < runs; ++i) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numerate-bench-'));
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile });
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  sent = gzipped = 0;
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction('window.Module && Module.numerateFirstFrame > 0', { timeout: 30000 });
  times.push(await page.evaluate('Module.numerateFirstFrame'));
  bytes = sent;
  bytesGz = gzipped;
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
server.close();
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first frame after navigation: median ${median.toFixed(0)} ms, best ${times[0].toFixed(0)} ms, ` +
  `worst ${times[times.length - 1].toFixed(0)} ms over ${runs} loads`);
console.log(`bytes loaded: ${bytes} (${(bytes / 1048576).toFixed(2)} MiB), gzip -9: ${bytesGz} (${(bytesGz / 1048576).toFixed(2)} MiB)`);
