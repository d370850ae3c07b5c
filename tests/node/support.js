'use strict';
// Shared helpers for the add-on's tests: where the built add-on and the launcher are, and
// temporary home folders.
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const addonPath = process.env.SCRIVLY_ADDON || path.join(root, 'build', 'scrivly.node');
const launcherPath = path.join(root, 'bin', 'scrivly');

function makeTempHome(t) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivly-home-'));
  t.after(() => fs.rmSync(home, { recursive: true, force: true }));
  return home;
}

module.exports = { addonPath, launcherPath, makeTempHome, root };
