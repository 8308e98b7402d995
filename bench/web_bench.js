// The browser build's figures for make bench (bench/bench.sh runs it):
//   node bench/web_bench.js SITE [NATIVE_CPU_FILE]
// The sizes as make web-play transfers them, navigation to the first frame, and for every scene
// of the window runs (welcome, main menu, a game without and with keys, game over, Hall of
// Fame, intro) the frames the page hands the browser, the tab's CPU (all Chromium processes)
// beside the browser's own floor (a bare page animating a canvas of the same size at the same
// frame rate, measured in the same run) and the program's own work on the renderer's main
// thread beside the native program's CPU in the same scene (NATIVE_CPU_FILE: lines of
// "scene program X-server" percents). Prints rows like the other benchmarks; nothing passes
// or fails.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');
const http = require('http');

const site = path.resolve(process.argv[2]);
const native = {};
for (const line of (process.argv[3] && fs.existsSync(process.argv[3]) ? fs.readFileSync(process.argv[3], 'utf8') : '').split('\n')) {
  const [scene, program, server] = line.trim().split(/\s+/);
  if (scene && Number.isFinite(parseFloat(program))) native[scene] = { program: parseFloat(program), server: parseFloat(server) };
}
const row = (name, value, goal) => console.log(name.padEnd(58) + ' ' + value.padStart(10) + '   ' + goal);
let playwright = null;
try {
  playwright = require(path.join(__dirname, '..', 'tests', 'web', 'node_modules', 'playwright-core'));
} catch (missing) {
  playwright = null;
}
const kViewport = { width: 960, height: 760 };
const kSample = 8;

// The window runs' script (bench.sh), each scene beginning with its shot, with a longer welcome
// window: about half a minute after a page is opened Chromium does a burst of its own work (its
// browser UI's renderer, the same after opening an empty page, as a trace shows), which lands
// there, between the samples.
const kScenes = 'wait 9000\nshot welcome.png\nwait 25000\nkey Return\nwait 3000\nshot menu.png\n' +
                'wait 10000\nkey Return\nwait 1500\nshot game.png\nwait 10000\nshot keys.png\nwait 13000\n' +
                'key Esc\nwait 1500\nshot over.png\nwait 10000\nkey Space\nwait 3000\n' +
                'key Down Down Return\nwait 1500\nkey Return\nwait 3000\nshot fame.png\nwait 12000\n';
const kLabels = { welcome: 'welcome window', menu: 'main menu', game: 'a game, no keys',
                  keys: 'a game, 4 keys a second', over: 'game over', fame: 'Hall of Fame', intro: 'intro' };
// The scenes that wait (or, in the game without keys, change once a second) beside an empty page.
const kWaiting = ['welcome', 'menu', 'game', 'over', 'fame'];

// A bare page: a canvas of the program's size shown as large as the game's, ten small
// patches put into it `rate` times a second (none: an empty page). With `pads` it listens for
// gamepads, as the game's page does: Chromium then polls the pads 250 times a second.
function floorPage(rate, width, height, cssWidth, cssHeight, pads) {
  return '<!doctype html><body style="margin:0;background:#000"><canvas id="c" width="' + width +
    '" height="' + height + '" style="width:' + cssWidth + 'px;height:' + cssHeight + 'px"></canvas><script>' +
    (pads ? 'addEventListener("gamepadconnected", () => {});' : '') +
    'const c = document.getElementById("c").getContext("2d"); const rate = ' + rate + ';' +
    'let n = 0; if (rate > 0) setInterval(() => { ++n; for (let i = 0; i < 10; ++i) {' +
    'const p = new ImageData(8, 8); p.data.fill(n * 37 + i * 11 & 255); c.putImageData(p, (i * 29 + n) % ' +
    (width - 8) + ', (i * 17) % ' + (height - 8) + '); } }, 1000 / rate);</script>';
}

