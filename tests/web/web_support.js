// What the browser scenarios share: the driver, a server for the site, PNG reading, the native
// program's runs and the table of small scores.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');

const chromiumPath = '/usr/bin/chromium';

// The driver, or an exit with 77 (skipped) when it, Chromium or the site is missing, unless
// VELUNOR_REQUIRE_WEB=1.
function driverOrSkip(site) {
  const required = process.env.VELUNOR_REQUIRE_WEB === '1';
  let playwright = null;
  try {
    playwright = require(path.join(__dirname, 'node_modules', 'playwright-core'));
  } catch (missing) {
    playwright = null;
  }
  if (!playwright || !fs.existsSync(chromiumPath) || !fs.existsSync(path.join(site, 'velunor.wasm'))) {
    console.error('browser scenario: needs playwright-core (make setup-web), ' + chromiumPath +
                  ' and ' + site + ' (make web)');
    process.exit(required ? 1 : 77);
  }
  return playwright;
}

const kFlags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
function browserFlags() {
  return process.getuid && process.getuid() === 0 ? kFlags.concat(['--no-sandbox']) : kFlags;
}

function makeChecker() {
  const checker = {
    failed: false,
    check(ok, what) {
      console.log((ok ? 'ok     ' : 'FAILED ') + what);
      if (!ok) checker.failed = true;
    },
  };
  return checker;
}

// A PNG (8-bit palette, grey, RGB or RGBA, any filter) as 32-bit RGBA pixels.
function decodePng(bytes) {
  let offset = 8, width = 0, height = 0, type = 0, palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const name = bytes.toString('latin1', offset + 4, offset + 8);
    const chunk = bytes.subarray(offset + 8, offset + 8 + length);
    if (name === 'IHDR') width = chunk.readUInt32BE(0), height = chunk.readUInt32BE(4), type = chunk[9];
    if (name === 'PLTE') palette = chunk;
    if (name === 'IDAT') data.push(chunk);
    offset += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  const stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const samples = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? samples[y * stride + x - channels] : 0;
      const b = y > 0 ? samples[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? samples[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predict = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      samples[y * stride + x] = (raw[y * (stride + 1) + 1 + x] + predict) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    if (type === 3) palette.copy(rgba, 4 * i, 3 * samples[i], 3 * samples[i] + 3);
    else if (channels <= 2) rgba.fill(samples[i * channels], 4 * i, 4 * i + 3);
    else samples.copy(rgba, 4 * i, i * channels, i * channels + 3);
    rgba[4 * i + 3] = 255;
  }
  return { width, height, rgba };
}

// velunor.his with ten small scores, so a game's result wins place 1.
function smallScoresTable() {
  const file = Buffer.alloc(407);
  [3, 10, 1, 7, 5, 9, 2, 8, 4, 6].forEach((score, place) => {
    const name = 'P' + (place + 1);
    file[place * 11] = name.length;
    for (let i = 0; i < name.length; ++i) file[place * 11 + 1 + i] = 255 - name.charCodeAt(i);
    file.writeInt32LE(score, 121 + place * 4);
    file[165 + place] = place;
  });
  return file;
}

// The names and the comments of a velunor.his, best first (the German letters of code page
// 437 read back).
const kCp437Letters = { 0x81: 'ü', 0x84: 'ä', 0x8e: 'Ä', 0x94: 'ö', 0x99: 'Ö', 0x9a: 'Ü', 0xe1: 'ß' };
function tableTexts(file, offset, size) {
  const texts = [];
  for (let place = 0; place < 10 && file.length >= 407; ++place) {
    const at = offset + place * size;
    let text = '';
    for (let i = 0; i < Math.min(file[at], size - 1); ++i) {
      const code = 255 - file[at + 1 + i];
      text += kCp437Letters[code] || String.fromCharCode(code);
    }
    texts.push(text);
  }
  return texts;
}
const tableNames = (file) => tableTexts(file, 0, 11);
const tableComments = (file) => tableTexts(file, 176, 21);

const kArgs = ['no_intro', '0'];
const kSeed = '17';
const kToTheWelcome = 'wait 8900\n';
const kToTheNameDialog = 'wait 9000\nkey Return\nwait 3000\nkey Return\nwait 3000\n' +
                         'key Left Up Down\nwait 500\nkey Esc\nwait 3000\nkey Return\nwait 2000\n' +
                         'shot dialog.txt\n';

function scratchFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'velunor-browser-'));
}

