'use strict';
// Read-aloud end to end: the reading page of a local novel with small test speech models in
// ~/.vocalith/kokoro and the sound going to a file through ALSA's file plugin; the settings
// panel, playback with the moving highlight, speed, volume and auto-play, and the downloads from
// a loopback server.

const test = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { Session, binaryDir, childPids, hasTmux, sleep } = require('./harness');

const launcher = path.resolve(__dirname, '..', '..', 'bin', 'scrivly');
const addon = process.env.SCRIVLY_ADDON || path.join(binaryDir(), 'scrivly.node');
const modelScript = path.resolve(__dirname, '..', '..', 'tools', 'test_models', 'make_speech_models.py');
const skip = !hasTmux() ? 'tmux is not installed' : !fs.existsSync(addon) ? `no add-on at ${addon}` : false;

const MODEL = 'kokoro-v1.1-zh.onnx';
const VOICES = 'voices-v1.1-zh.bin';
const HIGHLIGHT = '\\x1b\\[92m';  // the theme's success colour, light green

// A count in the voices file's shortest form.
function count(n) {
  if (n <= 250) return Buffer.from([n]);
  const out = Buffer.alloc(3);
  out[0] = 251;
  out.writeUInt16LE(n, 1);
  return out;
}

// A voices file holding `ids`, each with 128 rows of one 16-float style vector.
function voicesFile(ids) {
  const parts = [count(ids.length)];
  const floats = Buffer.alloc(16 * 4);
  for (let i = 0; i < 16; i += 1) floats.writeFloatLE(0.1, i * 4);
  for (const id of ids) {
    parts.push(count(id.length), Buffer.from(id), count(128));
    for (let row = 0; row < 128; row += 1) parts.push(count(1), count(16), floats);
  }
  return Buffer.concat(parts);
}

// Three chapters of two short lines.
function novel() {
  const lines = [];
  for (let i = 1; i <= 3; i += 1) {
    lines.push(`第${i}章 标题${i}`);
    lines.push(`春天${i}号的第一句话`);
    lines.push(`春天${i}号的第二句话`);
  }
  return `${lines.join('\n')}\n`;
}

// A temporary root with home/, books/ and the sound file; the models placed when asked (with a
// voices file of `voices`). Without `drained` nobody reads the device's pipe: the device never
// opens.
function makeRoot({ models, drained = true, voices = ['zf_001', 'zf_002', 'bf_vale'] }) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivly-e2e-tts-'));
  const home = path.join(root, 'home');
  const books = path.join(root, 'books');
  fs.mkdirSync(home);
  fs.mkdirSync(books);
  fs.writeFileSync(path.join(books, 'a.txt'), novel());
  // The device writes into a pipe that a pacer drains at about the rate of 48000 stereo float
  // frames a second, so that playback takes real time; the pacer counts the bytes it took.
  const pipe = path.join(root, 'out.raw');
  const sound = path.join(root, 'bytes');
  execFileSync('mkfifo', [pipe]);
  const pacer = drained ? spawn('/usr/bin/python3', ['-c', PACER, pipe, sound], { stdio: 'ignore' }) : null;
  fs.writeFileSync(path.join(home, '.asoundrc'),
    `pcm.!default { type file slave.pcm "null" file "${pipe}" format "raw" }\n`);
  const made = path.join(root, 'made');
  fs.mkdirSync(made);
  execFileSync('/usr/bin/python3', [modelScript, made]);
  const files = {
    model: fs.readFileSync(path.join(made, 'burst_v11.onnx')),
    voices: voicesFile(voices),
  };
  if (models) {
    const kokoro = path.join(home, '.vocalith', 'kokoro');
    fs.mkdirSync(kokoro, { recursive: true });
    fs.writeFileSync(path.join(kokoro, MODEL), files.model);
    fs.writeFileSync(path.join(kokoro, VOICES), files.voices);
  }
  return { root, home, books, sound, files, pacer };
}

// The reader in the books folder, its standard error kept in root/stderr.
function start(root, env = {}) {
  return Session.start({
    command: ['sh', '-c', 'exec "$0" "$@" 2>"$SCRIVLY_E2E_STDERR"', process.execPath, launcher, 'local', root.books],
    width: 80, height: 24, home: root.home,
    env: { SCRIVLY_ADDON: addon, SCRIVLY_E2E_STDERR: path.join(root.root, 'stderr'), ...env },
  });
}

function stderrText(root) {
  const file = path.join(root.root, 'stderr');
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
}

