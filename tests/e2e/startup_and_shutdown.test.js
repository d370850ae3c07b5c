'use strict';
// The reader's start-up load and its ends other than q: a slow load shows the loading screen
// and Ctrl+C still works, a FIFO in a state file's place does not block, and a hang-up,
// SIGTERM or SIGINT writes the state back before the process ends.

const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Session, binaryDir, childPids, hasTmux, sleep } = require('./harness');
const { runningProcess } = require('./processes');

const launcher = path.resolve(__dirname, '..', '..', 'bin', 'scrivly');
const addon = process.env.SCRIVLY_ADDON || path.join(binaryDir(), 'scrivly.node');
const skip = !hasTmux() ? 'tmux is not installed' : !fs.existsSync(addon) ? `no add-on at ${addon}` : false;

const TITLE = '终端小说阅读器 (Terminal reader for novel)';
const LOADING = '加载缓存中...';
const EMPTY_HISTORY = { local_path: null, histories: [] };

function makeHome() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivly-e2e-shutdown-'));
  fs.mkdirSync(path.join(home, '.novel'));
  return home;
}

// The reader with its standard error kept in `stderrFile`.
function startReader(home, stderrFile, { recordOutput = false } = {}) {
  const command = ['sh', '-c', 'exec "$0" "$@" 2>"$SCRIVLY_E2E_STDERR"', process.execPath, launcher];
  return Session.start({ command, home, recordOutput, env: { SCRIVLY_ADDON: addon, SCRIVLY_E2E_STDERR: stderrFile } });
}

// The reader's process: the pane shell's one child.
function readerPid(session) {
  const [pid] = childPids(session.panePid());
  assert.ok(pid, 'the reader runs');
  return pid;
}

const running = runningProcess;

async function waitUntilEnded(pid, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  while (running(pid)) {
    if (Date.now() > deadline) throw new Error(`process ${pid} did not end`);
    await sleep(50);
  }
}

function temporaries(home) {
  return fs.readdirSync(path.join(home, '.novel'), { recursive: true }).filter((name) => name.includes('.scrivly-tmp-'));
}

function readJson(home, name) {
  return JSON.parse(fs.readFileSync(path.join(home, '.novel', name), 'utf8'));
}

// The pane with its colours, so a moved selection shows.
function styledCapture(session) {
  return session.tmux('capture-pane', '-e', '-p', '-t', '0');
}

// A history of 100 entries with long titles: tens of megabytes, which take a while to read.
function writeLargeHistory(home) {
  const title = '长'.repeat(200000);
  const entries = [];
  for (let i = 0; i < 100; i += 1) {
    entries.push([`/books/${i}.txt`, { type: 'Local', current_chapter: '', last_read_at: '2024-01-02T03:04:05+08:00', percent: 0.0, title }]);
  }
  const file = path.join(home, '.novel', 'history.json');
  fs.writeFileSync(file, JSON.stringify({ local_path: null, histories: entries }, null, 2));
  return file;
}

test('a slow start-up load shows the loading screen, then the home page', { skip }, async () => {
  const home = makeHome();
  writeLargeHistory(home);
  const session = await startReader(home, path.join(home, 'stderr.txt'), { recordOutput: true });
  try {
    // The loading screen may be gone before any capture could see it: its output is what counts.
    await session.waitForOutput(LOADING);
    await session.waitForText(TITLE, { timeoutMs: 30000 });
    session.sendKeys('q');
    assert.strictEqual(await session.waitForExit({ timeoutMs: 30000 }), 0);
  } finally {
    session.close();
    fs.rmSync(home, { recursive: true, force: true });
  }
});

test('Ctrl+C during the start-up load ends the reader cleanly and leaves the files alone', { skip }, async () => {
  const home = makeHome();
  const file = writeLargeHistory(home);
  const before = fs.readFileSync(file);
  const session = await startReader(home, path.join(home, 'stderr.txt'), { recordOutput: true });
  try {
    await session.waitForOutput(LOADING);
    session.sendKeys('C-c');
    assert.strictEqual(await session.waitForExit({ timeoutMs: 3000 }), 0);
    const state = await session.settledState((s) => !s.alternateScreen && s.cursorVisible);
    assert.deepStrictEqual(state, { alternateScreen: false, cursorVisible: true });
    assert.ok(fs.readFileSync(file).equals(before), 'history.json unchanged');
    assert.deepStrictEqual(temporaries(home), []);
  } finally {
    session.close();
    fs.rmSync(home, { recursive: true, force: true });
  }
});

// The save into it at the end fails (no reader): that is said on standard error.
test('a FIFO in the history file\'s place reads as no history and stays a FIFO', { skip }, async () => {
  const home = makeHome();
  const fifo = path.join(home, '.novel', 'history.json');
  execFileSync('mkfifo', [fifo]);
  const stderrFile = path.join(home, 'stderr.txt');
  const session = await startReader(home, stderrFile);
  try {
    await session.waitForText(TITLE);
    session.sendKeys('q');
    assert.strictEqual(await session.waitForExit(), 0);
    assert.ok(fs.lstatSync(fifo).isFIFO());
    assert.deepStrictEqual(readJson(home, 'book_sources.json'), { book_sources: [] });
    assert.strictEqual(fs.readFileSync(stderrFile, 'utf8'), 'Failed to save history.json: No such device or address (os error 6)\n');
  } finally {
    session.close();
    fs.rmSync(home, { recursive: true, force: true });
  }
});

// Each way the reader is told to end from outside, after the menu has been moved on the home page.
for (const { name, end, exitStatus } of [
  { name: 'closing the terminal (tmux kill-session)', end: (session) => session.tmux('kill-session') },
  { name: 'SIGTERM', end: (session, pid) => process.kill(pid, 'SIGTERM'), exitStatus: 128 + 15 },
  // As Ctrl+C: the reader ends normally.
  { name: 'SIGINT', end: (session, pid) => process.kill(pid, 'SIGINT'), exitStatus: 0 },
]) {
  test(`${name} writes the state back and ends the reader`, { skip }, async () => {
    const home = makeHome();
    const stderrFile = path.join(home, 'stderr.txt');
    const session = await startReader(home, stderrFile);
    try {
      await session.waitForText(TITLE);
      const before = styledCapture(session);
      session.sendKeys('j');
      await session.waitFor(() => styledCapture(session) !== before, { what: 'the selection to move' });
      const pid = readerPid(session);
      end(session, pid);
      await waitUntilEnded(pid);
      if (exitStatus !== undefined) {
        assert.strictEqual(await session.waitForExit(), exitStatus, 'ended by the signal');
        const state = await session.settledState((s) => !s.alternateScreen && s.cursorVisible);
        assert.deepStrictEqual(state, { alternateScreen: false, cursorVisible: true });
      }
      assert.deepStrictEqual(readJson(home, 'history.json'), EMPTY_HISTORY);
      assert.deepStrictEqual(readJson(home, 'book_sources.json'), { book_sources: [] });
      assert.deepStrictEqual(temporaries(home), []);
      assert.strictEqual(fs.readFileSync(stderrFile, 'utf8'), '', 'nothing on standard error');
    } finally {
      session.close();
      fs.rmSync(home, { recursive: true, force: true });
    }
  });
}
