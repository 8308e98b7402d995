// The page around the program: fetches its files, keeps velunor.his and velunor.doc in
// IndexedDB, turns keys, touches, typed text and game pads into PC keystrokes and shows its
// frames on the canvas. Whatever fails is said on the page, in German.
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
const kKind = { keyDown: 1, keyUp: 2, text: 3, pause: 4, focusLost: 5, redraw: 6 };
const kKeptFiles = ['velunor.his', 'velunor.doc'];
const kTableFile = 'velunor.his';
const kFolder = '/game';
// The build writes the site's files with their sizes here, for the loading indicator.
const kSiteFiles = {/* site files */};
const kNotKept = 'Ergebnisse werden in diesem Browser nicht gespeichert.';

const velunorPage = {
  view: null,
  viewContext: null,
  picture: null,  // ImageData over the program's picture in its memory
  area: [640, 480],
  events: [],
  wake: null,
  keyIds: new Map(),
  program: null,
  running: false,
  db: null,
  channel: null,
  quiet: false,      // the page itself writes a file into the program's folder
  replacing: false,  // the stored table is being replaced: this run saves nothing more
  damagedTable: false,
  ended: false,
  firstFrame: -1,
  frames: 0,  // handed to the browser, for make bench
};

function $(id) {
  return document.getElementById(id);
}

// A failure the player must see: the page says what failed, never a black page.
function showMessage(text, withMenu) {
  const box = $('message');
  box.textContent = text;
  box.hidden = false;
  $('loading').hidden = true;
  if (withMenu) $('menu').open = true;
}

function showNotice(text) {
  $('notice').textContent = text;
  $('notice').hidden = false;
}