// The reader's process: the pane shell's one child.
function readerPid(session) {
  const [pid] = childPids(session.panePid());
  assert.ok(pid, 'the reader runs');
  return pid;
}

function historyKeys(root) {
  const history = JSON.parse(fs.readFileSync(path.join(root.home, '.novel', 'history.json'), 'utf8'));
  return history.histories.map(([key]) => key);
}

// Opens a.txt from the file page and switches to reading mode (its status line shows the
// read-aloud state: stopped, or playing where auto-play has started on its own).
async function openReadingMode(session) {
  await session.waitForText('a.txt');
  session.sendKeys('j', 'Enter');
  await session.waitForText('春天1号的第一句话');
  session.sendKeys('Tab');
  await session.waitFor((screen) => screen.includes('按 p 播放/暂停') || screen.includes('播放中: '),
    { what: 'the reading mode status line' });
}

// The screen row (with colours) whose text `part` is drawn highlighted, or -1.
function highlightedRow(session, part) {
  const rows = session.tmux('capture-pane', '-p', '-e', '-t', '0').split('\n');
  const drawn = new RegExp(`${HIGHLIGHT}(\x1b\\[[0-9;]*m)*${part}`);
  return rows.findIndex((row) => drawn.test(row));
}

function soundBytes(file) {
  return fs.existsSync(file) ? Number(fs.readFileSync(file, 'utf8') || 0) : 0;
}

const PACER = `
import sys, time
total = 0
with open(sys.argv[1], 'rb') as pipe:
    while True:
        chunk = pipe.read(38400)
        if not chunk:
            break
        total += len(chunk)
        with open(sys.argv[2], 'w') as out:
            out.write(str(total))
        time.sleep(0.1)
`;

function removeRoot(root) {
  if (root.pacer) root.pacer.kill();
  fs.rmSync(root.root, { recursive: true, force: true });
}

// Keys one at a time, each after the screen has followed the last (a row takes keys only once
// it has been drawn focused).
async function press(session, ...keys) {
  for (const key of keys) {
    session.sendKeys(key);
    await sleep(150);
  }
}

// The engine loads on a worker once the panel has been opened, and p does nothing before it is
// ready, so p is pressed until playback shows. A p is sent only while the screen shows no
// playback, and its effect is seen before the next one.
async function startPlayback(session) {
  await session.waitFor((screen) => {
    if (screen.includes('播放中: ')) return true;
    session.sendKeys('p');
    return false;
  }, { timeoutMs: 20000, intervalMs: 500, what: 'playback to start' });
}

async function quit(session) {
  session.sendKeys('q');
  await session.waitForExit();
}

test('the panel, playback with the moving highlight, speed, volume and auto-play', { skip }, async () => {
  const root = makeRoot({ models: true });
  const session = await start(root);
  try {
    await openReadingMode(session);
    session.sendKeys('T');
    await session.waitForText('听书设置');
    const panel = session.capture();
    assert.ok(panel.includes('检查点模型 - 已下载') && panel.includes('语音数据 - 已下载'), panel);
    session.sendKeys('T');
    await session.waitFor((s) => !s.includes('听书设置'), { what: 'the panel to close' });

    await startPlayback(session);
    await session.waitForText('播放中: 播放速度1 / 音量1');
    await session.waitFor(() => highlightedRow(session, '春天1号的第一句话') >= 0, { what: 'the first line highlighted' });
    await session.waitFor(() => highlightedRow(session, '春天1号的第二句话') >= 0, { what: 'the highlight to move on' });
    await session.waitFor(() => soundBytes(root.sound) > 0, { what: 'samples reaching the device' });

    // Speed and volume in the panel, heard in the status line.
    session.sendKeys('T');
    await session.waitForText('听书设置');
    await press(session, 'j', 'j', 'j', 'l');
    await session.waitForText('播放速度:1.1x');
    await press(session, 'j', 'l', 'l');
    await session.waitForText('音量:1.2x');
    await press(session, 'j', 'l');
    await session.waitForText('自动播放:true');
    session.sendKeys('T');
    await session.waitForText('播放中: 播放速度1.1 / 音量1.2');

    // Auto-play: the end of the chapter opens the next one, which plays by itself.
    await session.waitForText('春天2号的第一句话', { timeoutMs: 20000 });
    await session.waitFor(() => highlightedRow(session, '春天2号的第一句话') >= 0, { timeoutMs: 10000, what: 'chapter 2 read aloud' });

    await quit(session);
    const saved = JSON.parse(fs.readFileSync(path.join(root.home, '.novel', 'tts_config.json'), 'utf8'));
    assert.strictEqual(saved.speed, 1.1);
    assert.strictEqual(saved.volume, 1.2);
    assert.strictEqual(saved.auto_play, true);
  } finally {
    session.close();
    removeRoot(root);
  }
});

