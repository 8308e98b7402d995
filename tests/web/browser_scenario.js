// The page in headless Chromium, against the native program:
//   node browser_scenario.js SITE NATIVE_GAME_DIR
// 1. The page loads; the start-up list and the welcome window appear on the canvas exactly as
//    the native program's shots show them.
// 2. A scripted game ends in the name dialog; the name and comment are typed with German
//    letters as key events of a German layout (the DevTools protocol); the program ends.
//    IndexedDB then holds the table the native program writes for the same input.
// 3. After a reload the Hall of Fame shows the entry (the page's own shot of it against the
//    native one).
// 4. Once more, but the tab is closed right after the entry: the table is saved on pagehide.
// Exit code 0 when all hold, 1 on a failure, 77 (skipped) when Chromium or the driver is
// missing, unless VELUNOR_REQUIRE_WEB=1.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');

const [site, nativeGame] = process.argv.slice(2).map((p) => path.resolve(p));
const chromiumPath = '/usr/bin/chromium';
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

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'velunor-browser-'));
let failed = false;
function check(ok, what) {
  console.log((ok ? 'ok     ' : 'FAILED ') + what);
  if (!ok) failed = true;
}

// An 8-bit palette PNG as 32-bit RGBA pixels (any filter, as libpng may write them).
function decodePng(bytes) {
  let offset = 8, width = 0, height = 0, palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const chunk = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') width = chunk.readUInt32BE(0), height = chunk.readUInt32BE(4);
    if (type === 'PLTE') palette = chunk;
    if (type === 'IDAT') data.push(chunk);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const indices = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; ++x) {
      const a = x > 0 ? indices[y * width + x - 1] : 0;
      const b = y > 0 ? indices[(y - 1) * width + x] : 0;
      const c = x > 0 && y > 0 ? indices[(y - 1) * width + x - 1] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predict = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      indices[y * width + x] = (raw[y * (width + 1) + 1 + x] + predict) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    palette.copy(rgba, 4 * i, 3 * indices[i], 3 * indices[i] + 3);
    rgba[4 * i + 3] = 255;
  }
  return { width, height, rgba };
}

// velunor.his with ten small scores, so the game's result wins place 1.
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

const kArgs = ['no_intro', '0'];
const kSeed = '17';
const kToTheNameDialog = 'wait 9000\nkey Return\nwait 3000\nkey Return\nwait 3000\n' +
                         'key Left Up Down\nwait 500\nkey Esc\nwait 3000\nkey Return\nwait 2000\n' +
                         'shot dialog.txt\n';
const kToTheHallOfFame = 'wait 9000\nkey Return\nwait 3000\nkey Down Down Return\nwait 3000\n' +
                         'key Return\nwait 6000\nshot hall.png\n';
let listShots = '';
for (let ms = 100; ms <= 5000; ms += 100) listShots += 'wait 100\nshot list' + ms + '.png\n';

// The native program in a folder of its own: returns the folder.
function runNative(name, script, table) {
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

const scripts = {
  'game.txt': kToTheNameDialog,
  'hall.txt': kToTheHallOfFame,
};

function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) || 'index.html';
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
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The key events of a German keyboard for the text, as a player's typing sends them.
const kGermanKeys = {
  'ö': ['Semicolon', 192], 'Ö': ['Semicolon', 192], 'ü': ['BracketLeft', 186],
  'ä': ['Quote', 222],
};
async function typeGerman(cdp, text) {
  for (const ch of text) {
    const [code, keyCode] = kGermanKeys[ch] || ['Key' + ch.toUpperCase(), ch.toUpperCase().charCodeAt(0)];
    const modifiers = ch !== ch.toLowerCase() ? 8 : 0;
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, code, text: ch,
      windowsVirtualKeyCode: keyCode, modifiers });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch, code, windowsVirtualKeyCode: keyCode, modifiers });
  }
}
async function pressKey(cdp, key, code, keyCode) {
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key, code, windowsVirtualKeyCode: keyCode });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
}