function pushEvent(event) {
  if (velunorPage.ended) return;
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

// The key event of a key by its name (KeyboardEvent.key); null when the game has no use for it.
function keyEvent(key) {
  if (key === 'Pause') return { kind: kKind.pause };
  if (key in kPageKeys) {
    const [character, scan] = kPcKeys[kPageKeys[key]];
    return { kind: kKind.keyDown, character, scan };
  }
  if (Array.from(key).length === 1) return { kind: kKind.keyDown, givesText: true, text: key };
  return null;
}

// One key pressed, by whatever source: the program repeats it while it is held.
function pressKey(event, id) {
  if (event.kind !== kKind.keyDown) {
    pushEvent(event);
    return;
  }
  const down = { kind: kKind.keyDown, keyId: id, character: event.character, scan: event.scan };
  if (event.givesText) {
    pushEvent({ kind: kKind.keyDown, keyId: id, givesText: true });
    pushEvent({ kind: kKind.text, text: event.text });
  } else {
    pushEvent(down);
  }
}

function releaseKey(id) {
  pushEvent({ kind: kKind.keyUp, keyId: id });
}

// Text without a key of its own (an input method, a soft keyboard, a paste) is typed once,
// through the program's code page 437 mapping as the native window types it. A text event
// holds at most 15 bytes, so a word comes a character at a time.
function typeText(text) {
  for (const character of text || '') pushEvent({ kind: kKind.text, text: character });
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else $('stage').requestFullscreen().catch(() => {});
}

function focusInput() {
  if (!velunorPage.touch) $('type').focus({ preventScroll: true });
}

// A key with Ctrl, Alt or Meta is the browser's (Alt Gr types); so are F11, F12 and every key
// the game has no use for. Keys the game takes do nothing else in the page. A key an input
// method handles (Android's soft keyboard sends 229 and then the text) is left to it.
function onKeyDown(e) {
  if (velunorPage.ended) {
    if (!e.repeat && velunorPage.running === false && velunorPage.mayRestart) location.reload();
    return;
  }
  if (e.key === 'Enter' && e.altKey) {
    e.preventDefault();
    if (!e.repeat) toggleFullscreen();
    return;
  }
  if (e.isComposing || e.keyCode === 229 || e.key === 'Unidentified' || e.key === 'Process') return;
  const command = e.ctrlKey || e.metaKey || (e.altKey && !e.getModifierState('AltGraph'));
  if (command) return;
  const event = keyEvent(e.key);
  if (!event) return;
  e.preventDefault();
  if (e.repeat) return;  // the program repeats a held key itself, in program time
  pressKey(event, keyId(e.code || e.key));
}

function onKeyUp(e) {
  releaseKey(keyId(e.code || e.key));
}

// The text field that input methods and the soft keyboard write into; what arrives is typed
// and the field is emptied again.
function listenForText() {
  const field = $('type');
  let composing = false;
  field.addEventListener('compositionstart', () => { composing = true; });
  field.addEventListener('compositionend', (e) => {
    composing = false;
    typeText(e.data);
    field.value = '';
  });
  field.addEventListener('beforeinput', (e) => {
    if (e.inputType === 'insertText' || e.inputType === 'insertReplacementText' ||
        e.inputType === 'insertFromPaste') {
      const text = e.data ?? (e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
      if (!e.isComposing && !composing) {
        // Android's browser may not let the page cancel it: the text then lands in the field,
        // and the input event types it.
        e.preventDefault();
        if (e.defaultPrevented) typeText(text);
      }
    } else if (e.inputType === 'deleteContentBackward' && !composing) {
      e.preventDefault();
      const id = keyId('Backspace');
      pressKey(keyEvent('Backspace'), id);
      releaseKey(id);
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      e.preventDefault();
      const id = keyId('Enter');
      pressKey(keyEvent('Enter'), id);
      releaseKey(id);
    }
  });
  // Browsers without beforeinput, or text that was not cancelled: what the field holds.
  field.addEventListener('input', (e) => {
    if (composing || e.isComposing || !field.value) return;
    typeText(field.value);
    field.value = '';
  });
}

// The on-screen keys: the first touch shows them. Each types as its key of the keyboard, held
// as long as the finger stays on it.
function listenForTouch() {
  const show = () => {
    if (velunorPage.touch) return;
    velunorPage.touch = true;
    $('keys').hidden = false;
    $('stage').classList.add('touch');
    fitView();
  };
  window.addEventListener('touchstart', show, { passive: true });
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch' || e.pointerType === 'pen') show();
    else if (e.target === velunorPage.view) { e.preventDefault(); focusInput(); }
  });
  for (const button of $('keys').querySelectorAll('button[data-key]')) {
    const key = button.dataset.key;
    const id = keyId('touch ' + key);
    let down = false;
    const release = () => {
      if (!down) return;
      down = false;
      button.classList.remove('down');
      releaseKey(id);
    };
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (down) return;
      down = true;
      button.classList.add('down');
      try { button.setPointerCapture(e.pointerId); } catch (lost) { /* already gone */ }
      pressKey(keyEvent(key), id);
    });
    for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(end, release);
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }
  // The soft keyboard comes up for a focused text field, and only from the player's own touch.
  $('keyboard').addEventListener('click', () => {
    const field = $('type');
    if (document.activeElement === field) field.blur();
    else field.focus({ preventScroll: true });
  });
}

// Game pads through the Gamepad API, as the native window reads them: the D-pad and the left
// stick are the cursor keys, the south button Return, the east button Esc, Start pauses. The
// stick counts as pushed beyond half its travel and as let go once back inside a quarter.
const kPadButtons = [[12, 'ArrowUp'], [13, 'ArrowDown'], [14, 'ArrowLeft'], [15, 'ArrowRight'],
                     [0, 'Enter'], [1, 'Escape']];
const kPadStart = 9;
const kStickPressed = 0.5, kStickReleased = 0.25;
const kStickKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'];
const pads = { timer: 0, state: new Map() };