// make web-play's server on the first free port of VELUNOR_BENCH_PORTS (first-last, as bench.sh
// gives it), so benches and tests run beside each other: returns its port and the child.
async function startServer() {
  const [first, last] = (process.env.VELUNOR_BENCH_PORTS || '18700-18799').split('-').map(Number);
  for (let port = first; port <= last; ++port) {
    const child = spawn('python3', [path.join(__dirname, '..', 'platform', 'web', 'serve.py'), site, String(port)],
                        { stdio: 'ignore' });
    let ended = false;
    child.on('exit', () => { ended = true; });
    for (let i = 0; i < 50 && !ended; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      const up = await new Promise((resolve) => http.get('http://127.0.0.1:' + port + '/index.html', (r) => {
        r.resume();
        resolve(r.statusCode === 200);
      }).on('error', () => resolve(false)));
      if (up && !ended) return { port, child };
    }
    child.kill();
  }
  throw new Error('the site server found no free port in ' + first + '-' + last);
}

function transferred(port, name) {
  return new Promise((resolve) => http.get({ host: '127.0.0.1', port, path: '/' + name,
                                             headers: { 'Accept-Encoding': 'gzip' } }, (r) => {
    let n = 0;
    r.on('data', (chunk) => { n += chunk.length; });
    r.on('end', () => resolve(n));
  }).on('error', () => resolve(0)));
}

const kPageFiles = ['index.html', 'page.js', 'velunor.js', 'velunor.wasm', 'velunor.dat', 'velunor.bgi',
                    'manifest.webmanifest', 'icon-64.png', 'sw.js'];
const kWorkerFiles = ['icon-192.png', 'icon-512.png'];

async function sizes(port) {
  let raw = 0, sent = 0, all = 0;
  for (const name of kPageFiles) {
    raw += fs.statSync(path.join(site, name)).size;
    sent += await transferred(port, name);
  }
  all = sent;
  for (const name of kWorkerFiles) all += await transferred(port, name);
  const kb = (n) => (n / 1024).toFixed(0) + ' KB';
  row('web: the page\'s files, raw', kb(raw), 'wasm ' + kb(fs.statSync(path.join(site, 'velunor.wasm')).size));
  row('web: the page\'s files as make web-play transfers them', kb(sent), 'goal < 300 KB');
  row('web: and the offline copy\'s icons as well', kb(all), 'goal < 300 KB');
  const gz = zlib.gzipSync(fs.readFileSync(path.join(site, 'velunor.wasm')), { level: 9 }).length;
  row('web: velunor.wasm gzipped', kb(gz), '');
}

async function scripted(context, url) {
  const page = await context.newPage();
  await page.route('**/bench.txt', (route) => route.fulfill({ body: kScenes, contentType: 'text/plain' }));
  await page.goto(url);
  return page;
}

async function shotTaken(page, name, seconds) {
  await page.waitForFunction((file) => {
    try { return velunorPage.program.FS.analyzePath('/game/' + file).exists; } catch (e) { return false; }
  }, name, { timeout: seconds * 1000, polling: 100 });
}

// Every Chromium process's CPU, the page's main thread busy time and the frames handed over,
// as percents of one core and frames a second over the seconds.
async function sample(browserSession, pageSession, page, seconds, during) {
  const processes = async () => (await browserSession.send('SystemInfo.getProcessInfo'))
    .processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
  const task = async () => (await pageSession.send('Performance.getMetrics'))
    .metrics.find((m) => m.name === 'TaskDuration').value;
  const frames = () => page.evaluate(() => (typeof velunorPage !== 'undefined' ? velunorPage.frames : 0));
  const [p0, t0, f0, w0] = [await processes(), await task(), await frames(), Date.now()];
  const stop = during ? during() : null;
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  if (stop) await stop();
  const wall = (Date.now() - w0) / 1000;
  return { tab: (100 * (await processes() - p0)) / wall, main: (100 * (await task() - t0)) / wall,
           rate: (await frames() - f0) / wall };
}

async function main() {
  // A site built before the page had all its files would measure an older page.
  const missing = kPageFiles.concat(kWorkerFiles).filter((name) => !fs.existsSync(path.join(site, name)));
  if (missing.length) {
    console.log('web: ' + site + ' is ' + (missing.includes('velunor.wasm') ? 'not built' : 'out of date, without ' +
                missing.join(', ')) + ' (make web builds it; make bench builds it first)');
    return;
  }
  const server = await startServer();
  const base = 'http://127.0.0.1:' + server.port + '/';
  try {
    await sizes(server.port);
    if (!playwright || !fs.existsSync('/usr/bin/chromium')) {
      console.log('web: page figures need Chromium and playwright-core (make setup-web)');
      return;
    }
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await playwright.chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
    try {
      await figures(browser, base);
    } finally {
      await browser.close();
    }
  } finally {
    server.child.kill();
  }
}

