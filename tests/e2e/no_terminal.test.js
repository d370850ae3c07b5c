'use strict';
// Without a terminal the reader cannot take over the screen: run() rejects.

const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { binaryDir } = require('./harness');

const addon = process.env.SCRIVLY_ADDON || path.join(binaryDir(), 'scrivly.node');
const skip = fs.existsSync(addon) ? false : `no add-on at ${addon}`;

test('run without a terminal rejects with "Panic in async function"', { skip }, () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivly-no-tty-'));
  try {
    const script = `
      require(process.env.SCRIVLY_ADDON).run(['scrivly']).then(
        () => { console.log('resolved'); },
        (error) => { console.log('rejected: ' + error.message); });`;
    // Pipes for stdin, stdout and stderr: no terminal anywhere.
    const child = spawnSync(process.execPath, ['-e', script], {
      env: { ...process.env, HOME: home, SCRIVLY_ADDON: addon },
      encoding: 'utf8',
      stdio: ['pipe', 'pipe', 'pipe'],
      timeout: 20000,
    });
    // The restore still writes its escape sequence to standard output.
    assert.match(child.stdout, /rejected: Panic in async function\n$/);
    assert.doesNotMatch(child.stdout, /resolved/);
    assert.match(child.stderr, /failed to initialize terminal/);
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
});