function stickDirection(pad, last) {
  const x = pad.axes[0] || 0, y = pad.axes[1] || 0;
  const lean = Math.max(Math.abs(x), Math.abs(y));
  const direction = Math.abs(x) > Math.abs(y) ? (x < 0 ? 2 : 3) : (y < 0 ? 0 : 1);
  if (lean >= kStickPressed) return direction;
  if (direction === last && lean > kStickReleased) return last;
  return -1;
}

function readPads() {
  const list = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter(Boolean) : [];
  const seen = new Set();
  for (const pad of list) {
    seen.add(pad.index);
    if (!pads.state.has(pad.index)) pads.state.set(pad.index, { buttons: new Set(), stick: -1 });
    const state = pads.state.get(pad.index);
    const pressed = (i) => pad.buttons[i] && (pad.buttons[i].pressed || pad.buttons[i].value > 0.5);
    for (const [button, key] of kPadButtons) {
      const id = keyId('pad ' + pad.index + ' ' + button);
      if (pressed(button) && !state.buttons.has(button)) {
        state.buttons.add(button);
        pressKey(keyEvent(key), id);
      } else if (!pressed(button) && state.buttons.has(button)) {
        state.buttons.delete(button);
        releaseKey(id);
      }
    }
    if (pressed(kPadStart) && !state.buttons.has(kPadStart)) {
      state.buttons.add(kPadStart);
      pushEvent({ kind: kKind.pause });
    } else if (!pressed(kPadStart)) {
      state.buttons.delete(kPadStart);
    }
    const direction = stickDirection(pad, state.stick);
    if (direction !== state.stick) {
      if (state.stick >= 0) releaseKey(keyId('pad ' + pad.index + ' stick ' + state.stick));
      state.stick = direction;
      if (direction >= 0)
        pressKey(keyEvent(kStickKeys[direction]), keyId('pad ' + pad.index + ' stick ' + direction));
    }
  }
  // A pad pulled out lets go of what it held.
  for (const [index, state] of pads.state) {
    if (seen.has(index)) continue;
    for (const button of state.buttons) releaseKey(keyId('pad ' + index + ' ' + button));
    if (state.stick >= 0) releaseKey(keyId('pad ' + index + ' stick ' + state.stick));
    pads.state.delete(index);
  }
  return list.length > 0;
}

// The pads are read 60 times a second, and only while one is plugged in.
function watchPads() {
  if (pads.timer) return;
  pads.timer = setInterval(() => {
    if (!readPads()) {
      clearInterval(pads.timer);
      pads.timer = 0;
    }
  }, 16);
}

// The 4:3 area for the picture, in screen pixels: the program enlarges its picture to it as
// the native window's sharp scaler does (every game pixel the same size on screen), and the
// canvas is shown one to one. A change of size asks the program for a new picture; until it
// comes, the old one is stretched.
function fitView() {
  const view = velunorPage.view;
  if (!view) return;
  const box = $('picture').getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(4, Math.floor(box.width * ratio));
  const height = Math.max(3, Math.floor(box.height * ratio));
  let w = width, h = Math.floor(width * 3 / 4);
  if (h > height) h = height, w = Math.floor(height * 4 / 3);
  view.style.width = w / ratio + 'px';
  view.style.height = h / ratio + 'px';
  if (velunorPage.area[0] === w && velunorPage.area[1] === h) return;
  velunorPage.area = [w, h];
  if (velunorPage.running) pushEvent({ kind: kKind.redraw });
}

// The picture the program showed last, at its own size (its tests compare it).
function shownPicture() {
  const program = velunorPage.program;
  if (!program || !velunorPage.running && !velunorPage.ended) return null;
  const at = program._VelunorShownPicture() >> 2;
  const width = program.HEAPU32[at], height = program.HEAPU32[at + 1];
  return { width, height, data: program.HEAPU8.slice(4 * at + 8, 4 * at + 8 + 4 * width * height) };
}

