// The page around the program: fetches its files, keeps velunor.his and velunor.doc in
// IndexedDB, turns key events into PC keystrokes and shows its frames on the canvas.
'use strict';

// The program's PC keys by name, [character, scan code] (an extended key has character 0);
// the build fills them in from platform/pc_keys.h.
const kPcKeys = {/* PC keys */};
// The browser's names of the keys the page takes by name (F11 and F12 stay the browser's).
const kPageKeys = {
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home',
  End: 'End', PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del', F1: 'F1',
  F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5', F6: 'F6', F7: 'F7', F8: 'F8', F9: 'F9', F10: 'F10',
  Enter: 'Return', Escape: 'Esc', Backspace: 'Backspace', Tab: 'Tab',
};
// The events the program takes (platform/window/canvas_window.cpp, kPageEvents).
const kKind = { keyDown: 1, keyUp: 2, text: 3, pause: 4, focusLost: 5 };
const kKeptFiles = ['velunor.his', 'velunor.doc'];
const kFolder = '/game';

const velunorPage = {
  canvas: null,
  context: null,
  events: [],
  wake: null,
  keyIds: new Map(),
  program: null,
  db: null,
  ended: false,
  firstFrame: -1,
};

function pushEvent(event) {
  velunorPage.events.push(event);
  if (velunorPage.wake) {
    const wake = velunorPage.wake;
    velunorPage.wake = null;
    wake();
  }
}

function keyId(code) {
  if (!velunorPage.keyIds.has(code)) velunorPage.keyIds.set(code, velunorPage.keyIds.size + 1);
  return velunorPage.keyIds.get(code);
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.getElementById('stage').requestFullscreen().catch(() => {});
}

// A key with Ctrl, Alt or Meta is the browser's (Alt Gr types); so are F11, F12 and every key
// the game has no use for. Keys the game takes do nothing else in the page.
function onKeyDown(e) {
  if (velunorPage.ended) return;
  if (e.key === 'Enter' && e.altKey) {
    e.preventDefault();
    if (!e.repeat) toggleFullscreen();
    return;
  }
  const command = e.ctrlKey || e.metaKey || (e.altKey && !e.getModifierState('AltGraph'));
  if (command) return;
  let event = null;
  if (e.key === 'Pause') {
    event = { kind: kKind.pause };
  } else if (e.key in kPageKeys) {
    const [character, scan] = kPcKeys[kPageKeys[e.key]];
    event = { kind: kKind.keyDown, character, scan };
  } else if (Array.from(e.key).length === 1) {
    event = { kind: kKind.keyDown, givesText: true, text: e.key };
  }
  if (!event) return;
  e.preventDefault();
  if (e.repeat) return;  // the program repeats a held key itself, in program time
  event.keyId = keyId(e.code);
  if (event.givesText) {
    pushEvent({ kind: kKind.keyDown, keyId: event.keyId, givesText: true });
    pushEvent({ kind: kKind.text, text: event.text });
  } else {
    pushEvent(event);
  }
}

function onKeyUp(e) {
  pushEvent({ kind: kKind.keyUp, keyId: keyId(e.code) });
}

// What the program calls (platform/window/canvas_window.cpp).
const velunorCanvas = {
  busy: false,
  open() {
    return velunorPage.canvas ? 1 : 0;
  },
  nextEvent() {
    return velunorPage.events.shift() || null;
  },
  sleep(milliseconds) {
    if (velunorPage.events.length) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        velunorPage.wake = null;
        resolve();
      }, milliseconds);
      velunorPage.wake = () => {
        clearTimeout(timer);
        resolve();
      };
    });
  },
  // Rows first to last of the picture changed.
  show(rgba, width, height, first, last) {
    const canvas = velunorPage.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      first = 0;
      last = height - 1;
    }
    const picture = new ImageData(new Uint8ClampedArray(rgba), width, height);
    velunorPage.context.putImageData(picture, 0, 0, 0, first, width, last - first + 1);
    if (velunorPage.firstFrame < 0) velunorPage.firstFrame = performance.now();
  },
};

