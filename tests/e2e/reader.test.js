'use strict';
// The reader end to end: bin/scrivly in tmux with a temporary HOME.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { Session, binaryDir, cpuSeconds, childPids, hasTmux, sleep } = require('./harness');

const launcher = path.resolve(__dirname, '..', '..', 'bin', 'scrivly');
const addon = process.env.SCRIVLY_ADDON || path.join(binaryDir(), 'scrivly.node');
const skip = !hasTmux() ? 'tmux is not installed' : !fs.existsSync(addon) ? `no add-on at ${addon}` : false;

const TITLE = '终端小说阅读器 (Terminal reader for novel)';
const MENU = [
  { label: '本地小说', page: '─本地小说─' },
  { label: '网络小说', page: '书源管理页面尚未实现' },
  { label: '历史记录', page: '暂无历史记录' },
  { label: '主题设置', page: 'Text Color' },
];

async function startReader(args = [], { home, width = 80, height = 24 } = {}) {
  return Session.start({ command: [process.execPath, launcher, ...args], width, height, home, env: { SCRIVLY_ADDON: addon } });
}

async function assertTerminalGivenBack(session) {
  assert.strictEqual(await session.waitForExit(), 0, 'the promise resolved');
  const state = await session.settledState((s) => !s.alternateScreen && s.cursorVisible);
  assert.strictEqual(state.alternateScreen, false, 'back on the main screen');
  assert.strictEqual(state.cursorVisible, true, 'cursor shown');
}

function makeHome(files = {}) {
  const home = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'scrivly-e2e-reader-'));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.join(home, '.novel'), { recursive: true });
    fs.writeFileSync(path.join(home, '.novel', name), text);
  }
  return home;
}

// The screen row holding `text`.
function rowOf(screen, text) {
  return screen.split('\n').findIndex((line) => line.includes(text));
}

test('the home page opens each menu entry, b and g move, i shows the help, q quits', { skip }, async () => {
  const session = await startReader();
  try {
    const screen = await session.waitForText(TITLE);
    for (const { label } of MENU) assert.ok(rowOf(screen, label) > rowOf(screen, TITLE), `${label} below the title`);
    for (let index = 0; index < MENU.length; index += 1) {
      for (let i = 0; i < index; i += 1) session.sendKeys('j');
      session.sendKeys('Enter');
      await session.waitForText(MENU[index].page);
      session.sendKeys('b');
      await session.waitForText(TITLE);
    }
    session.sendKeys('g');
    await session.waitForText(MENU[3].page);
    session.sendKeys('b');
    await session.waitForText(TITLE);
    session.sendKeys('i');
    await session.waitForText('显示/隐藏快捷键信息');
    session.sendKeys('Enter');  // the help panel holds the page keys
    await sleep(200);
    assert.ok(session.capture().includes('选择下一个'));
    session.sendKeys('i');
    await session.waitFor((s) => !s.includes('选择下一个'), { what: 'the help panel to close' });
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
  } finally {
    session.close();
  }
});

test('menu keys that arrive together move as far as the same keys one by one', { skip }, async () => {
  const session = await startReader();
  try {
    await session.waitForText(TITLE);
    session.type('jjjjjk');  // one write: five Downs stop at the last entry, one Up goes back one
    await sleep(200);
    session.sendKeys('Enter');
    await session.waitForText(MENU[2].page);
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
  } finally {
    session.close();
  }
});

test('the data directory is created and the reader starts on a first run', { skip }, async () => {
  const home = makeHome();
  const session = await startReader([], { home });
  try {
    await session.waitForText(TITLE);
    assert.ok(fs.statSync(path.join(home, '.novel')).isDirectory());
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
  } finally {
    session.close();
    fs.rmSync(home, { recursive: true, force: true });
  }
});

test('a malformed history shows the error dialog and q quits', { skip }, async () => {
  const home = makeHome({ 'history.json': '{"local_path": null, "histories": [' });
  const session = await startReader([], { home });
  try {
    await session.waitForText('按q退出');
    const screen = session.capture();
    assert.match(screen, /错误/);
    assert.doesNotMatch(screen, /终端小说阅读器/);
    session.sendKeys('b', 'g', 'i', 'Escape');
    await sleep(200);
    assert.match(session.capture(), /按q退出/);
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
  } finally {
    session.close();
    fs.rmSync(home, { recursive: true, force: true });
  }
});

const HISTORY = JSON.stringify({
  local_path: null,
  histories: [
    ['/books/a.txt', { type: 'Local', current_chapter: '', last_read_at: '2024-01-02T03:04:05+08:00', percent: 0.0, title: 'a.txt' }],
  ],
});

for (const { args, page, files } of [
  { args: ['network'], page: '书源管理页面尚未实现' },
  { args: ['local'], page: '─本地小说─' },
  { args: ['local', '/tmp'], page: '│/tmp ' },
  { args: ['history'], page: '暂无历史记录' },
  { args: ['quick'], page: TITLE },
  // The entry's file does not exist: the reading page opens on its error.
  { args: ['quick'], page: '加载失败:Some(', files: { 'history.json': HISTORY } },
]) {
  const name = `${args.join(' ')} opens ${page}${files ? ' (with a history)' : ''}`;
  test(name, { skip }, async () => {
    const home = makeHome(files);
    const session = await startReader(args, { home });
    try {
      await session.waitForText(page);
      session.sendKeys('q');
      await assertTerminalGivenBack(session);
    } finally {
      session.close();
      fs.rmSync(home, { recursive: true, force: true });
    }
  });
}

test('Ctrl+C ends the reader from any page', { skip }, async () => {
  const starts = [
    { args: [], files: {}, ready: TITLE },
    { args: ['history'], files: {}, ready: '暂无历史记录' },
    { args: [], files: { 'history.json': '[' }, ready: '按q退出' },
  ];
  for (const { args, files, ready } of starts) {
    const home = makeHome(files);
    const session = await startReader(args, { home });
    try {
      await session.waitForText(ready);
      session.sendKeys('i');  // also with the help panel open
      session.sendKeys('C-c');
      await assertTerminalGivenBack(session);
    } finally {
      session.close();
      fs.rmSync(home, { recursive: true, force: true });
    }
  }
});

test('the idle reader uses almost no CPU', { skip }, async () => {
  const session = await startReader();
  try {
    await session.waitForText(TITLE);
    const [pid] = childPids(session.panePid()).length ? childPids(session.panePid()) : [session.panePid()];
    await sleep(300);
    const before = cpuSeconds(pid);
    await sleep(3000);
    const used = cpuSeconds(pid) - before;
    assert.ok(used <= 0.1, `used ${used}s of CPU in 3s idle`);
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
  } finally {
    session.close();
  }
});

test('the saved state is written back after the terminal is restored', { skip }, async () => {
  const home = makeHome({ 'history.json': HISTORY });
  const session = await startReader([], { home });
  try {
    await session.waitForText(TITLE);
    session.sendKeys('q');
    await assertTerminalGivenBack(session);
    const history = JSON.parse(fs.readFileSync(path.join(home, '.novel', 'history.json'), 'utf8'));
    assert.deepStrictEqual(history.histories.map(([key]) => key), ['/books/a.txt']);
    const config = JSON.parse(fs.readFileSync(path.join(home, '.novel', 'tts_config.json'), 'utf8'));
    assert.strictEqual(config.voice, 'Zf001');
  } finally {
    session.close();
    fs.rmSync(home, { recursive: true, force: true });
  }
});