// What the program calls (platform/window/canvas_window.cpp).
const velunorCanvas = {
  busy: false,
  open() {
    return velunorPage.view ? 1 : 0;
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
  area() {
    return velunorPage.area;
  },
  // The picture lies in the program's memory (buffer, from byte at); parts holds x, y, width,
  // height of each rectangle that changed. One ImageData over the whole picture is kept until
  // the memory grows or the picture moves, and each part is put from it: the browser copies
  // only that part.
  show(buffer, at, width, height, parts) {
    const view = velunorPage.view, context = velunorPage.viewContext;
    let picture = velunorPage.picture;
    if (!picture || picture.data.buffer !== buffer || picture.data.byteOffset !== at ||
        picture.width !== width || picture.height !== height) {
      picture = new ImageData(new Uint8ClampedArray(buffer, at, 4 * width * height), width, height);
      velunorPage.picture = picture;
    }
    if (view.width !== width || view.height !== height) {
      view.width = width;
      view.height = height;
      context.putImageData(picture, 0, 0);
    } else {
      for (let i = 0; i + 3 < parts.length; i += 4)
        context.putImageData(picture, 0, 0, parts[i], parts[i + 1], parts[i + 2], parts[i + 3]);
    }
    ++velunorPage.frames;
    if (velunorPage.firstFrame < 0) {
      velunorPage.firstFrame = performance.now();
      $('loading').hidden = true;
    }
  },
  // The window's title says when the program halts: paused, or at its last page.
  title(text) {
    document.title = text;
    const halted = $('halted');
    if (text.endsWith(' - Pause')) {
      halted.textContent = 'Pause: eine Taste spielt weiter.';
    } else if (/ - beendet( |$)/.test(text)) {
      halted.textContent = 'Das Programm ist am Ende: eine Taste oder „Neu starten“ geht weiter.';
      $('ending').textContent = '';
      $('ended').hidden = false;
      if (velunorPage.damagedTable) showDamaged();
    } else {
      halted.hidden = true;
      return;
    }
    halted.hidden = false;
  },
};

// IndexedDB: null when the browser refuses it or has none; the game runs on without it.
function openStore() {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), 5000);
    const done = (db) => {
      clearTimeout(timer);
      resolve(db);
    };
    try {
      if (!window.indexedDB) return done(null);
      const request = indexedDB.open('velunor', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains('files')) {
          db.close();
          return done(null);
        }
        done(db);
      };
      request.onerror = () => done(null);
      request.onblocked = () => done(null);
    } catch (refused) {
      done(null);
    }
  });
}

// A stored value that is no byte buffer is a damaged file: the program reads it as one.
function storedBytes(value) {
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  return new Uint8Array(0);
}

function readStore(db) {
  return new Promise((resolve) => {
    const files = {};
    if (!db) return resolve(files);
    try {
      const transaction = db.transaction('files', 'readonly');
      const store = transaction.objectStore('files');
      for (const name of kKeptFiles) {
        const request = store.get(name);
        request.onsuccess = () => {
          if (request.result !== undefined) files[name] = storedBytes(request.result);
        };
      }
      transaction.oncomplete = () => resolve(files);
      transaction.onerror = () => resolve(files);
    } catch (refused) {
      resolve(files);
    }
  });
}

// Every change to the stored files goes in one transaction, committed at once: the page may be
// gone a moment later, and a write that waits for a later turn of the event loop is lost.
function writeStore(puts, deletes) {
  const db = velunorPage.db;
  if (!db) return Promise.resolve(false);
  return new Promise((resolve) => {
    try {
      const transaction = db.transaction('files', 'readwrite');
      const store = transaction.objectStore('files');
      for (const [name, bytes] of Object.entries(puts)) store.put(bytes, name);
      for (const name of deletes) store.delete(name);
      transaction.oncomplete = () => resolve(true);
      transaction.onerror = transaction.onabort = () => resolve(false);
      if (transaction.commit) transaction.commit();
    } catch (failed) {
      resolve(false);
    }
  });
}