function openStore() {
  return new Promise((resolve) => {
    if (!window.indexedDB) return resolve(null);
    const request = indexedDB.open('velunor', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  });
}

function readStore(db) {
  return new Promise((resolve) => {
    const files = {};
    if (!db) return resolve(files);
    const transaction = db.transaction('files', 'readonly');
    const store = transaction.objectStore('files');
    for (const name of kKeptFiles) {
      const request = store.get(name);
      request.onsuccess = () => {
        if (request.result) files[name] = new Uint8Array(request.result);
      };
    }
    transaction.oncomplete = () => resolve(files);
    transaction.onerror = () => resolve(files);
  });
}

// One transaction, committed at once: the page may be gone a moment later, and a write that
// waits for a later turn of the event loop is lost with it.
function keepFiles() {
  const { db, program } = velunorPage;
  if (!db || !program) return;
  const transaction = db.transaction('files', 'readwrite');
  const store = transaction.objectStore('files');
  for (const name of kKeptFiles) {
    try {
      store.put(program.FS.readFile(kFolder + '/' + name), name);
    } catch (missing) {
      // not written in this run: the stored copy stays
    }
  }
  if (transaction.commit) transaction.commit();
}

function onPageHidden() {
  const program = velunorPage.program;
  if (!program || velunorPage.ended) return;
  velunorCanvas.busy = true;
  try {
    program._VelunorPageHidden();
  } catch (ending) {
    // a failed save ends the program, which reports itself through onExit
  }
  velunorCanvas.busy = false;
  keepFiles();
}

function showEnd(text) {
  if (velunorPage.ended) return;
  velunorPage.ended = true;
  keepFiles();
  document.getElementById('ending').textContent = text;
  document.getElementById('ended').hidden = false;
  document.getElementById('restart').focus();
}

async function fetchBytes(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(name + ': ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

// ?args=no_intro+0 is the command line, ?seed=N the random seed and ?input=NAME an input script
// on the same site, as VELUNOR_SEED and VELUNOR_INPUT give them natively.
async function startVelunor() {
  const params = new URLSearchParams(location.search);
  velunorPage.canvas = document.getElementById('screen');
  velunorPage.context = velunorPage.canvas.getContext('2d');
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    velunorPage.canvas.focus();
  });
  document.getElementById('restart').addEventListener('click', () => location.reload());
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  // As in the native window, the program halts while the page is not in front, until a key.
  window.addEventListener('blur', () => {
    for (const id of velunorPage.keyIds.values()) pushEvent({ kind: kKind.keyUp, keyId: id });
    pushEvent({ kind: kKind.focusLost });
  });
  window.addEventListener('pagehide', onPageHidden);
  // The program's end unwinds its stack as an ExitStatus, reported through onExit: no error.
  const isEnd = (what) => what && what.name === 'ExitStatus';
  window.addEventListener('error', (e) => isEnd(e.error) && e.preventDefault());
  window.addEventListener('unhandledrejection', (e) => isEnd(e.reason) && e.preventDefault());
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') onPageHidden();
  });

  const input = params.get('input');
  const inputUrl = input ? new URL(input, location.href) : null;
  const [wasm, data, driver, script, db] = await Promise.all([
    fetchBytes('velunor.wasm'), fetchBytes('velunor.dat'), fetchBytes('velunor.bgi'),
    inputUrl && inputUrl.origin === location.origin ? fetchBytes(inputUrl.href) : null,
    openStore(),
  ]);
  velunorPage.db = db;
  const kept = await readStore(db);
  const args = (params.get('args') || '').split(' ').filter((word) => word.length > 0);
  const seed = params.get('seed');
  velunorPage.canvas.focus();
  createVelunor({
    arguments: args,
    wasmBinary: wasm,
    velunorCanvas,
    preRun: [(module) => {
      velunorPage.program = module;
      const FS = module.FS;
      FS.mkdir(kFolder);
      FS.writeFile(kFolder + '/velunor.dat', data);
      FS.writeFile(kFolder + '/velunor.bgi', driver);
      for (const name of Object.keys(kept)) FS.writeFile(kFolder + '/' + name, kept[name]);
      // The start-up check reads the program file: here it is the wasm the page runs.
      FS.writeFile('/proc/self/exe', wasm);
      if (script) {
        FS.writeFile('/input.txt', script);
        module.ENV.VELUNOR_INPUT = '/input.txt';
      }
      if (seed !== null) module.ENV.VELUNOR_SEED = seed;
      FS.chdir(kFolder);
    }],
    onExit: (code) => showEnd('Programm beendet (Code ' + code + ').'),
    onAbort: (what) => showEnd('Programm abgebrochen: ' + what),
  });
}
