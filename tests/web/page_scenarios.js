// The page as players on every device meet it, in headless Chromium, against the native
// program's shots:
//   node page_scenarios.js SITE NATIVE_GAME_DIR [SCENARIO...]
// A phone plays by touch and types a name through its soft keyboard, also as Android's
// keyboard sends it (keys without a name, then their text); a game pad moves the menu; every
// failure is told on the page; a damaged stored table has its way out; two tabs keep both
// their results; after one visit the game starts without a server; the picture's pixels are
// all of one size, and the screen shows what the native window shows at that size
// (VELUNOR_ENLARGE_SHOT names tests/web/tools' program, which enlarges a shot as the window
// does). Exit code 0 when all hold, 1 on a failure, 77 (skipped) when Chromium or the driver
// is missing, unless VELUNOR_REQUIRE_WEB=1.
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const support = require('./web_support');
const { decodePng, smallScoresTable, tableNames, tableComments, kArgs, kSeed, kToTheNameDialog, seedTable,
        storedTable, programFile, canvasShows } = support;

const [site, nativeGame, ...only] = process.argv.slice(2);
const playwright = support.driverOrSkip(path.resolve(site));
const scratch = support.scratchFolder();
const checker = support.makeChecker();
const expect = checker.check;

const kQuery = '/?args=' + kArgs.join('+') + '&seed=' + kSeed;
const kNotKept = 'Ergebnisse werden in diesem Browser nicht gespeichert.';
const kEnd = 'key Return\nwait 3000\nkey Esc\nwait 2000\nkey Esc\nwait 2000\n';
const scripts = {
  'dialog.txt': kToTheNameDialog,
  // Tab A enters its result and stays in the menu; tab B enters its own and ends.
  'ann.txt': kToTheNameDialog + 'type Ann\nkey Return\nwait 2000\ntype A\nkey Return\nwait 5000\n' +
             'key Return\nwait 3000\nshot done.txt\n',
  'over.txt': 'wait 9000\nkey Return\nwait 3000\nkey Return\nwait 3000\nkey Down\nwait 500\n' +
              'key Esc\nwait 2500\nshot over.txt\n',
  'bee.txt': kToTheNameDialog + 'type Bee\nkey Return\nwait 2000\ntype B\nkey Return\nwait 5000\n' + kEnd,
};

let native = null;
let browser = null;
let server = null;
let base = '';

async function freshPage(options = {}, init = null) {
  const context = await browser.newContext({ viewport: { width: 960, height: 760 }, ...options });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  page.on('pageerror', (error) => expect(false, 'no error in the page: ' + error.message));
  return { context, page };
}

async function tap(page, label) {
  await page.tap('#keys button[aria-label="' + label + '"]');
  await page.waitForTimeout(150);
}