function programFile(name) {
  try {
    return velunorPage.program.FS.readFile(kFolder + '/' + name);
  } catch (missing) {
    return null;
  }
}

// The program's files as it left them go to IndexedDB, and to the other tabs of the game: the
// program's save merges what it finds in its folder, so no tab drops another's result.
function keepFiles(names) {
  if (!velunorPage.program || velunorPage.replacing) return;
  const puts = {};
  for (const name of names) {
    const bytes = programFile(name);
    if (bytes) puts[name] = bytes;
  }
  if (!Object.keys(puts).length) return;
  writeStore(puts, []);
  if (velunorPage.channel) velunorPage.channel.postMessage({ files: puts });
}

function onOtherTabsFiles(message) {
  const program = velunorPage.program;
  if (!program || velunorPage.ended || velunorPage.replacing || !message || !message.files) return;
  velunorPage.quiet = true;
  try {
    for (const [name, bytes] of Object.entries(message.files))
      if (kKeptFiles.includes(name)) program.FS.writeFile(kFolder + '/' + name, bytes);
  } catch (failed) {
    // the folder is gone with the program: nothing to merge into
  }
  velunorPage.quiet = false;
}

// Whenever the program writes one of its kept files, the page stores it at once.
function watchWrites(FS) {
  const kept = (path) => {
    if (typeof path !== 'string' || velunorPage.quiet) return null;
    const slash = path.lastIndexOf('/');
    const name = path.slice(slash + 1);
    return path.slice(0, slash) === kFolder && kKeptFiles.includes(name) ? name : null;
  };
  const close = FS.close;
  FS.close = function (stream) {
    const written = stream && (stream.flags & 3) !== 0;
    const path = stream && stream.path;
    const result = close.apply(this, arguments);
    const name = written && kept(path);
    if (name) keepFiles([name]);
    return result;
  };
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    const name = kept(to);
    if (name) keepFiles([name]);
    return result;
  };
}

function onPageHidden() {
  const program = velunorPage.program;
  if (!program || !velunorPage.running || velunorPage.replacing) return;
  velunorCanvas.busy = true;
  try {
    program._VelunorPageHidden();
  } catch (ending) {
    // a failed save ends the program, which reports itself through onExit
  }
  velunorCanvas.busy = false;
  keepFiles(kKeptFiles);
}

function showEnd(text, code) {
  if (velunorPage.ended) return;
  velunorPage.ended = true;
  velunorPage.running = false;
  keepFiles(kKeptFiles);
  $('halted').hidden = true;
  $('ending').textContent = text;
  $('ended').hidden = false;
  $('restart').focus();
  // Only a key pressed after the end starts again, not the one that ended it.
  setTimeout(() => { velunorPage.mayRestart = true; }, 500);
  if (code !== 0 && velunorPage.damagedTable) showDamaged();
  else if (code !== 0) $('menu').open = true;
}

// A web player has no file to delete: the menu is the way out of a damaged table.
function showDamaged() {
  showMessage('Die in diesem Browser gespeicherte Bestenliste ist beschädigt. Im Menü lässt ' +
              'sie sich herunterladen, durch eine andere ersetzen oder löschen.', true);
}

// The page menu: the table as a file, a file as the table, or no table. A replaced table goes
// through the program's own checks at the next start.
async function currentTable() {
  if (velunorPage.running || velunorPage.ended) {
    const bytes = programFile(kTableFile);
    if (bytes) return bytes;
  }
  return (await readStore(velunorPage.db))[kTableFile] || null;
}

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

async function replaceTable(bytes) {
  if (!velunorPage.db) {
    showMessage(kNotKept);
    return;
  }
  velunorPage.replacing = true;
  const done = await writeStore(bytes ? { [kTableFile]: bytes } : {}, bytes ? [] : [kTableFile]);
  if (!done) {
    velunorPage.replacing = false;
    showMessage('Die Bestenliste konnte in diesem Browser nicht gespeichert werden.');
    return;
  }
  if (velunorPage.channel) velunorPage.channel.postMessage({ replaced: true });
  location.reload();
}

