'use strict';
// The network-novel pages end to end: bin/scrivly in tmux with a temporary HOME, against a book
// site on loopback.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Session, binaryDir, hasTmux, sleep } = require('./harness');
const { startBookSite, htmlSource, jsonSource, CONTROL_QUERY, controlBook } = require('./book_site');

const launcher = path.resolve(__dirname, '..', '..', 'bin', 'scrivly');
const addon = process.env.SCRIVLY_ADDON || path.join(binaryDir(), 'scrivly.node');
const skip = !hasTmux() ? 'tmux is not installed' : !fs.existsSync(addon) ? `no add-on at ${addon}` : false;

function makeHome(files) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivly-e2e-network-'));
  fs.mkdirSync(path.join(home, '.novel'), { recursive: true });
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(home, '.novel', name), text);
  return home;
}

function savedSources(home) {
  return JSON.parse(fs.readFileSync(path.join(home, '.novel', 'book_sources.json'), 'utf8'));
}

async function withReader(args, files, body) {
  const site = await startBookSite();
  const home = makeHome(typeof files === 'function' ? files(site) : files);
  const session = await Session.start({
    command: [process.execPath, launcher, ...args], width: 100, height: 40, home, env: { SCRIVLY_ADDON: addon },
  });
  try {
    await body(session, home, site);
  } finally {
    session.close();
    await site.close();
    fs.rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  }
}

async function quit(session) {
  session.sendKeys('q');
  await session.waitForExit();
}

test('sources imported from a file and from an address, then browsed, searched and opened', { skip }, async () => {
  await withReader(['network'], {}, async (session, home, site) => {
    const file = path.join(home, 'sources.json');
    fs.writeFileSync(file, JSON.stringify([htmlSource(site.base), { bookSourceName: '坏的书源' }, jsonSource(site.base)]));
    await session.waitForText('暂无数据');
    session.sendKeys('s');
    session.type(file);
    session.sendKeys('Enter');
    await session.waitForText('测试站JSON');
    assert.ok(!session.capture().includes('坏的书源'));
    session.sendKeys('j', 'Space', 'j', 'Space', 'Enter');
    await session.waitFor(() => session.capture().split('测试站JSON').length === 3, { what: 'both sources saved' });

    // The address gives the same two sources and the invalid one: importing both replaces them.
    session.sendKeys('s', 'C-u');
    session.type(`${site.base}/sources.json`);
    session.sendKeys('Enter');
    await session.waitFor(() => site.requests.includes('/sources.json'), { what: 'the address fetched' });
    await sleep(300);
    session.sendKeys('j', 'Space', 'j', 'Space', 'Enter');
    await sleep(300);
    assert.strictEqual(session.capture().split('测试站JSON').length, 3);

    session.sendKeys('Tab');
    await session.waitForText('选择书源 (回车确认)');
    session.sendKeys('j', 'Enter');
    await session.waitForText('xuanhuan第1页书1');
    assert.ok(session.capture().includes('选择书籍 (玄幻)'));
    assert.ok(session.capture().includes('第 1 页, 1/2'));
    session.sendKeys('l');
    await session.waitForText('xuanhuan第2页书1');
    await session.waitForText('第 2 页, 1/2');
    session.sendKeys('Tab');
    await session.waitForText('选择分类');
    session.sendKeys('j', 'Enter');
    await session.waitForText('dushi第1页书1');

    session.sendKeys('s');
    session.type('斗罗');
    session.sendKeys('Enter');
    await session.waitForText('斗罗1');
    session.sendKeys('j', 'Enter');
    await session.waitForText('小说详情');
    await session.waitForText('书2号');
    for (const text of ['作者：某作者', '类型：玄幻', '字数：300万字', '最新章节：第三章', '一个少年的故事']) {
      assert.ok(session.capture().includes(text), text);
    }

    // Reading: both pages of chapter 1, then chapter 2; quick comes back to chapter 2.
    session.sendKeys('Enter');
    await session.waitForText('第1章第2页的正文');
    assert.ok(session.capture().includes('第1章第1页的正文'));
    session.sendKeys('j', 'Enter');
    await session.waitForText('第2章第2页的正文');
    await quit(session);
    assert.deepStrictEqual(savedSources(home).book_sources.map((s) => s.bookSourceName), ['测试站', '测试站JSON']);
    const history = JSON.parse(fs.readFileSync(path.join(home, '.novel', 'history.json'), 'utf8'));
    assert.strictEqual(history.histories[0][0], '/book/2');
    assert.strictEqual(history.histories[0][1].current_chapter, '第2章');

    const again = await Session.start({
      command: [process.execPath, launcher, 'quick'], width: 100, height: 40, home, env: { SCRIVLY_ADDON: addon },
    });
    try {
      await again.waitForText('小说详情');
      await again.waitForText('书2号');
      again.sendKeys('Enter');
      await again.waitForText('第2章第1页的正文');
      await quit(again);
    } finally {
      again.close();
    }
  });
});