function boxesApart(a, b) {
  return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

const scenarios = {
  // Touch only: the first touch brings the keys, which play into a game; Tastatur opens the
  // text field a soft keyboard types into.
  async phone() {
    const { context, page } = await freshPage({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                                isMobile: true });
    await seedTable(page, base, smallScoresTable());
    await page.goto(base + kQuery);
    expect(await canvasShows(page, [native.welcome], 20), 'phone: the welcome window appears');
    await page.tap('#view');
    expect(await page.isVisible('#keys'), 'phone: the first touch shows the on-screen keys');
    const labels = await page.$$eval('#keys button', (list) => list.map((b) => b.getAttribute('aria-label')));
    expect(JSON.stringify(labels.sort()) === JSON.stringify(
      ['Eingabe', 'Esc', 'Hoch', 'Links', 'Pause', 'Rechts', 'Runter', 'Tastatur', 'c']),
    'phone: the keys are Hoch Runter Links Rechts Eingabe Esc c Pause Tastatur');
    expect(boxesApart(await page.locator('#keys').boundingBox(), await page.locator('#view').boundingBox()),
           'phone: upright, the keys do not cover the picture');
    await tap(page, 'Eingabe');
    expect(await canvasShows(page, [native.menu], 10), 'phone: Eingabe opens the main menu');
    await tap(page, 'Eingabe');
    await page.waitForTimeout(3000);
    for (const key of ['Links', 'Hoch', 'Runter']) await tap(page, key);
    await page.waitForTimeout(500);
    await tap(page, 'Esc');
    await page.waitForTimeout(3000);
    await tap(page, 'Eingabe');
    await page.waitForTimeout(2000);
    await tap(page, 'Tastatur');
    expect(await page.evaluate(() => document.activeElement && document.activeElement.id === 'type'),
           'phone: Tastatur focuses the text field for the soft keyboard');
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.insertText', { text: 'Bee' });
    await tap(page, 'Eingabe');
    await page.waitForTimeout(2500);
    await cdp.send('Input.insertText', { text: 'Hi' });
    await tap(page, 'Eingabe');
    await page.waitForTimeout(5000);
    await tap(page, 'Eingabe');
    await page.waitForTimeout(3000);
    await tap(page, 'Esc');
    await page.waitForTimeout(2000);
    await tap(page, 'Esc');
    await page.waitForTimeout(2000);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(300);
    expect(boxesApart(await page.locator('#keys').boundingBox(), await page.locator('#view').boundingBox()),
           'phone: on its side, the keys are beside the picture');
    await tap(page, 'Eingabe');
    await page.waitForFunction(() => /Code 0/.test(document.getElementById('ending').textContent),
                               null, { timeout: 10000 }).catch(() => {});
    const names = tableNames(await storedTable(page, base));
    expect(names[0] === 'Bee', 'phone: the name typed through Tastatur is kept in place 1 (' + names[0] + ')');
    await context.close();
  },

  // Android's soft keyboard: each key comes as "Unidentified" (229) and its text follows as
  // insertText into the field Tastatur focuses, where a browser may not let the page cancel it.
  // Each letter arrives once, through code page 437: the one it lacks is dropped.
  async android() {
    const entry = 'type Jürg\nkey Return\nwait 2000\ntype Öl über Äpfel\nkey Return\nwait 5000\n';
    const expected = fs.readFileSync(path.join(support.runNative(
      scratch, path.resolve(nativeGame), 'android', kToTheNameDialog + entry + kEnd + 'key Esc\n',
      smallScoresTable()), 'velunor.his'));
    const unidentified = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229 };
    const browserEvents = async (page, cdp, text) => {
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...unidentified });
      await cdp.send('Input.insertText', { text });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...unidentified });
    };
    const uncancelable = (page, cdp, text) => page.evaluate((data) => {
      const field = document.activeElement;
      const key = (type) => field.dispatchEvent(new KeyboardEvent(type, {
        key: 'Unidentified', keyCode: 229, which: 229, bubbles: true, cancelable: true }));
      key('keydown');
      const init = { inputType: 'insertText', data, bubbles: true };
      if (field.dispatchEvent(new InputEvent('beforeinput', { ...init, cancelable: false }))) {
        field.value += data;
        field.dispatchEvent(new InputEvent('input', init));
      }
      key('keyup');
    }, text);
    const cases = [
      // The browser's own events, whose beforeinput the page may cancel, a letter at a time,
      ['letters', browserEvents, false],
      // or a word chosen from the keyboard's suggestions (or swiped) whole.
      ['words', browserEvents, true],
      // A beforeinput that cannot be cancelled: the text lands in the field, then comes input.
      ['uncancelable', uncancelable, false],
    ];
    for (const [how, deliver, whole] of cases) {
      const { context, page } = await freshPage({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                                  isMobile: true });
      await seedTable(page, base, smallScoresTable());
      await page.goto(base + kQuery + '&input=dialog.txt');
      await programFile(page, 'dialog.txt', 60);
      await page.tap('#view');
      await tap(page, 'Tastatur');
      const cdp = await context.newCDPSession(page);
      for (const [text, pause] of [['Jü€rg', 2500], ['Öl über Äpfel', 1500]]) {
        for (const piece of whole ? [text] : text) await deliver(page, cdp, piece);
        await page.waitForTimeout(200);
        await tap(page, 'Eingabe');
        await page.waitForTimeout(pause);
      }
      await page.close();
      const stored = await storedTable(await context.newPage(), base);
      expect(stored.equals(expected), 'android, ' + how + ': "Jü€rg" and "Öl über Äpfel" are kept, "€" dropped ' +
             '(place 1: "' + tableNames(stored)[0] + '", "' + tableComments(stored)[0] + '")');
      await context.close();
    }
  },

  // A pad as the Gamepad API gives it: the south button is Return, the stick and the D-pad the
  // cursor keys (the stick only beyond half its travel), Start pauses.
  async pad() {
    const init = () => {
      window.pad = { buttons: new Array(17).fill(false), axes: [0, 0, 0, 0] };
      Object.defineProperty(navigator, 'getGamepads', { value: () => [{
        index: 0, id: 'test pad', connected: true, mapping: 'standard', timestamp: performance.now(),
        axes: window.pad.axes.slice(),
        buttons: window.pad.buttons.map((p) => ({ pressed: p, touched: p, value: p ? 1 : 0 })),
      }] });
    };
    const { context, page } = await freshPage({}, init);
    await page.goto(base + kQuery);
    expect(await canvasShows(page, [native.welcome], 20), 'pad: the welcome window appears');
    const hold = async (change, undo) => {
      await page.evaluate(change);
      await page.waitForTimeout(150);
      await page.evaluate(undo);
    };
    await hold(() => { window.pad.buttons[0] = true; }, () => { window.pad.buttons[0] = false; });
    expect(await canvasShows(page, [native.menu], 10), 'pad: the south button opens the main menu');
    await hold(() => { window.pad.axes[1] = 0.4; }, () => { window.pad.axes[1] = 0; });
    expect(!(await canvasShows(page, [native.menu1], 1)), 'pad: a stick leaning less than half its travel types nothing');
    await hold(() => { window.pad.axes[1] = 0.7; }, () => { window.pad.axes[1] = 0; });
    expect(await canvasShows(page, [native.menu1], 5), 'pad: the stick down moves the menu bar');
    await hold(() => { window.pad.buttons[13] = true; }, () => { window.pad.buttons[13] = false; });
    expect(await canvasShows(page, [native.menu2], 5), 'pad: the D-pad down moves it on');
    await hold(() => { window.pad.buttons[9] = true; }, () => { window.pad.buttons[9] = false; });
    await page.waitForTimeout(300);
    expect(await page.isVisible('#halted') && /Pause/.test(await page.textContent('#halted')),
           'pad: Start pauses, and the page says so');
    await context.close();
  },

  // What fails is named on the page, in German.
  async failures() {
    const cases = [
      { what: 'velunor.dat answered with 404', answers: { 'velunor.dat': 404 }, says: /velunor\.dat.*404/ },
      { what: 'a missing input script', query: '&input=fehlt.txt', says: /fehlt\.txt.*404/ },
      { what: 'no WebAssembly', init: () => { delete window.WebAssembly; }, says: /WebAssembly/ },
    ];
    for (const c of cases) {
      const own = await support.serve(path.resolve(site), scripts, c.answers || {});
      const { context, page } = await freshPage({}, c.init || null);
      await page.goto('http://127.0.0.1:' + own.address().port + kQuery + (c.query || ''));
      await page.waitForSelector('#message:not([hidden])', { timeout: 10000 }).catch(() => {});
      const text = await page.textContent('#message');
      expect(c.says.test(text), 'failures: ' + c.what + ' is told on the page ("' + text + '")');
      await context.close();
      own.close();
    }
    const { context, page } = await freshPage({ javaScriptEnabled: false });
    await page.goto(base + kQuery);
    expect(/braucht JavaScript/.test(await page.textContent('body')), 'failures: without JavaScript the page says why');
    await context.close();
    // A slow line: the indicator shows the files arriving.
    const slow = await support.serve(path.resolve(site), scripts,
                                     { 'velunor.wasm': (send) => setTimeout(send, 1500) });
    const second = await freshPage();
    await second.page.goto('http://127.0.0.1:' + slow.address().port + kQuery);
    await second.page.waitForTimeout(700);
    const value = await second.page.$eval('#progress', (bar) => bar.value);
    expect(await second.page.isVisible('#loading') && value > 0 && value < 1,
           'failures: while the files arrive the loading indicator shows their progress (' + value + ')');
    await second.context.close();
    slow.close();
  },

  // IndexedDB refused or missing: the game runs, and the page says that nothing is kept.
  async refused() {
    const cases = [
      ['indexedDB.open throws', () => { IDBFactory.prototype.open = () => { throw new DOMException('no', 'SecurityError'); }; }],
      ['no IndexedDB', () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); }],
    ];
    for (const [what, init] of cases) {
      const { context, page } = await freshPage({}, init);
      await page.goto(base + kQuery);
      expect(await canvasShows(page, [native.welcome], 20), 'refused, ' + what + ': the welcome window appears');
      await page.keyboard.press('Enter');
      expect(await canvasShows(page, [native.menu], 10), 'refused, ' + what + ': the main menu is reached');
      expect((await page.textContent('#notice')) === kNotKept && await page.isVisible('#notice'),
             'refused, ' + what + ': the page says "' + kNotKept + '"');
      await context.close();
    }
  },

  // A damaged stored table stops the program as a damaged file does, and the page offers its
  // menu as the way out: download, load a good table, or delete it.
  async damaged() {
    const good = smallScoresTable();
    const cases = [
      { what: 'a short table', stored: Buffer.alloc(100, 7), way: 'load' },
      { what: 'a value that is no byte buffer', stored: 'kaputt', way: 'delete' },
    ];
    for (const c of cases) {
      const { context, page } = await freshPage({ acceptDownloads: true });
      const lines = [];
      page.on('console', (line) => lines.push(line.text()));
      page.on('dialog', (dialog) => dialog.accept());
      await seedTable(page, base, c.stored);
      await page.goto(base + kQuery);
      await page.waitForSelector('#message:not([hidden])', { timeout: 15000 }).catch(() => {});
      expect(lines.includes('Runtime error 100'), 'damaged, ' + c.what + ': the program stops with "Runtime error 100"');
      expect(/beschädigt/.test(await page.textContent('#message')) && await page.isVisible('#delete'),
             'damaged, ' + c.what + ': the page names the damaged table and opens its menu');
      if (c.way === 'load') {
        const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
        const got = fs.readFileSync(await download.path());
        expect(download.suggestedFilename() === 'velunor.his' && got.equals(c.stored),
               'damaged: "Bestenliste herunterladen" gives the stored bytes as velunor.his');
        await page.click('#menu > summary').catch(() => {});
        await Promise.all([page.waitForNavigation(),
                           page.setInputFiles('#load-file', { name: 'velunor.his', mimeType: 'application/octet-stream', buffer: good })]);
      } else {
        await Promise.all([page.waitForNavigation(), page.click('#delete')]);
      }
      expect(await canvasShows(page, [native.welcome], 20), 'damaged, ' + c.what + ': after "' +
             (c.way === 'load' ? 'Bestenliste laden' : 'Bestenliste löschen') + '" the game starts');
      const stored = await storedTable(page, base);
      // The program puts a loaded table in order when it saves it on leaving.
      const sameNames = (a, b) => JSON.stringify(tableNames(a).sort()) === JSON.stringify(tableNames(b).sort());
      expect(stored.length === 407 && (c.way !== 'load' || sameNames(stored, good)),
             'damaged, ' + c.what + ': the stored table is ' + (c.way === 'load' ? 'the loaded one' : 'a new one'));
      await context.close();
    }
  },

  // Tab A has loaded the table when tab B saves its result; A's own save later keeps B's.
  async tabs() {
    const { context, page } = await freshPage();
    await seedTable(page, base, smallScoresTable());
    await page.goto(base + kQuery + '&input=ann.txt');
    const other = await context.newPage();
    await other.goto(base + kQuery + '&input=bee.txt');
    await programFile(page, 'done.txt', 90);
    await other.keyboard.press('Space');
    await other.waitForFunction(() => /Code 0/.test(document.getElementById('ending').textContent),
                                null, { timeout: 30000 }).catch(() => {});
    await other.close();
    await page.close();
    const names = tableNames(await storedTable(await context.newPage(), base));
    expect(names.includes('Ann') && names.includes('Bee'),
           'tabs: both tabs\' results are kept (' + names.join(' ') + ')');
    await context.close();
  },

  // After one visit the game starts with no server at all.
  async offline() {
    const sockets = new Set();
    const own = await support.serve(path.resolve(site), scripts);
    own.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
    const { context, page } = await freshPage();
    const address = 'http://127.0.0.1:' + own.address().port + kQuery;
    await page.goto(address);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    own.close();
    for (const socket of sockets) socket.destroy();
    await page.reload();
    expect(await canvasShows(page, [native.welcome], 20), 'offline: the reload shows the welcome window');
    await page.keyboard.press('Enter');
    expect(await canvasShows(page, [native.menu], 10), 'offline: and reaches the main menu');
    const manifest = await page.evaluate(async () =>
      (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    expect(manifest.display === 'standalone' && manifest.lang === 'de' && manifest.icons.length > 0,
           'offline: the manifest makes the game installable');
    await context.close();
  },

  // Game over cycles colours: the page draws only the rows that show them. Paused, what it
  // drew so must equal the picture drawn whole.
  async recolour() {
    const { context, page } = await freshPage();
    await page.goto(base + kQuery + '&input=over.txt');
    await programFile(page, 'over.txt', 60);
    const before = await page.evaluate(() => velunorPage.frames);
    await page.waitForTimeout(1500);
    const frames = await page.evaluate(() => velunorPage.frames) - before;
    await page.keyboard.press('Pause');
    await page.waitForTimeout(500);
    const view = () => page.evaluate(() => {
      const canvas = velunorPage.view;
      return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data
        .filter((value, i) => i % 4 !== 3)).join(',');
    });
    const drawn = await view();
    await page.evaluate(() => pushEvent({ kind: kKind.redraw }));
    await page.waitForTimeout(500);
    expect(frames > 20 && drawn === await view(),
           'recolour: in game over the rows drawn for changed colours give the whole picture');
    await context.close();
  },

  // Stripes of single pixels, shown through the program's enlargement, measured on the
  // screen: the white in each stripe is the same amount however the stripes fall on screen
  // pixels.
  async pixels() {
    for (const [width, height] of [[1280, 720], [1920, 1080]]) {
      const { context, page } = await freshPage({ viewport: { width, height } });
      await page.goto(base + kQuery);
      await canvasShows(page, [native.welcome], 20);
      // Paused, the program leaves the picture alone (the notice of the pause is at the top).
      await page.keyboard.press('Pause');
      await page.waitForTimeout(300);
      const spreads = [];
      for (const across of [true, false]) {
        await page.evaluate((columns) => {
          const program = velunorPage.program;
          const pixels = program._malloc(320 * 200), rgb = program._malloc(768);
          for (let y = 0; y < 200; ++y)
            for (let x = 0; x < 320; ++x) program.HEAPU8[pixels + y * 320 + x] = (columns ? x : y) % 2;
          program.HEAPU8.fill(0, rgb, rgb + 768);
          program.HEAPU8.fill(255, rgb + 3, rgb + 6);
          program._VelunorPresentPicture(pixels, 320, 200, rgb);
          program._free(pixels);
          program._free(rgb);
        }, across);
        await page.waitForTimeout(200);
        const box = await page.locator('#view').boundingBox();
        const shot = decodePng(await page.screenshot({ clip: box }));
        const value = (i) => shot.rgba[4 * i] / 255;
        const line = [];
        const count = across ? shot.width : shot.height;
        for (let i = 0; i < count; ++i)
          line.push(across ? value((shot.height >> 1) * shot.width + i) : value(i * shot.width + (shot.width >> 3)));
        const masses = [];
        let mass = 0;
        for (let i = 0; i < line.length; ++i) {
          if (line[i] > 0) mass += line[i];
          else if (mass > 0) masses.push(mass), mass = 0;
        }
        if (process.env.VELUNOR_DUMP) console.log(masses.map((m) => m.toFixed(2)).join(" "));
        const inner = masses.slice(1, -1);  // the first and last may be cut by the edges
        spreads.push([Math.min(...inner), Math.max(...inner), inner.length]);
      }
      const even = spreads.every(([low, high, n]) => n >= 95 && high - low <= 0.5);
      expect(even, 'pixels at ' + width + ' x ' + height + ': every game pixel has the same size on screen (' +
             spreads.map(([low, high, n]) => n + ' from ' + low.toFixed(2) + ' to ' + high.toFixed(2)).join(', ') + ')');
      await context.close();
    }
  },

  // The screen itself, read back as the browser shows it, against the native window's scaler
  // run on the headless shot at the size the canvas takes on the screen.
  async enlarged() {
    const enlarger = process.env.VELUNOR_ENLARGE_SHOT;
    if (!enlarger || !fs.existsSync(enlarger)) {
      expect(false, 'enlarged: VELUNOR_ENLARGE_SHOT names the program that enlarges a shot');
      return;
    }
    for (const [width, height] of [[1280, 720], [1920, 1080]]) {
      const { context, page } = await freshPage({ viewport: { width, height } });
      await page.goto(base + kQuery);
      const shown = await canvasShows(page, [native.welcome], 20);
      const box = await page.locator('#view').boundingBox();
      const size = [Math.round(box.width), Math.round(box.height)];
      const wanted = path.join(scratch, 'welcome-' + size.join('x') + '.png');
      const made = spawnSync(enlarger, [path.join(native.folder, 'welcome.png'), ...size.map(String), wanted]);
      const expected = made.status === 0 ? decodePng(fs.readFileSync(wanted)) : null;
      // A frame may still be on its way to the screen: a few looks.
      let detail = 'the canvas never showed the welcome window';
      for (let look = 0; shown && expected && look < 10 && detail; ++look) {
        const screen = decodePng(await page.screenshot({ clip: box }));
        detail = differingPixels(screen, expected);
        if (detail) await page.waitForTimeout(200);
      }
      expect(!detail, 'enlarged at ' + width + ' x ' + height + ': the page shows the native window\'s ' +
             size.join(' x ') + ' picture pixel for pixel' + (detail ? ' (' + detail + ')' : ''));
      await context.close();
    }
  },
};