// code page 437 as Unicode, for reading the manual on the page.
function cp437ToText(bytes) {
  const high = 'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧' +
               '╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';
  let text = '';
  for (const b of bytes) text += b < 128 ? String.fromCharCode(b) : high[b - 128];
  return text;
}

function listenToMenu() {
  $('download').addEventListener('click', async () => {
    $('menu').open = false;
    const bytes = await currentTable();
    if (bytes) download(bytes, kTableFile, 'application/octet-stream');
    else showMessage('Es gibt noch keine Bestenliste in diesem Browser.');
  });
  $('load').addEventListener('click', () => $('load-file').click());
  $('load-file').addEventListener('change', async () => {
    const file = $('load-file').files[0];
    if (file) await replaceTable(new Uint8Array(await file.arrayBuffer()));
  });
  $('delete').addEventListener('click', async () => {
    if (confirm('Die Bestenliste in diesem Browser löschen?')) await replaceTable(null);
  });
  $('manual').addEventListener('click', async () => {
    $('menu').open = false;
    const bytes = programFile('velunor.doc') || (await readStore(velunorPage.db))['velunor.doc'];
    if (!bytes) return showMessage('Die Anleitung entsteht beim ersten Start des Spiels.');
    download(cp437ToText(bytes), 'velunor.txt', 'text/plain;charset=utf-8');
  });
}

// The files arrive with a loading indicator; a file that does not come is named on the page.
const loading = { total: 0, received: 0 };
for (const size of Object.values(kSiteFiles)) loading.total += size;

function progress(bytes) {
  loading.received += bytes;
  const bar = $('progress');
  if (loading.total > 0) bar.value = Math.min(1, loading.received / loading.total);
  else bar.removeAttribute('value');
}

class LoadError extends Error {}

async function fetchBytes(name, what) {
  let response;
  try {
    // Without the service worker the browser's cache must not give an old file beside new ones.
    response = await fetch(name, { cache: 'no-cache' });
  } catch (offline) {
    throw new LoadError((what || name) + ' konnte nicht geladen werden (keine Verbindung zum Server).');
  }
  if (!response.ok)
    throw new LoadError((what || name) + ' konnte nicht geladen werden (Fehler ' + response.status + ').');
  if (!response.body || !response.body.getReader) {
    const bytes = new Uint8Array(await response.arrayBuffer());
    progress(bytes.length);
    return bytes;
  }
  const reader = response.body.getReader();
  const parts = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    length += value.length;
    progress(value.length);
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const part of parts) bytes.set(part, at), at += part.length;
  return bytes;
}

function loadScript(source) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    script.src = url;
    script.onload = () => resolve();
    script.onerror = () => reject(new LoadError('velunor.js konnte nicht ausgeführt werden.'));
    document.head.appendChild(script);
  });
}

function registerServiceWorker() {
  if (!('serviceWorker' in navigator) || location.protocol !== 'http:' && location.protocol !== 'https:')
    return;
  navigator.serviceWorker.register('sw.js').then((registration) => {
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      if (!worker || !navigator.serviceWorker.controller) return;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed')
          showNotice('Eine neue Fassung ist geladen; sie gilt, sobald alle VELUNOR-Seiten geschlossen sind.');
      });
    });
  }).catch(() => {});
}