async function seedTable(page, base, table) {
  await page.goto(base + '/blank.html');
  await page.evaluate((bytes) => new Promise((resolve, reject) => {
    const request = indexedDB.open('velunor', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => {
      const transaction = request.result.transaction('files', 'readwrite');
      transaction.objectStore('files').put(new Uint8Array(bytes), 'velunor.his');
      transaction.oncomplete = () => { request.result.close(); resolve(); };
    };
    request.onerror = reject;
  }), Array.from(table));
}

async function storedTable(page, base) {
  await page.goto(base + '/blank.html');
  return Buffer.from(await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('velunor', 1);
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

// Whether the canvas shows one of the pictures within the time.
async function canvasShows(page, pictures, seconds) {
  await page.evaluate((list) => { window.expected = list; }, pictures.map((p) => ({
    width: p.width, height: p.height, rgba: p.rgba.toString('base64') })));
  try {
    await page.waitForFunction(() => {
      const canvas = document.getElementById('screen');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return window.expected.some((p) => {
        if (p.width !== canvas.width || p.height !== canvas.height) return false;
        if (!p.bytes) p.bytes = Uint8Array.from(atob(p.rgba), (c) => c.charCodeAt(0));
        for (let i = 0; i < pixels.length; ++i) if (pixels[i] !== p.bytes[i]) return false;
        return true;
      });
    }, null, { timeout: seconds * 1000, polling: 30 });
    return true;
  } catch (timeout) {
    return false;
  }
}

async function enterResult(page) {
  const cdp = await page.context().newCDPSession(page);
  await programFile(page, 'dialog.txt', 60);
  await page.waitForTimeout(300);
  await typeGerman(cdp, 'Jö');
  await pressKey(cdp, 'Enter', 'Enter', 13);
  await page.waitForTimeout(2500);
  await typeGerman(cdp, 'Öl');
  await pressKey(cdp, 'Enter', 'Enter', 13);
  await page.waitForTimeout(1500);
  return cdp;
}

async function main() {
  const table = smallScoresTable();
  const entry = 'type Jö\nkey Return\nwait 2000\ntype Öl\nkey Return\nwait 5000\n';
  const nativeList = runNative('list', listShots, null);
  const nativeWelcome = runNative('welcome', 'wait 8900\nshot welcome.png\n', null);
  const nativeGame = runNative('game', kToTheNameDialog + entry +
                                'key Return\nwait 3000\nkey Esc\nwait 2000\nkey Esc\n', table);
  const expectedTable = fs.readFileSync(path.join(nativeGame, 'velunor.his'));
  const nativeHall = runNative('hall', kToTheHallOfFame, expectedTable);

  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port;
  const profile = path.join(scratch, 'profile');
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args: flags, viewport: { width: 960, height: 760 } });
  try {
    let page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (error) => check(false, 'no error in the page: ' + error.message));
    await seedTable(page, base, table);
    const query = '/?args=' + kArgs.join('+') + '&seed=' + kSeed;
    await page.goto(base + query + '&input=game.txt');
    const lists = fs.readdirSync(nativeList).filter((f) => f.startsWith('list'))
      .map((f) => decodePng(fs.readFileSync(path.join(nativeList, f))));
    check(await canvasShows(page, lists, 10), 'the canvas shows the start-up list as the native shots do');
    const welcome = decodePng(fs.readFileSync(path.join(nativeWelcome, 'welcome.png')));
    check(await canvasShows(page, [welcome], 15), 'the canvas shows the welcome window as the native shot does');

    await enterResult(page);
    // The Hall of Fame, then the main menu's Esc and the confirmation end the program; the last
    // page waits for a key.
    const cdp = await page.context().newCDPSession(page);
    await pressKey(cdp, 'Enter', 'Enter', 13);
    await page.waitForTimeout(3000);
    await pressKey(cdp, 'Escape', 'Escape', 27);
    await page.waitForTimeout(2000);
    await pressKey(cdp, 'Escape', 'Escape', 27);
    await page.waitForTimeout(2000);
    await pressKey(cdp, ' ', 'Space', 32);
    await page.waitForSelector('#ended:not([hidden])', { timeout: 15000 });
    check(true, 'the page offers to start again once the program has ended');
    check((await storedTable(page, base)).equals(expectedTable),
          'IndexedDB holds the table the native program writes for the same entry');

    await page.goto(base + query + '&input=hall.txt');
    const hall = decodePng(await programFile(page, 'hall.png', 60));
    const nativeHallShot = decodePng(fs.readFileSync(path.join(nativeHall, 'hall.png')));
    check(hall.rgba.equals(nativeHallShot.rgba), 'after a reload the Hall of Fame shows the entry');

    await seedTable(page, base, table);
    await page.goto(base + query + '&input=game.txt');
    await enterResult(page);
    await page.close();
    page = await context.newPage();
    check((await storedTable(page, base)).equals(expectedTable),
          'a tab closed after the entry leaves the table saved on pagehide');
  } finally {
    await context.close();
    server.close();
  }
  if (failed) {
    console.log('kept ' + scratch);
    process.exit(1);
  }
  fs.rmSync(scratch, { recursive: true, force: true });
}

main().catch((error) => {
  console.error(error);
  console.log('kept ' + scratch);
  process.exit(1);
});