// null when the pictures are equal, or else how they differ.
function differingPixels(seen, wanted) {
  if (seen.width !== wanted.width || seen.height !== wanted.height)
    return 'the screen shows ' + seen.width + ' x ' + seen.height;
  let count = 0, first = '';
  for (let i = 0; i < seen.rgba.length; i += 4) {
    if (seen.rgba.readUInt32BE(i) === wanted.rgba.readUInt32BE(i)) continue;
    if (!count++) {
      const hex = (rgba) => rgba.toString('hex', i, i + 3);
      first = ', first at ' + (i / 4) % seen.width + ',' + Math.floor(i / 4 / seen.width) + ': ' +
              hex(seen.rgba) + ' for ' + hex(wanted.rgba);
    }
  }
  return count ? count + ' pixels differ' + first : null;
}

async function main() {
  const shots = support.runNative(scratch, path.resolve(nativeGame), 'menu',
                                  'wait 8900\nshot welcome.png\nkey Return\nwait 3000\nshot menu.png\n' +
                                  'key Down\nwait 1000\nshot menu1.png\nkey Down\nwait 1000\nshot menu2.png\n', null);
  native = { folder: shots };
  for (const name of ['welcome', 'menu', 'menu1', 'menu2']) native[name] = support.nativeShot(shots, name + '.png');
  server = await support.serve(path.resolve(site), scripts);
  base = 'http://127.0.0.1:' + server.address().port;
  browser = await playwright.chromium.launch({ executablePath: support.chromiumPath, headless: true,
                                               args: support.browserFlags() });
  try {
    for (const [name, run] of Object.entries(scenarios))
      if (!only.length || only.includes(name)) await run();
  } finally {
    await browser.close();
    server.close();
  }
}

support.finish(main, checker, scratch);
