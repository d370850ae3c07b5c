'use strict';
// Runs a program in a private tmux server for end-to-end tests: start it in a pane of a given
// size with a temporary HOME, send keys, wait for text, read the pane and the terminal state.
//
//   const session = await Session.start({ command: [binary, 'quick'], width: 100, height: 30 });
//   try {
//     await session.waitForText('ready');
//     session.sendKeys('j', 'j');
//     ...
//   } finally {
//     session.close();
//   }

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { cpuSeconds, childPids, utf8Locale } = require('./processes');

let counter = 0;

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function shellQuote(word) {
  return `'${String(word).replace(/'/g, `'\\''`)}'`;
}

// The build folder: SCRIVLY_BINARY_DIR, else build/ in the checkout.
function binaryDir() {
  return process.env.SCRIVLY_BINARY_DIR || path.resolve(__dirname, '..', '..', 'build');
}

class Session {
  // command: argv array; width, height: pane size; env: extra variables; home: a HOME to use
  // (a fresh temporary folder otherwise, removed by close()); recordOutput: keep every byte the
  // program writes, from its first, for output() and waitForOutput().
  static async start({ command, width = 80, height = 24, env = {}, home, recordOutput = false } = {}) {
    const session = new Session(width, height, home);
    if (!recordOutput) {
      session.#launch(command, env);
      return session;
    }
    // The program waits on a FIFO until the pane's output is piped into the log.
    const gate = path.join(session.home, `.e2e-gate-${counter}`);
    session.#outputFile = path.join(session.home, `.e2e-output-${counter}`);
    execFileSync('mkfifo', [gate]);
    session.#launch(command, env, `read gate < ${shellQuote(gate)};`);
    session.tmux('pipe-pane', '-O', '-t', '0', `cat >> ${shellQuote(session.#outputFile)}`);
    fs.writeFileSync(gate, 'go\n');
    fs.rmSync(gate);
    return session;
  }

  #socket;
  #ownsHome;
  #exitFile;
  #outputFile = null;

  constructor(width, height, home) {
    counter += 1;
    this.#socket = `scrivly-e2e-${process.pid}-${Date.now()}-${counter}`;
    this.width = width;
    this.height = height;
    this.#ownsHome = !home;
    this.home = home || fs.mkdtempSync(path.join(os.tmpdir(), 'scrivly-e2e-home-'));
    this.#exitFile = path.join(this.home, `.e2e-exit-${counter}`);
  }

  #launch(command, env, prelude = '') {
    const variables = { HOME: this.home, TERM: 'xterm-256color', LANG: utf8Locale, LC_ALL: utf8Locale, ...env };
    const assignments = Object.entries(variables).map(([k, v]) => `${k}=${shellQuote(v)}`).join(' ');
    // The pane's shell stays after the program ends (as a prompt would), so its last screen, the
    // terminal's state and the exit status can be read.
    const script = `${prelude}env ${assignments} ${command.map(shellQuote).join(' ')}; echo $? > ${shellQuote(this.#exitFile)}; exec sleep 86400`;
    this.tmux('-f', '/dev/null', 'new-session', '-d', '-x', String(this.width), '-y', String(this.height), 'sh', '-c', script);
  }

  tmux(...args) {
    return execFileSync('tmux', ['-L', this.#socket, ...args], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  }

  // Keys in tmux send-keys notation: 'j', 'Enter', 'C-c', 'Escape', 'Up'.
  sendKeys(...keys) {
    this.tmux('send-keys', '-t', '0', ...keys);
  }

  // Literal text, typed as it is.
  type(text) {
    this.tmux('send-keys', '-t', '0', '-l', text);
  }

  // The visible pane as text, one line per row, trailing blanks removed.
  capture() {
    return this.tmux('capture-pane', '-p', '-t', '0');
  }

  // The PID of the pane's shell; the program runs as its child.
  panePid() {
    return Number(this.tmux('display-message', '-p', '-t', '0', '#{pane_pid}').trim());
  }

  // { alternateScreen, cursorVisible } of the pane.
  state() {
    const [alternate, cursor] = this.tmux('display-message', '-p', '-t', '0', '#{alternate_on} #{cursor_flag}')
      .trim()
      .split(' ');
    return { alternateScreen: alternate === '1', cursorVisible: cursor === '1' };
  }

  resize(width, height) {
    this.width = width;
    this.height = height;
    this.tmux('resize-window', '-t', '0', '-x', String(width), '-y', String(height));
  }

  // Polls until `predicate(capture)` holds; throws with the last capture after `timeoutMs`.
  async waitFor(predicate, { timeoutMs = 5000, intervalMs = 50, what = 'condition' } = {}) {
    const deadline = Date.now() + timeoutMs;
    let screen = '';
    for (;;) {
      screen = this.capture();
      if (predicate(screen)) return screen;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; the pane shows:\n${screen}`);
      await sleep(intervalMs);
    }
  }

  // Polls the pane's state() until `predicate(state)` holds; returns the last state either way,
  // since tmux takes the program's last output in a moment after the program has ended.
  async settledState(predicate, { timeoutMs = 2000 } = {}) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const state = this.state();
      if (predicate(state) || Date.now() > deadline) return state;
      await sleep(50);
    }
  }

  waitForText(text, options = {}) {
    return this.waitFor((screen) => screen.includes(text), { what: JSON.stringify(text), ...options });
  }

  // Everything the program has written so far (a session started with recordOutput).
  output() {
    if (!this.#outputFile) throw new Error('the session was not started with recordOutput');
    try {
      return fs.readFileSync(this.#outputFile, 'utf8');
    } catch {
      return '';
    }
  }

  // Waits until the program has written `text` at some moment, even if it is gone from the
  // screen since.
  async waitForOutput(text, { timeoutMs = 5000 } = {}) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      if (this.output().includes(text)) return;
      if (Date.now() > deadline) throw new Error(`the program never wrote ${JSON.stringify(text)}; the pane shows:\n${this.capture()}`);
      await sleep(5);
    }
  }

  // The exit status once the program has ended, or null while it runs.
  exitStatus() {
    try {
      return Number(fs.readFileSync(this.#exitFile, 'utf8').trim());
    } catch {
      return null;
    }
  }

  async waitForExit({ timeoutMs = 5000 } = {}) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const status = this.exitStatus();
      if (status !== null) return status;
      if (Date.now() > deadline) throw new Error(`the program did not exit; the pane shows:\n${this.capture()}`);
      await sleep(50);
    }
  }

  // Ends the session. The program gets a hang-up, on which it still saves its state: wait for it
  // to end so nothing writes into HOME while a test removes it.
  close() {
    let program = [];
    try {
      program = childPids(this.panePid());
      this.tmux('kill-server');
    } catch {
      // already gone
    }
    waitUntilGone(program, 5000);
    if (this.#ownsHome) fs.rmSync(this.home, { recursive: true, force: true });
  }
}

function isRunning(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

function waitUntilGone(pids, timeoutMs) {
  const pause = new Int32Array(new SharedArrayBuffer(4));
  const deadline = Date.now() + timeoutMs;
  while (pids.some(isRunning) && Date.now() < deadline) Atomics.wait(pause, 0, 0, 20);
}

function hasTmux() {
  try {
    execFileSync('tmux', ['-V'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

module.exports = { Session, binaryDir, cpuSeconds, childPids, hasTmux, sleep };
