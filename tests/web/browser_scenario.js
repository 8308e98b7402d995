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
// 5. Once more, the name typed by an input method's insertText and the comment as a
//    composition and its commit: the same table.
// Exit code 0 when all hold, 1 on a failure, 77 (skipped) when Chromium or the driver is
// missing, unless VELUNOR_REQUIRE_WEB=1.
'use strict';
const fs = require('fs');
const path = require('path');
const support = require('./web_support');
const { decodePng, smallScoresTable, kArgs, kSeed, kToTheNameDialog, seedTable, storedTable,
        programFile, canvasShows, pressKey } = support;

const [site, nativeGame] = process.argv.slice(2).map((p) => path.resolve(p));
const playwright = support.driverOrSkip(site);
const scratch = support.scratchFolder();
const checker = support.makeChecker();
const check = checker.check;

const kToTheHallOfFame = 'wait 9000\nkey Return\nwait 3000\nkey Down Down Return\nwait 3000\n' +
                         'key Return\nwait 6000\nshot hall.png\n';
let listShots = '';
for (let ms = 100; ms <= 5000; ms += 100) listShots += 'wait 100\nshot list' + ms + '.png\n';

function runNative(name, script, table) {
  return support.runNative(scratch, nativeGame, name, script, table);
}

const scripts = {
  'game.txt': kToTheNameDialog,
  'hall.txt': kToTheHallOfFame,
};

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
// The name and the comment: as key events, or as an input method's text and composition.
async function enterResult(page, byInputMethod) {
  const cdp = await page.context().newCDPSession(page);
  await programFile(page, 'dialog.txt', 60);
  await page.waitForTimeout(300);
  if (byInputMethod) await cdp.send('Input.insertText', { text: 'Jö' });
  else await typeGerman(cdp, 'Jö');
  await pressKey(cdp, 'Enter', 'Enter', 13);
  await page.waitForTimeout(2500);
  if (byInputMethod) {
    await cdp.send('Input.imeSetComposition', { text: 'Ö', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: 'Öl', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: 'Öl' });
  } else {
    await typeGerman(cdp, 'Öl');
  }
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

  const server = await support.serve(site, scripts);
  const base = 'http://127.0.0.1:' + server.address().port;
  const profile = path.join(scratch, 'profile');
  const context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath: support.chromiumPath, headless: true, args: support.browserFlags(),
    viewport: { width: 960, height: 760 } });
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
    check(/eine Taste oder „Neu starten“ geht weiter/.test(await page.textContent('#halted')) &&
          await page.isVisible('#restart'), 'the last page says that a key or "Neu starten" goes on');
    await pressKey(cdp, ' ', 'Space', 32);
    await page.waitForFunction(() => /Code 0/.test(document.getElementById('ending').textContent),
                               null, { timeout: 15000 });
    check(await page.isVisible('#restart'), 'the page offers to start again once the program has ended');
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

    await seedTable(page, base, table);
    await page.goto(base + query + '&input=game.txt');
    await enterResult(page, true);
    await page.close();
    page = await context.newPage();
    check((await storedTable(page, base)).equals(expectedTable),
          'a name by insertText and a comment by composition are kept as typed keys are');
  } finally {
    await context.close();
    server.close();
  }
}

support.finish(main, checker, scratch);
