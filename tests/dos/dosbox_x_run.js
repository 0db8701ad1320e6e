// Runs one batch file under DOSBox-X (the dosboxXNode backend of the npm package `emulators`,
// WebAssembly under Node.js) on a host directory as drive C:, and writes C: back into it.
//
//   node dosbox_x_run.js DRIVE_DIRECTORY BATCH [CPUTYPE]
//
// CPUTYPE, when given, is the [cpu] section's cputype (8086, 286, ...); the default is the
// engine's own.
//
// Every file below DRIVE_DIRECTORY goes into the emulator's file system, whose current
// directory is mounted as C:. Empty directories cannot travel that way, so the autoexec makes
// them with MD (their names must be 8.3 names), then runs `COMMAND /C BATCH` and echoes a token
// made for this run. EXIT does not end the engine, so the token on DOS's console output is the
// sign that the batch is over. Then C: replaces the contents of DRIVE_DIRECTORY; what a run
// writes straight to video memory is not in the console output, so tests read screens with
// SCRDUMP instead.
//
// Standard output receives the console output (with the engine's ANSI codes). Exit status:
// 0 when the batch ended, 3 when the engine trapped (a WebAssembly RuntimeError such as
// "unreachable"; nothing is written back), 1 for any other failure. The caller kills a run that
// never ends. The package's internals are what reads C: back (`transport.module.FS`) and what
// keeps the glue from yielding by the host's clock (its module loader and `Module.last_wakeup`,
// below), reasons why its version is pinned.
"use strict";

const fs = require("fs");
const path = require("path");
const crypto = require("crypto");

require("emulators");
const emulators = global.emulators;
emulators.pathPrefix = path.dirname(require.resolve("emulators")) + "/";

const TRAP_STATUS = 3;
const ENGINE_FOLDER = ".jsdos";

// The files of a host tree as bundle entries, and the directories with no file anywhere below
// them, parents first; says whether the tree holds a file.
function readTree(root, prefix, files, emptyDirectories) {
  const place = emptyDirectories.length;
  let holdsFile = false;
  for (const name of fs.readdirSync(path.join(root, prefix)).sort()) {
    const relative = prefix === "" ? name : prefix + "/" + name;
    if (fs.statSync(path.join(root, relative)).isDirectory()) {
      holdsFile = readTree(root, relative, files, emptyDirectories) || holdsFile;
    } else {
      // A copy: the engine sends a view's whole ArrayBuffer, and small Buffers share a pool.
      const contents = new Uint8Array(fs.readFileSync(path.join(root, relative)));
      files.push({ path: relative, contents });
      holdsFile = true;
    }
  }
  if (!holdsFile && prefix !== "") {
    emptyDirectories.splice(place, 0, prefix);
  }
  return holdsFile;
}

const DOS_NAME = /^[A-Z0-9_$~!#%&'(){}^@`-]{1,8}(\.[A-Z0-9_$~!#%&'(){}^@`-]{1,3})?$/i;

function makeDirectoryLine(directory) {
  if (!directory.split("/").every((name) => DOS_NAME.test(name))) {
    throw new Error("an empty directory needs 8.3 names to reach DOSBox-X: " + directory);
  }
  return "MD " + directory.replace(/\//g, "\\");
}

// A fixed count of instructions per emulated millisecond, about a 386's 8 MIPS, rather than
// "max", which follows the host's speed: with it the engine's timer interrupts fall between
// other instructions whenever the host is busy, and it trapped far more often on busy cores.
const CYCLES = "fixed 8000";

function config(makeDirectories, batch, token, cputype) {
  return ["[dosbox]", "fastbioslogo=true", "startbanner=false", "[cpu]", "cycles=" + CYCLES,
    ...(cputype ? ["cputype=" + cputype] : []), "[mixer]", "nosound=true", "[speaker]",
    "pcspeaker=false", "[autoexec]", "@echo off",
    "mount c .", "c:", ...makeDirectories,
    "COMMAND /C " + batch, "echo " + token, ""].join("\n");
}

// C: as the emulator left it, in place of the host tree's contents.
function writeBack(FS, root) {
  for (const name of fs.readdirSync(root)) {
    fs.rmSync(path.join(root, name), { recursive: true, force: true });
  }
  const copy = (relative) => {
    for (const name of FS.readdir(relative)) {
      if (name === "." || name === ".." ||
          (relative === "." && name === ENGINE_FOLDER)) {
        continue;
      }
      const inner = relative + "/" + name;
      const host = path.join(root, inner);
      if (FS.isDir(FS.stat(inner).mode)) {
        fs.mkdirSync(host);
        copy(inner);
      } else {
        fs.writeFileSync(host, FS.readFile(inner));
      }
    }
  };
  copy(".");
}

// A trap of the WebAssembly engine itself: "unreachable", or "null function or function
// signature mismatch" (seen when a program that wrote to a redirected file ends).
function failOnTrap(error) {
  const text = String(error && error.stack ? error.stack : error);
  process.stderr.write(text + "\n");
  process.exit(error instanceof WebAssembly.RuntimeError ? TRAP_STATUS : 1);
}

// The package's glue yields to Node's event loop (Asyncify) at each sleep that the engine lets it
// skip, once 24 ms of the host's time have passed since the last wake-up (Module.last_wakeup);
// the sleeps of a guest that waits are never skipped. Such a sleep also comes in a nested run of
// the machine, as the console device calls the video BIOS for an ANSI escape
// (device_CON::ESC_BRACKET_J, Real_INT10_SetCursorPos, CALLBACK_RunRealInt), and the engine
// cannot rewind into that frame: "unreachable" in device_CON::Write. Whether it yielded there
// followed the host's clock, so busy cores trapped it more. With a last wake-up that is never
// behind the clock the engine yields only where the guest waits.
async function yieldOnlyWhereTheGuestWaits() {
  const loader = await (await emulators.wasmModules()).dosboxx();
  const instantiate = loader.instantiate.bind(loader);
  loader.instantiate = (module) => {
    Object.defineProperty(module, "last_wakeup", { get: () => Infinity, set: () => {} });
    return instantiate(module);
  };
}

async function main() {
  const [root, batch, cputype] = process.argv.slice(2);
  await yieldOnlyWhereTheGuestWaits();
  const files = [];
  const emptyDirectories = [];
  readTree(root, "", files, emptyDirectories);
  const token = "END-OF-RUN-" + crypto.randomBytes(8).toString("hex");
  const ci = await emulators.dosboxXNode(
    [config(emptyDirectories.map(makeDirectoryLine), batch, token, cputype), ...files]);
  let output = "";
  ci.events().onStdout((text) => {
    output += text;
    const end = output.indexOf(token);
    if (end >= 0) {
      writeBack(ci.transport.module.FS, root);
      process.stdout.write(output.slice(0, end));
      process.exit(0);
    }
  });
}

process.on("uncaughtException", failOnTrap);
process.on("unhandledRejection", failOnTrap);
main().catch(failOnTrap);
