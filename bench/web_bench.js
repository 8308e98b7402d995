// The browser build's figures for make bench (tools/bench.sh runs it):
//   node bench/web_bench.js SITE [NATIVE_MENU_CPU_PERCENT]
// sizes raw and gzipped, navigation to the first canvas frame, and the tab's CPU in the main
// menu and in a game, in headless Chromium. Prints rows like the other benchmarks; nothing
// passes or fails.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const site = path.resolve(process.argv[2]);
const nativeMenu = parseFloat(process.argv[3] || '');
const row = (name, value, goal) => console.log(name.padEnd(58) + ' ' + value.padStart(10) + '   ' + goal);
let playwright = null;
try {
  playwright = require(path.join(__dirname, '..', 'tests', 'web', 'node_modules', 'playwright-core'));
} catch (missing) {
  playwright = null;
}

function sizes() {
  const size = (names, pack) => names.reduce((sum, name) => {
    const bytes = fs.readFileSync(path.join(site, name));
    return sum + (pack ? zlib.gzipSync(bytes, { level: 9 }).length : bytes.length);
  }, 0);
  const code = ['velunor.wasm', 'velunor.js', 'page.js', 'index.html'];
  const all = code.concat(['velunor.dat', 'velunor.bgi']);
  const kb = (n) => (n / 1024).toFixed(0) + ' KB';
  row('web: wasm + JS + page, raw', kb(size(code, false)), 'wasm ' + kb(size(['velunor.wasm'], false)));
  row('web: wasm + JS + page, gzipped', kb(size(code, true)), 'wasm ' + kb(size(['velunor.wasm'], true)));
  row('web: everything the page loads, gzipped (with velunor.dat)', kb(size(all, true)), 'goal < 1024 KB');
}

const script = 'wait 7000\nkey Return\nwait 2000\nshot menu.png\nwait 14000\nkey Return\nwait 1500\nshot game.png\n';

// A page that runs nothing: what the browser itself costs for a tab shown on the same site.
const emptyPage = '<!DOCTYPE html><html><body style="background:#000"><canvas width="640" height="400"></canvas></body></html>';

function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
    const file = path.join(site, name);
    let body = name === 'bench.txt' ? Buffer.from(script) : name === 'empty.html' ? Buffer.from(emptyPage) : null;
    if (!body && /^[\w.-]+$/.test(name) && fs.existsSync(file)) body = fs.readFileSync(file);
    if (!body) return response.writeHead(404), response.end();
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function shotTaken(page, name, seconds) {
  await page.waitForFunction((file) => {
    try { return velunorPage.program.FS.analyzePath('/game/' + file).exists; } catch (e) { return false; }
  }, name, { timeout: seconds * 1000, polling: 100 });
}

// The renderer's CPU (all its threads) and its main thread's busy time over the seconds.
async function cpu(browserSession, pageSession, seconds) {
  const renderer = async () => (await browserSession.send('SystemInfo.getProcessInfo'))
    .processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
  const task = async () => (await pageSession.send('Performance.getMetrics'))
    .metrics.find((m) => m.name === 'TaskDuration').value;
  const [r0, t0, w0] = [await renderer(), await task(), Date.now()];
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const wall = (Date.now() - w0) / 1000;
  return { renderer: (100 * (await renderer() - r0)) / wall, main: (100 * (await task() - t0)) / wall };
}

async function main() {
  if (!fs.existsSync(path.join(site, 'velunor.wasm'))) {
    console.log('web: ' + site + ' is not built (make web)');
    return;
  }
  sizes();
  if (!playwright || !fs.existsSync('/usr/bin/chromium')) {
    console.log('web: page figures need Chromium and playwright-core (make setup-web)');
    return;
  }
  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await playwright.chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  try {
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
      const page = await context.newPage();
      await page.goto(base + '?args=no_intro');
      await page.waitForFunction(() => velunorPage.firstFrame >= 0, null, { timeout: 10000 });
      firsts.push(await page.evaluate(() => velunorPage.firstFrame));
      await context.close();
    }
    firsts.sort((a, b) => a - b);
    row('web: navigation to the first canvas frame (median of 5)', firsts[2].toFixed(0) + ' ms', 'goal < 300 ms');

    const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
    const page = await context.newPage();
    const pageSession = await context.newCDPSession(page);
    await pageSession.send('Performance.enable');
    const browserSession = await browser.newBrowserCDPSession();
    await page.goto(base + '?args=no_intro&input=bench.txt');
    await shotTaken(page, 'menu.png', 40);
    await page.waitForTimeout(1000);
    const menu = await cpu(browserSession, pageSession, 10);
    const goal = Number.isFinite(nativeMenu)
      ? 'goal <= ' + (2 * nativeMenu).toFixed(2) + ' % (2 x the window\'s ' + nativeMenu.toFixed(2) + ' %)'
      : 'goal <= 2 x the window\'s';
    row('web: tab CPU of one core, main menu waiting 10 s', menu.renderer.toFixed(2) + ' %', goal);
    row('web: tab main thread busy, main menu', menu.main.toFixed(1) + ' %', '');
    await shotTaken(page, 'game.png', 30);
    await page.waitForTimeout(500);
    const game = await cpu(browserSession, pageSession, 10);
    row('web: tab CPU of one core, 10 s of a game (a stone falling)', game.renderer.toFixed(1) + ' %', '');
    row('web: tab main thread busy, game', game.main.toFixed(1) + ' %', '');
    await context.close();

    // The same tab's cost with nothing running in it, measured last: while the game's page
    // is loading or closing, the browser's own work would count here.
    const emptyContext = await browser.newContext({ viewport: { width: 960, height: 760 } });
    const emptyTab = await emptyContext.newPage();
    const emptySession = await emptyContext.newCDPSession(emptyTab);
    await emptySession.send('Performance.enable');
    await emptyTab.goto(base + 'empty.html');
    await emptyTab.waitForTimeout(2000);
    const empty = await cpu(browserSession, emptySession, 10);
    await emptyContext.close();
    row('web: tab CPU of one core, an empty page for comparison', empty.renderer.toFixed(2) + ' %',
        'the browser\'s own cost for a tab that runs nothing');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.log('web: the page figures failed: ' + error.message);
});