test('a source deleted after confirming is gone from book_sources.json', { skip }, async () => {
  const files = (site) => ({
    'book_sources.json': JSON.stringify({ book_sources: [htmlSource(site.base), jsonSource(site.base)] }),
  });
  await withReader(['network'], files, async (session, home) => {
    await session.waitForText('选择书源 (回车确认)');
    session.sendKeys('d');
    await sleep(200);
    assert.ok(!session.capture().includes('确认删除该书源吗？'), 'nothing highlighted: no dialog');
    session.sendKeys('j', 'd');
    await session.waitForText('确认删除该书源吗？');
    session.sendKeys('n');
    await session.waitFor(() => !session.capture().includes('确认删除该书源吗？'), { what: 'dialog closed' });
    session.sendKeys('d');
    await session.waitForText('确认删除该书源吗？');
    session.sendKeys('y');
    await session.waitFor(() => !session.capture().includes('测试站JSON') || session.capture().split('测试站').length === 2,
      { what: 'one source left' });
    await quit(session);
    assert.deepStrictEqual(savedSources(home).book_sources.map((s) => s.bookSourceName), ['测试站JSON']);
  });
});

test('a source whose site is down shows the error dialog and the reader stays usable', { skip }, async () => {
  const files = (site) => ({
    'book_sources.json': JSON.stringify({ book_sources: [{ ...htmlSource(site.base), bookSourceUrl: 'http://127.0.0.1:1' }] }),
  });
  await withReader(['network'], files, async (session) => {
    await session.waitForText('选择书源 (回车确认)');
    session.sendKeys('j', 'Enter');
    await session.waitForText('错误');
    assert.match(session.capture(), /Some\(Ruvesta\(Http/);
    session.sendKeys('b');
    await session.waitForText('选择书源 (回车确认)');
    session.sendKeys('Tab');
    await session.waitForText('暂无数据');
    await quit(session);
  });
});

test('control characters from a site are drawn as U+FFFD and saved as they came', { skip }, async () => {
  const files = (site) => ({ 'book_sources.json': JSON.stringify({ book_sources: [htmlSource(site.base)] }) });
  await withReader(['network'], files, async (session, home) => {
    const drawn = (text) => text.replace(/[\x00-\x09\x0b-\x1f\x7f-\x9f]/g, '\uFFFD');
    await session.waitForText('选择书源 (回车确认)');
    session.sendKeys('j', 'Enter');
    await session.waitForText('xuanhuan第1页书1');
    session.sendKeys('s');
    session.type(CONTROL_QUERY);
    session.sendKeys('Enter');
    // Had the escape sequences reached the terminal, tmux would have run them instead of showing them.
    await session.waitForText(drawn(controlBook.name));
    assert.ok(session.capture().includes(drawn(controlBook.author)), session.capture());
    session.sendKeys('Enter');
    await session.waitForText('书ctl号');
    session.sendKeys('Enter');
    await session.waitForText('第1章第2页的正文');
    await quit(session);

    const historyText = fs.readFileSync(path.join(home, '.novel', 'history.json'), 'utf8');
    assert.ok(!historyText.includes('\uFFFD'), historyText);
    const [key, item] = JSON.parse(historyText).histories[0];
    assert.strictEqual(key, '/book/ctl');
    assert.strictEqual(item.title, controlBook.name);
    assert.strictEqual(item.current_chapter, controlBook.chapter(1));

    const cacheFolder = path.join(home, '.novel', 'network');
    const cacheFiles = fs.readdirSync(cacheFolder);
    assert.strictEqual(cacheFiles.length, 1);
    const cacheText = fs.readFileSync(path.join(cacheFolder, cacheFiles[0]), 'utf8');
    assert.ok(!cacheText.includes('\uFFFD'), cacheText);
    const cache = JSON.parse(cacheText);
    assert.strictEqual(cache.name, controlBook.name);
    assert.strictEqual(cache.author, controlBook.author);
    assert.strictEqual(cache.current_chapter_name, controlBook.chapter(1));
  });
});