function listen() {
  $('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    focusInput();
  });
  $('restart').addEventListener('click', () => location.reload());
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  // As in the native window, the program halts while the page is not in front, until a key.
  window.addEventListener('blur', () => {
    for (const id of velunorPage.keyIds.values()) releaseKey(id);
    pushEvent({ kind: kKind.focusLost });
  });
  window.addEventListener('pagehide', onPageHidden);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') onPageHidden();
  });
  window.addEventListener('resize', fitView);
  document.addEventListener('fullscreenchange', fitView);
  window.addEventListener('gamepadconnected', watchPads);
  // The program's end unwinds its stack as an ExitStatus, reported through onExit: no error.
  const isEnd = (what) => what && what.name === 'ExitStatus';
  window.addEventListener('error', (e) => {
    if (isEnd(e.error)) e.preventDefault();
    else if (!velunorPage.running && !velunorPage.ended)
      showMessage('Die Seite hat einen Fehler: ' + (e.message || e.error));
  });
  window.addEventListener('unhandledrejection', (e) => isEnd(e.reason) && e.preventDefault());
  listenForText();
  listenForTouch();
  listenToMenu();
}

// ?args=no_intro+0 is the command line, ?seed=N the random seed and ?input=NAME an input script
// on the same site, as VELUNOR_SEED and VELUNOR_INPUT give them natively.
async function startVelunor() {
  const params = new URLSearchParams(location.search);
  velunorPage.view = $('view');
  // Opaque, the browser copies the picture without blending it; desynchronized, a frame goes
  // to the screen straight away, without a frame of the whole page being made for it.
  velunorPage.viewContext = velunorPage.view.getContext('2d', { alpha: false, desynchronized: true });
  listen();
  fitView();
  if (location.protocol === 'file:') {
    showMessage('Die Seite ist als Datei geöffnet: VELUNOR braucht einen Webserver, der sie ' +
                'ausliefert (zum Beispiel „make web-play“).');
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage('Dieser Browser kann kein WebAssembly: VELUNOR läuft hier nicht. Ein aktueller ' +
                'Browser, oder WebAssembly in seinen Einstellungen erlaubt, hilft.');
    return;
  }
  registerServiceWorker();
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  if (navigator.getGamepads && readPads()) watchPads();

  const input = params.get('input');
  const inputUrl = input ? new URL(input, location.href) : null;
  let files;
  try {
    if (inputUrl && inputUrl.origin !== location.origin)
      throw new LoadError('Das Eingabeskript ' + input + ' liegt nicht auf dieser Seite.');
    files = await Promise.all([
      fetchBytes('velunor.wasm'), fetchBytes('velunor.dat'), fetchBytes('velunor.bgi'),
      fetchBytes('velunor.js'),
      inputUrl ? fetchBytes(inputUrl.href, 'Das Eingabeskript ' + input) : null,
      openStore(),
    ]);
    await loadScript(files[3]);
  } catch (error) {
    showMessage(error instanceof LoadError ? error.message : 'Das Laden ist gescheitert: ' + error);
    return;
  }
  const [wasm, data, driver, , script, db] = files;
  velunorPage.db = db;
  if (!db) showNotice(kNotKept);
  if (typeof BroadcastChannel === 'function') {
    velunorPage.channel = new BroadcastChannel('velunor');
    velunorPage.channel.onmessage = (e) => onOtherTabsFiles(e.data);
  }
  const kept = await readStore(db);
  if (kept[kTableFile] && kept[kTableFile].length < 407) velunorPage.damagedTable = true;
  const args = (params.get('args') || '').split(' ').filter((word) => word.length > 0);
  const seed = params.get('seed');
  focusInput();
  velunorPage.running = true;
  try {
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
        watchWrites(FS);
      }],
      onExit: (code) => showEnd('Programm beendet (Code ' + code + ').', code),
      onAbort: (what) => {
        showEnd('Programm abgebrochen.', -1);
        showMessage('Das Programm ist abgebrochen: ' + what);
      },
    }).catch((error) => {
      velunorPage.running = false;
      showMessage('Das Programm konnte nicht starten: ' + error);
    });
  } catch (error) {
    velunorPage.running = false;
    showMessage('Das Programm konnte nicht starten: ' + error);
  }
}

startVelunor();