test('without model files p does nothing and both files show as not downloaded', { skip }, async () => {
  const root = makeRoot({ models: false });
  const session = await start(root, { SCRIVLY_MODEL_BASE_URL: 'http://127.0.0.1:9/' });
  try {
    await openReadingMode(session);
    session.sendKeys('p');
    await sleep(500);
    assert.ok(session.capture().includes('按 p 播放/暂停'));
    session.sendKeys('T');
    await session.waitForText('听书设置');
    const panel = session.capture();
    assert.ok(panel.includes('检查点模型 - 未下载') && panel.includes('语音数据 - 未下载'), panel);
    assert.ok(panel.includes('未下载, 按Enter开始下载'));
    await quit(session);
  } finally {
    session.close();
    removeRoot(root);
  }
});

// Serves the model and the voices file; a first request for the model from its start stalls
// after half of it, a request with Range gets the rest.
function modelServer(files) {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push({ url: request.url, range: request.headers.range });
    const body = request.url.endsWith(MODEL) ? files.model : request.url.endsWith(VOICES) ? files.voices : null;
    if (!body) {
      response.writeHead(404, { 'Content-Length': 0 });
      response.end();
      return;
    }
    const range = /bytes=(\d+)-/.exec(request.headers.range || '');
    if (range) {
      const from = Number(range[1]);
      response.writeHead(206, {
        Connection: 'close',
        'Content-Length': body.length - from,
        'Content-Range': `bytes ${from}-${body.length - 1}/${body.length}`,
      });
      response.end(body.subarray(from));
    } else if (request.url.endsWith(MODEL)) {
      response.writeHead(200, { 'Content-Length': body.length });
      response.write(body.subarray(0, Math.floor(body.length / 2)));  // and then nothing more
    } else {
      response.writeHead(200, { Connection: 'close', 'Content-Length': body.length });
      response.end(body);
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, requests })));
}

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

// Opens the settings panel and starts the model's download; returns once half of it (where the
// server holds the body) has arrived.
async function downloadModelToHalf(session, root) {
  await openReadingMode(session);
  session.sendKeys('T');
  await session.waitForText('听书设置');
  session.sendKeys('Enter');
  await session.waitForText('检查点模型 - 下载中');
  await session.waitForText(`${kb(Math.floor(root.files.model.length / 2))}/${kb(root.files.model.length)}`);
}

test('the download rows: progress, cancel with Esc, resume, then the engine loads and plays', { skip }, async () => {
  const root = makeRoot({ models: false });
  const { server, requests } = await modelServer(root.files);
  const base = `http://127.0.0.1:${server.address().port}/models/`;
  const session = await start(root, { SCRIVLY_MODEL_BASE_URL: base });
  try {
    await downloadModelToHalf(session, root);
    const half = Math.floor(root.files.model.length / 2);
    const total = root.files.model.length;
    session.sendKeys('Escape');
    await session.waitForText('Cancelled: download, 下载失败, 按Enter重新开始下载');
    const partial = path.join(root.home, '.vocalith', 'kokoro', `${MODEL}.download`);
    assert.strictEqual(fs.statSync(partial).size, half, 'the bytes that arrived are kept');
    session.sendKeys('Enter');
    await session.waitForText('检查点模型 - 已下载');
    assert.deepStrictEqual(requests.map((r) => r.range), [undefined, `bytes=${half}-`]);
    assert.strictEqual(fs.statSync(path.join(root.home, '.vocalith', 'kokoro', MODEL)).size, total);

    await press(session, 'j', 'Enter');
    await session.waitForText('语音数据 - 已下载');
    session.sendKeys('T');
    await session.waitFor((screen) => !screen.includes('听书设置'), { what: 'the panel to close' });
    await startPlayback(session);
    await session.waitForText('播放中: 播放速度1 / 音量1');
    await quit(session);
  } finally {
    session.close();
    server.closeAllConnections();
    server.close();
    removeRoot(root);
  }
});

