'use strict';
// The full-screen run end to end, with the probe program built from tests/platform/fullscreen.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { Session, binaryDir, cpuSeconds, childPids, hasTmux, sleep } = require('./harness');

const probe = path.join(binaryDir(), 'tests', 'platform', 'fullscreen', 'scrivly_fullscreen_probe');
const skip = !hasTmux() ? 'tmux is not installed' : !fs.existsSync(probe) ? `no probe at ${probe}` : false;

async function startProbe(width = 60, height = 12, command = [probe]) {
  const session = await Session.start({ command, width, height });
  await session.waitForText('Probe 探针 ready');
  return session;
}

async function assertTerminalGivenBack(session) {
  await session.waitForExit();
  const state = await session.settledState((s) => !s.alternateScreen && s.cursorVisible);
  assert.strictEqual(state.alternateScreen, false, 'back on the main screen');
  assert.strictEqual(state.cursorVisible, true, 'cursor shown');
}

test('keys are counted, q quits and the terminal is given back', { skip }, async () => {
  const session = await startProbe();
  try {
    assert.strictEqual(session.state().alternateScreen, true);
    assert.strictEqual(session.state().cursorVisible, false);
    session.sendKeys('j', 'j');  // arrive as one read
    await session.waitForText('presses: 2');
    session.type('中');
    await session.waitForText('presses: 3');
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
    assert.strictEqual(session.exitStatus(), 0);
    assert.match(session.capture(), /probe: done/);
  } finally {
    session.close();
  }
});

test('Ctrl+C ends the run without reaching the components', { skip }, async () => {
  const session = await startProbe();
  try {
    session.sendKeys('C-c');
    await assertTerminalGivenBack(session);
    assert.strictEqual(session.exitStatus(), 0);
  } finally {
    session.close();
  }
});

test('a line for standard error waits until the terminal is given back', { skip }, async () => {
  const session = await startProbe();
  try {
    session.sendKeys('e');
    await session.waitForText('presses: 1');
    assert.doesNotMatch(session.capture(), /a line for standard error/, 'nothing written over the screen');
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
    assert.match(session.capture(), /probe: a line for standard error\n(.*\n)*probe: done/);
  } finally {
    session.close();
  }
});

// The probe's process: the pane shell's one child.
function probePid(session) {
  const [pid] = childPids(session.panePid());
  assert.ok(pid, 'the probe runs');
  return pid;
}

test('SIGINT ends the run as Ctrl+C does', { skip }, async () => {
  const session = await startProbe();
  try {
    process.kill(probePid(session), 'SIGINT');
    await assertTerminalGivenBack(session);
    assert.strictEqual(session.exitStatus(), 0);
    assert.match(session.capture(), /probe: done/);
  } finally {
    session.close();
  }
});

test('SIGQUIT gives the terminal back before the process ends', { skip }, async () => {
  // Without a core file.
  const session = await startProbe(60, 12, ['sh', '-c', 'ulimit -c 0; exec "$0"', probe]);
  try {
    process.kill(probePid(session), 'SIGQUIT');
    await assertTerminalGivenBack(session);
    assert.strictEqual(session.exitStatus(), 128 + 3);
    assert.doesNotMatch(session.capture(), /probe: done/);
  } finally {
    session.close();
  }
});

test('a failing future ends the run through the fatal-error path with its message', { skip }, async () => {
  const session = await startProbe();
  try {
    session.sendKeys('f');
    await assertTerminalGivenBack(session);
    assert.strictEqual(session.exitStatus(), 70);
    // The report wraps at the terminal width.
    assert.match(
      session.capture().replace(/\n/g, ''),
      /unexpected error in the render loop: a future of .*FailingFuture failed: probe future failed/,
    );
  } finally {
    session.close();
  }
});

test('a resize redraws at the new size', { skip }, async () => {
  const session = await startProbe(60, 12);
  try {
    await session.waitForText('size: 60x12');
    session.resize(44, 9);
    await session.waitForText('size: 44x9');
    const screen = await session.waitForText('presses: 0');
    assert.doesNotMatch(screen, /60x12/, 'the old frame is cleared');
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
  } finally {
    session.close();
  }
});

test('an idle run uses almost no CPU', { skip }, async () => {
  const session = await startProbe();
  try {
    const [pid] = childPids(session.panePid()).length ? childPids(session.panePid()) : [session.panePid()];
    const before = cpuSeconds(pid);
    await sleep(2000);
    const used = cpuSeconds(pid) - before;
    assert.ok(used <= 0.05, `used ${used}s of CPU in 2s idle`);
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
  } finally {
    session.close();
  }
});