async function figures(browser, base) {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext({ viewport: kViewport, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(base + '?args=no_intro');
    await page.waitForFunction(() => velunorPage.firstFrame >= 0, null, { timeout: 10000 });
    firsts.push(await page.evaluate(() => velunorPage.firstFrame));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  row('web: navigation to the first canvas frame (median of 5)', firsts[2].toFixed(0) + ' ms', 'goal < 300 ms');

  const browserSession = await browser.newBrowserCDPSession();
  const results = {};
  const context = await browser.newContext({ viewport: kViewport, serviceWorkers: 'block' });
  let page = await scripted(context, base + '?args=no_intro&input=bench.txt');
  let session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  let view = null;
  for (const scene of ['welcome', 'menu', 'game', 'keys', 'over', 'fame']) {
    await shotTaken(page, scene + '.png', 60);
    await page.waitForTimeout(1000);
    if (!view) view = await page.evaluate(() => ({ width: velunorPage.view.clientWidth, height: velunorPage.view.clientHeight }));
    const keys = scene !== 'keys' ? null : () => {
      let on = true, n = 0;
      const loop = (async () => {
        while (on) {
          await page.keyboard.press(n++ % 2 ? 'ArrowLeft' : 'ArrowRight');
          await page.waitForTimeout(250);
        }
      })();
      return async () => { on = false; await loop; };
    };
    results[scene] = await sample(browserSession, session, page, kSample, keys);
  }
  await page.close();
  page = await context.newPage();
  session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  await page.goto(base);
  await page.waitForTimeout(15000);  // the intro starts after the start-up checks
  results.intro = await sample(browserSession, session, page, kSample);
  await context.close();

  // The floors, last: while the game's page is loading or closing, the browser's own work
  // would count in them.
  const measureFloor = async (rate, pads) => {
    const bare = await browser.newContext({ viewport: kViewport, serviceWorkers: 'block' });
    const tab = await bare.newPage();
    const bareSession = await bare.newCDPSession(tab);
    await bareSession.send('Performance.enable');
    await tab.setContent(floorPage(rate, 320, 200, view.width, view.height, pads));
    await tab.waitForTimeout(1500);
    const figures = await sample(browserSession, bareSession, tab, kSample);
    await bare.close();
    return figures;
  };
  // Each rate's floor twice: as the bare page is, and listening for gamepads as the game's page
  // must (Chromium then polls the pads for as long as the page is shown).
  const floors = new Map();
  for (const scene of Object.keys(results)) {
    const rate = Math.round(results[scene].rate);
    if (floors.has(rate)) continue;
    floors.set(rate, { bare: await measureFloor(rate, false), pads: await measureFloor(rate, true) });
  }
  const empty = floors.get(0) || null;
  for (const [scene, r] of Object.entries(results)) {
    const { bare: floor, pads: withPads } = floors.get(Math.round(r.rate));
    const label = kLabels[scene];
    row('web: ' + label + ', frames handed to the browser', r.rate.toFixed(1) + ' /s', '');
    row('web: ' + label + ', tab CPU (all processes)', r.tab.toFixed(2) + ' %',
        'goal <= ' + (1.2 * floor.tab).toFixed(2) + ' % (1.2 x a bare page at that rate, ' + floor.tab.toFixed(2) +
        ' %; listening for pads ' + withPads.tab.toFixed(2) + ' %)' +
        (kWaiting.includes(scene) && empty ? '; empty page ' + empty.bare.tab.toFixed(2) + ' %, listening for pads ' +
                                             empty.pads.tab.toFixed(2) + ' %' : ''));
    const mine = Math.max(0, r.main - floor.main);
    const there = native[scene];
    row('web: ' + label + ', the program\'s own main-thread work', mine.toFixed(2) + ' %',
        there ? 'goal <= ' + (3 * there.program).toFixed(2) + ' % (3 x the window\'s ' + there.program.toFixed(2) +
                ' %; its X server ' + there.server.toFixed(2) + ' %)' : 'goal <= 3 x the window\'s');
  }
}

main().catch((error) => {
  console.log('web: the page figures failed: ' + error.message);
});
