'use strict';
// Local novels end to end: the file page over a generated folder, the reading page of a GBK
// novel, the chapter search, the saved position reopened by `quick`, and the history page.

const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Session, binaryDir, hasTmux } = require('./harness');

const launcher = path.resolve(__dirname, '..', '..', 'bin', 'scrivly');
const addon = process.env.SCRIVLY_ADDON || path.join(binaryDir(), 'scrivly.node');
const skip = !hasTmux() ? 'tmux is not installed' : !fs.existsSync(addon) ? `no add-on at ${addon}` : false;

// Five chapters of 40 lines each after the heading.
function novel(tag) {
  const lines = [];
  for (let i = 1; i <= 5; i += 1) {
    lines.push(`第${i}章 ${tag}标题${i}`);
    for (let j = 0; j < 40; j += 1) lines.push(`${tag}的正文${i}-${j}，内容用来测试滚动。`);
  }
  return `${lines.join('\n')}\n`;
}

function makeBooks(root) {
  const books = path.join(root, 'books');
  fs.mkdirSync(path.join(books, '更深'), { recursive: true });
  fs.writeFileSync(path.join(books, 'a-utf8.txt'), novel('甲'));
  fs.writeFileSync(path.join(books, 'b-utf16.txt'), Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(novel('乙'), 'utf16le')]));
  fs.writeFileSync(path.join(books, 'c-gbk.txt'), execFileSync('iconv', ['-f', 'UTF-8', '-t', 'GBK'], { input: novel('丙') }));
  fs.writeFileSync(path.join(books, '更深', 'd.txt'), novel('丁'));
  return books;
}

function start(args, home) {
  return Session.start({ command: [process.execPath, launcher, ...args], width: 100, height: 30, home, env: { SCRIVLY_ADDON: addon } });
}

async function quit(session) {
  session.sendKeys('q');
  await session.waitForExit();
  session.close();
}

test('a GBK novel opened from the file page is read, searched, and reopened where it was left', { skip }, async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivly-e2e-local-'));
  const home = path.join(root, 'home');
  fs.mkdirSync(home);
  const books = makeBooks(root);
  try {
    let session = await start(['local', books], home);
    await session.waitForText('c-gbk.txt');
    const tree = session.capture();
    for (const name of ['更深', 'a-utf8.txt', 'b-utf16.txt']) assert.ok(tree.includes(name), name);
    // The folder first, then the three files by name.
    session.sendKeys('j', 'j', 'j', 'j', 'Enter');
    await session.waitForText('1/5');
    await session.waitForText('丙的正文1-0');

    // Reading mode: the next chapter, then two pages down.
    session.sendKeys('Tab');
    await session.waitForText('0/14 行');
    session.sendKeys('l');
    await session.waitForText('丙的正文2-0');
    session.sendKeys('PageDown', 'PageDown');
    await session.waitForText('10/14 行');
    assert.ok(session.capture().includes('20.00%'));

    // The chapter list: a title search, then the one row chosen.
    session.sendKeys('Tab');
    await session.waitForText('目录');
    session.sendKeys('s');
    session.type('标题4');
    session.sendKeys('Enter');
    await session.waitFor((s) => !s.includes('第3章 丙标题3') && s.includes('第4章 丙标题4'), { what: 'the filtered list' });
    session.sendKeys('j', 'Enter');
    await session.waitForText('丙的正文4-10');
    assert.ok(session.capture().includes('10/14 行'));
    await quit(session);

    session = await start(['quick'], home);
    await session.waitForText('丙的正文4-10');
    session.sendKeys('Tab');
    await session.waitForText('10/14 行');
    assert.ok(session.capture().includes('60.00%'));
    await quit(session);

    session = await start(['history'], home);
    await session.waitForText('c-gbk.txt');
    assert.ok(session.capture().includes('第4章 丙标题4'));
    await quit(session);
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
});
