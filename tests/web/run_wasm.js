// Runs the browser build under node, headless, like the native program:
//   node --no-experimental-fetch run_wasm.js SITE [ARGUMENT...]
// in the game folder, with the VELUNOR_ variables of the environment. The folder's files are
// copied into the program's memory file system and every file it holds at the end is written
// back; standard output, standard error and the exit code are the program's own.
'use strict';
const fs = require('fs');
const path = require('path');

const site = path.resolve(process.argv[2]);
const args = process.argv.slice(3);
const folder = process.cwd();
const kFolder = '/game';
const wasm = fs.readFileSync(path.join(site, 'velunor.wasm'));
const createVelunor = require(path.join(site, 'velunor.js'));

const out = [];
const err = [];
let program = null;
let finished = false;

function finish(code) {
  if (finished) return;
  finished = true;
  fs.writeSync(1, Buffer.from(out));
  fs.writeSync(2, Buffer.from(err));
  // A file the program wrote but cannot be read back is a fault of the run, never a success.
  try {
    const FS = program.FS;
    const names = FS.readdir(kFolder).filter((name) => name !== '.' && name !== '..');
    for (const name of names)
      fs.writeFileSync(path.join(folder, name), FS.readFile(kFolder + '/' + name));
    for (const name of fs.readdirSync(folder))
      if (!names.includes(name)) fs.rmSync(path.join(folder, name), { force: true });
  } catch (error) {
    process.stderr.write('run_wasm: the files cannot be copied back: ' + error + '\n');
    process.exit(125);
  }
  process.exit(code);
}

createVelunor({
  arguments: args,
  wasmBinary: wasm,
  stdout: (byte) => { if (byte !== null) out.push(byte & 0xff); },
  stderr: (byte) => { if (byte !== null) err.push(byte & 0xff); },
  quit: (code) => finish(code),
  preRun: [(module) => {
    program = module;
    const FS = module.FS;
    FS.mkdir(kFolder);
    for (const name of fs.readdirSync(folder))
      FS.writeFile(kFolder + '/' + name, fs.readFileSync(path.join(folder, name)));
    FS.writeFile('/proc/self/exe', wasm);
    for (const [name, value] of Object.entries(process.env))
      if (name.startsWith('VELUNOR_')) module.ENV[name] = value;
    if (process.env.VELUNOR_INPUT) {
      FS.writeFile('/input.txt', fs.readFileSync(process.env.VELUNOR_INPUT));
      module.ENV.VELUNOR_INPUT = '/input.txt';
    }
    FS.chdir(kFolder);
  }],
});