test('q while the model download hangs mid-body ends the reader with status 0 and keeps the history', { skip }, async () => {
  const root = makeRoot({ models: false });
  const { server } = await modelServer(root.files);
  const base = `http://127.0.0.1:${server.address().port}/models/`;
  const session = await start(root, { SCRIVLY_MODEL_BASE_URL: base });
  try {
    await downloadModelToHalf(session, root);
    session.sendKeys('q');
    assert.strictEqual(await session.waitForExit(), 0);
    assert.deepStrictEqual(historyKeys(root), [path.join(root.books, 'a.txt')]);
  } finally {
    session.close();
    server.closeAllConnections();
    server.close();
    removeRoot(root);
  }
});

// ALSA's default device writes into a pipe nobody reads: opening it never returns.
for (const { name, end, exitStatus } of [
  { name: 'q', end: (session) => session.sendKeys('q'), exitStatus: 0 },
  { name: 'Ctrl+C', end: (session) => session.sendKeys('C-c'), exitStatus: 0 },
  { name: 'SIGINT', end: (session, pid) => process.kill(pid, 'SIGINT'), exitStatus: 0 },
  { name: 'SIGTERM', end: (session, pid) => process.kill(pid, 'SIGTERM'), exitStatus: 128 + 15 },
  { name: 'SIGHUP', end: (session, pid) => process.kill(pid, 'SIGHUP'), exitStatus: 128 + 1 },
]) {
  test(`a sound device that never opens freezes nothing, and ${name} still ends the reader at once`, { skip }, async () => {
    const root = makeRoot({ models: true, drained: false });
    const session = await start(root);
    try {
      await openReadingMode(session);
      session.sendKeys('p');
      await session.waitForText('春天1号的第二句话');
      session.sendKeys('l');  // the page still takes keys
      await session.waitForText('春天2号的第一句话');
      assert.ok(session.capture().includes('按 p 播放/暂停'));
      const pid = readerPid(session);
      const asked = Date.now();
      end(session, pid);
      assert.strictEqual(await session.waitForExit({ timeoutMs: 5000 }), exitStatus);
      const took = Date.now() - asked;
      assert.ok(took < 2500, `ended after ${took} ms`);
      const state = await session.settledState((s) => !s.alternateScreen && s.cursorVisible);
      assert.deepStrictEqual(state, { alternateScreen: false, cursorVisible: true });
      assert.deepStrictEqual(historyKeys(root), [path.join(root.books, 'a.txt')]);
    } finally {
      session.close();
      removeRoot(root);
    }
  });
}

test('once the sound device has not opened in time, p shows why in the error dialog', { skip }, async () => {
  const root = makeRoot({ models: true, drained: false });
  const session = await start(root);
  try {
    await openReadingMode(session);
    // p does nothing until the open has been given up; then it shows the load's error.
    await session.waitFor((screen) => {
      if (screen.includes('错误')) return true;
      session.sendKeys('p');
      return false;
    }, { timeoutMs: 15000, intervalMs: 250, what: 'the error dialog' });
    const shown = session.capture().replace(/[\n│ ]/g, '');
    // The dialog shows the start of the text on its one line.
    assert.ok(shown.includes('加载失败:Some(General(AudioOutput(Au'), shown);
    await quit(session);
  } finally {
    session.close();
    removeRoot(root);
  }
});

test('failed segments print their errors only once the terminal is given back', { skip }, async () => {
  // The voices file lacks the voice in use: every segment fails and the chapter ends at once.
  const root = makeRoot({ models: true, voices: ['zf_002'] });
  fs.mkdirSync(path.join(root.home, '.novel'), { recursive: true });
  fs.writeFileSync(path.join(root.home, '.novel', 'tts_config.json'),
    JSON.stringify({ volume: 1.0, speed: 1.0, voice: 'Zf001', auto_play: true }));
  const session = await start(root);
  try {
    await openReadingMode(session);
    // Auto-play reads every chapter to its end: the last one has been reached after the
    // segments of the first two failed.
    await session.waitForText('春天3号的第一句话', { timeoutMs: 15000 });
    assert.doesNotMatch(session.capture(), /VoiceNotFound/);
    assert.strictEqual(stderrText(root), '', 'nothing printed while the terminal is taken over');
    await quit(session);
    const lines = stderrText(root).trim().split('\n');
    assert.ok(lines.length >= 4, stderrText(root));
    for (const line of lines) assert.strictEqual(line, 'MurmeloError(VoiceNotFound("zf_001"))');
  } finally {
    session.close();
    removeRoot(root);
  }
});