// The native program, headless, in a folder of its own under scratch: returns the folder.
function runNative(scratch, nativeGame, name, script, table) {
  const folder = path.join(scratch, name);
  fs.mkdirSync(folder);
  for (const file of ['velunor.dat', 'velunor.bgi'])
    fs.copyFileSync(path.join(nativeGame, file), path.join(folder, file));
  if (table) fs.writeFileSync(path.join(folder, 'velunor.his'), table);
  fs.writeFileSync(path.join(folder, 'script.txt'), script);
  const env = { PATH: process.env.PATH, VELUNOR_VIDEO: 'headless', VELUNOR_SEED: kSeed,
                VELUNOR_INPUT: path.join(folder, 'script.txt') };
  spawnSync(path.join(nativeGame, 'velunor'), kArgs, { cwd: folder, env, stdio: 'ignore' });
  return folder;
}

function nativeShot(folder, name) {
  return decodePng(fs.readFileSync(path.join(folder, name)));
}

// The site on a local port, as make web-play serves it: scripts[name] are extra files, and
// answers[name] (a status code, or a function of the request) replaces a file's answer.
function serve(site, scripts, answers = {}) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) || 'index.html';
    const answer = answers[name];
    if (typeof answer === 'number') {
      response.writeHead(answer);
      response.end();
      return;
    }
    let body = null;
    if (name === 'blank.html') body = Buffer.from('<!doctype html><title>blank</title>');
    else if (name in scripts) body = Buffer.from(scripts[name]);
    else if (/^[\w.-]+$/.test(name) && fs.existsSync(path.join(site, name)))
      body = fs.readFileSync(path.join(site, name));
    if (!body) {
      response.writeHead(404);
      response.end();
      return;
    }
    const send = () => {
      response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
      response.end(body);
    };
    if (typeof answer === 'function') answer(send);
    else send();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function seedTable(page, base, table) {
  await page.goto(base + '/blank.html');
  await page.evaluate((bytes) => new Promise((resolve, reject) => {
    const request = indexedDB.open('velunor', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => {
      const transaction = request.result.transaction('files', 'readwrite');
      const value = typeof bytes === 'string' ? bytes : new Uint8Array(bytes);
      transaction.objectStore('files').put(value, 'velunor.his');
      transaction.oncomplete = () => { request.result.close(); resolve(); };
    };
    request.onerror = reject;
  }), typeof table === 'string' ? table : Array.from(table));
}

async function storedTable(page, base) {
  await page.goto(base + '/blank.html');
  return Buffer.from(await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('velunor', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => {
      const get = request.result.transaction('files').objectStore('files').get('velunor.his');
      get.onsuccess = () => { request.result.close(); resolve(Array.from(get.result || [])); };
    };
  })));
}

// Waits until the program has written the file into its folder; returns its bytes.
async function programFile(page, name, seconds) {
  await page.waitForFunction((file) => {
    try { return velunorPage.program.FS.analyzePath('/game/' + file).exists; } catch (e) { return false; }
  }, name, { timeout: seconds * 1000, polling: 50 });
  return Buffer.from(await page.evaluate((file) => Array.from(velunorPage.program.FS.readFile('/game/' + file)), name));
}

// Whether the program shows one of the pictures (at its own size) within the time.
async function canvasShows(page, pictures, seconds) {
  await page.evaluate((list) => { window.expected = list; }, pictures.map((p) => ({
    width: p.width, height: p.height, rgba: p.rgba.toString('base64') })));
  try {
    await page.waitForFunction(() => {
      const shown = shownPicture();
      if (!shown) return false;
      return window.expected.some((p) => {
        if (p.width !== shown.width || p.height !== shown.height) return false;
        if (!p.bytes) p.bytes = Uint8Array.from(atob(p.rgba), (c) => c.charCodeAt(0));
        for (let i = 0; i < shown.data.length; ++i) if (shown.data[i] !== p.bytes[i]) return false;
        return true;
      });
    }, null, { timeout: seconds * 1000, polling: 30 });
    return true;
  } catch (timeout) {
    return false;
  }
}

async function pressKey(cdp, key, code, keyCode) {
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key, code, windowsVirtualKeyCode: keyCode });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
}

// Runs a scenario script's main: its scratch folder is removed when every check passed, and
// kept and named when one failed or the script threw.
function finish(main, checker, scratch) {
  main().then(() => {
    if (checker.failed) {
      console.log('kept ' + scratch);
      process.exit(1);
    }
    fs.rmSync(scratch, { recursive: true, force: true });
  }, (error) => {
    console.error(error);
    console.log('kept ' + scratch);
    process.exit(1);
  });
}

module.exports = {
  driverOrSkip, browserFlags, makeChecker, decodePng, smallScoresTable, tableNames, tableComments,
  kArgs, kSeed, kToTheWelcome, kToTheNameDialog, scratchFolder, runNative, nativeShot, serve,
  seedTable, storedTable, programFile, canvasShows, pressKey, chromiumPath, finish,
};
