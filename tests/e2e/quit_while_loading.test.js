'use strict';
// Quitting with q while a page still waits for the network ends the reader at once and cleanly:
// bin/scrivly in tmux with a temporary HOME, against a book site on loopback that never answers
// the request the page waits for.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Session, binaryDir, hasTmux } = require('./harness');
const { startBookSite, htmlSource } = require('./book_site');

const launcher = path.resolve(__dirname, '..', '..', 'bin', 'scrivly');
const addon = process.env.SCRIVLY_ADDON || path.join(binaryDir(), 'scrivly.node');
const skip = !hasTmux() ? 'tmux is not installed' : !fs.existsSync(addon) ? `no add-on at ${addon}` : false;

async function quitWhileWaiting(hangingPrefix, reachLoadingPage) {
  const site = await startBookSite({ hang: (pathname) => pathname.startsWith(hangingPrefix) });
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivly-e2e-quit-'));
  fs.mkdirSync(path.join(home, '.novel'), { recursive: true });
  fs.writeFileSync(path.join(home, '.novel', 'book_sources.json'), JSON.stringify({ book_sources: [htmlSource(site.base)] }));
  const session = await Session.start({
    command: [process.execPath, launcher, 'network'], width: 100, height: 40, home, env: { SCRIVLY_ADDON: addon },
  });
  try {
    await reachLoadingPage(session);
    await session.waitFor(() => site.requests.some((r) => r.startsWith(hangingPrefix)), { what: `a request for ${hangingPrefix}` });
    session.sendKeys('q');
    assert.strictEqual(await session.waitForExit(), 0);
  } finally {
    session.close();
    await site.close();
    fs.rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  }
}

async function openBookList(session) {
  await session.waitForText('选择书源 (回车确认)');
  session.sendKeys('j', 'Enter');
}

test('q while the book list is loading ends the reader with status 0', { skip }, async () => {
  await quitWhileWaiting('/category/', openBookList);
});

test('q while a chapter is loading ends the reader with status 0', { skip }, async () => {
  await quitWhileWaiting('/chapter/', async (session) => {
    await openBookList(session);
    await session.waitForText('xuanhuan第1页书1');
    session.sendKeys('Enter');
    await session.waitForText('书1号');
    session.sendKeys('Enter');
  });
});
