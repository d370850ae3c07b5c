'use strict';
// The history page and the theme page end to end: bin/scrivly in tmux with a temporary HOME.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Session, binaryDir, hasTmux, sleep } = require('./harness');

const launcher = path.resolve(__dirname, '..', '..', 'bin', 'scrivly');
const addon = process.env.SCRIVLY_ADDON || path.join(binaryDir(), 'scrivly.node');
const skip = !hasTmux() ? 'tmux is not installed' : !fs.existsSync(addon) ? `no add-on at ${addon}` : false;

const TITLE = '终端小说阅读器 (Terminal reader for novel)';

function entry(type, title, extra = {}) {
  return { type, current_chapter: `${title} 第一章`, last_read_at: '2025-03-08T21:07:45+08:00', percent: 12.5, title, ...extra };
}

const THREE_ENTRIES = JSON.stringify({
  local_path: null,
  histories: [
    ['/books/local.txt', entry('Local', '本地的书')],
    ['https://books.test/one', entry('Network', '网络一', { book_source: '源甲' })],
    ['https://books.test/two', entry('Network', '网络二', { book_source: '源乙' })],
  ],
});

function makeHome(files) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivly-e2e-settings-'));
  fs.mkdirSync(path.join(home, '.novel'), { recursive: true });
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(home, '.novel', name), text);
  return home;
}

async function startReader(args, home) {
  return Session.start({ command: [process.execPath, launcher, ...args], width: 80, height: 24, home, env: { SCRIVLY_ADDON: addon } });
}

function readState(home, name) {
  return JSON.parse(fs.readFileSync(path.join(home, '.novel', name), 'utf8'));
}

async function waitForFile(home, name, predicate, what) {
  const deadline = Date.now() + 5000;
  for (;;) {
    try {
      if (predicate(readState(home, name))) return;
    } catch {
      // not written yet, or being replaced
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${name}: ${what}`);
    await sleep(50);
  }
}

async function withReader(args, files, body) {
  const home = makeHome(files);
  const session = await startReader(args, home);
  try {
    await body(session, home);
  } finally {
    // Ended by q, so that it has written its state files before the folder goes.
    try {
      session.sendKeys('q');
      await session.waitForExit();
    } catch {
      // already ended, or stuck: closing the pane ends it
    }
    session.close();
    fs.rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 50 });
  }
}

test('the history page deletes the middle entry after confirming and rewrites history.json', { skip }, async () => {
  await withReader(['history'], { 'history.json': THREE_ENTRIES }, async (session, home) => {
    await session.waitForText('1/3 条');
    assert.ok(session.capture().includes('书源：源甲'));
    session.sendKeys('j', 'j');
    await session.waitForText('2/3 条');
    session.sendKeys('d');
    await session.waitForText('确认删除该历史记录吗？');
    session.sendKeys('Right', 'Enter');
    await session.waitForText('1/2 条');
    assert.ok(!session.capture().includes('网络一'));
    await waitForFile(home, 'history.json', (h) => h.histories.length === 2, 'two entries');
    assert.deepStrictEqual(readState(home, 'history.json').histories.map(([key]) => key), [
      '/books/local.txt',
      'https://books.test/two',
    ]);
  });
});

test('keys typed together on the history page are each handled by the screen they arrive at', { skip }, async () => {
  await withReader(['history'], { 'history.json': THREE_ENTRIES }, async (session, home) => {
    await session.waitForText('1/3 条');
    session.sendKeys('j', 'd');
    await session.waitForText('确认删除该历史记录吗？');
    // One write, so the reader takes both keys in one read: n refuses, y then meets the list.
    session.type('ny');
    await session.waitFor((s) => !s.includes('确认删除该历史记录吗？'), { what: 'the dialog to close' });
    // j, d and y in one read: the dialog d opens takes the y.
    session.type('jdy');
    await session.waitForText('1/2 条');
    await waitForFile(home, 'history.json', (h) => h.histories.length === 2, 'two entries');
    assert.deepStrictEqual(readState(home, 'history.json').histories.map(([key]) => key), [
      '/books/local.txt',
      'https://books.test/two',
    ]);
    assert.ok(!session.capture().includes('确认删除该历史记录吗？'));
  });
});

test('Enter on the local entry of the history opens the local reading page', { skip }, async () => {
  await withReader(['history'], { 'history.json': THREE_ENTRIES }, async (session) => {
    await session.waitForText('1/3 条');
    session.sendKeys('j', 'Enter');
    // The entry's file does not exist: the reading page shows the error.
    await session.waitForText('加载失败:Some(');
    session.sendKeys('b');
    await session.waitForText('1/3 条');
    session.sendKeys('j', 'j', 'Enter');
    await session.waitForText('小说详情');
  });
});

test('the theme page applies a typed colour, saves theme.json, and resets the theme', { skip }, async () => {
  await withReader([], {}, async (session, home) => {
    await session.waitForText(TITLE);
    session.sendKeys('j', 'j', 'j', 'Enter');
    await session.waitForText('Text Color');
    session.sendKeys('Enter');
    await session.waitForText('输入颜色名称如');
    session.sendKeys('s');
    session.type('#FF0000');
    session.sendKeys('Enter');
    await waitForFile(home, 'theme.json', (t) => t.colors.textColor === '#FF0000', 'the typed colour');
    await session.waitFor((s) => !s.includes('输入颜色名称如') && s.includes('#FF0000'), { what: 'the picker to close' });
    // The home page's title is drawn in the text colour.
    session.sendKeys('b');
    await session.waitForText(TITLE);
    const coloured = session.tmux('capture-pane', '-p', '-e', '-t', '0');
    const titleRow = coloured.split('\n').find((line) => line.includes('终端小说阅读器'));
    assert.ok(titleRow.includes('\x1b[38;2;255;0;0m'), `title drawn in red: ${JSON.stringify(titleRow)}`);
    session.sendKeys('g');
    await session.waitForText('Text Color');
    session.sendKeys('d');
    await session.waitForText('是否确定要重置主题？');
    session.sendKeys('y');
    await waitForFile(home, 'theme.json', (t) => t.colors.textColor === 'Reset', 'the default colours');
    await session.waitFor((s) => !s.includes('是否确定要重置主题？') && !s.includes('#FF0000'), { what: 'the reset' });
  });
});
