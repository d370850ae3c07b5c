'use strict';
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');

const { addonPath, launcherPath, makeTempHome } = require('./support');

const addon = require(addonPath);

test('exports run and nothing else', () => {
  assert.deepStrictEqual(Object.keys(addon), ['run']);
  assert.strictEqual(typeof addon.run, 'function');
});

test('refuses arguments that are not an array of strings', () => {
  const refusals = [
    { call: () => addon.run(), code: 'InvalidArg', message: 'Given napi value is not an array' },
    { call: () => addon.run('scrivly'), code: 'InvalidArg', message: 'Given napi value is not an array' },
    { call: () => addon.run({ length: 1, 0: 'x' }), code: 'InvalidArg', message: 'Given napi value is not an array' },
    { call: () => addon.run(['scrivly', 1]), code: 'StringExpected', message: /Number\(1\)/ },
    { call: () => addon.run([null]), code: 'StringExpected', message: /Null/ },
  ];
  for (const { call, code, message } of refusals) {
    assert.throws(call, (error) => {
      assert.ok(error instanceof Error);
      assert.strictEqual(error.code, code);
      if (message instanceof RegExp) assert.match(error.message, message);
      else assert.strictEqual(error.message, message);
      return true;
    });
  }
});

test('an exception pending from a getter is thrown instead of the refusal', () => {
  const list = ['scrivly'];
  Object.defineProperty(list, 1, { get() { throw new RangeError('from getter'); }, enumerable: true });
  assert.throws(() => addon.run(list), RangeError);
});

function withHome(home, body) {
  const saved = process.env.HOME;
  process.env.HOME = home;
  const restore = () => { process.env.HOME = saved; };
  return body().finally(restore);
}

test('clear removes the data directory and resolves with undefined', async (t) => {
  const home = makeTempHome(t);
  const data = path.join(home, '.novel');
  fs.mkdirSync(path.join(data, 'local'), { recursive: true });
  fs.writeFileSync(path.join(data, 'history.json'), '{}');
  fs.writeFileSync(path.join(data, 'local', 'x.json'), '{}');
  const value = await withHome(home, () => addon.run(['scrivly', 'clear']));
  assert.strictEqual(value, undefined);
  assert.ok(!fs.existsSync(data));
});

test('clear without a data directory creates and removes it', async (t) => {
  const home = makeTempHome(t);
  await withHome(home, () => addon.run(['scrivly', '-c']));
  assert.ok(!fs.existsSync(path.join(home, '.novel')));
});

test('clear removes a symbolic link in place of the data directory, not its target', async (t) => {
  const home = makeTempHome(t);
  const target = path.join(home, 'elsewhere');
  fs.mkdirSync(target);
  fs.writeFileSync(path.join(target, 'keep.txt'), 'keep');
  fs.symlinkSync(target, path.join(home, '.novel'));
  await withHome(home, () => addon.run(['scrivly', 'clear']));
  assert.ok(!fs.existsSync(path.join(home, '.novel')));
  assert.strictEqual(fs.readFileSync(path.join(target, 'keep.txt'), 'utf8'), 'keep');
});

test('clear does not follow symbolic links inside the data directory', async (t) => {
  const home = makeTempHome(t);
  const outside = path.join(home, 'outside');
  fs.mkdirSync(outside);
  fs.writeFileSync(path.join(outside, 'keep.txt'), 'keep');
  fs.mkdirSync(path.join(home, '.novel'));
  fs.symlinkSync(outside, path.join(home, '.novel', 'link'));
  await withHome(home, () => addon.run(['scrivly', 'clear']));
  assert.ok(!fs.existsSync(path.join(home, '.novel')));
  assert.ok(fs.existsSync(path.join(outside, 'keep.txt')));
});

test('clear rejects with the system error when a file stands in place of the data directory', async (t) => {
  const home = makeTempHome(t);
  fs.writeFileSync(path.join(home, '.novel'), 'not a folder');
  await assert.rejects(withHome(home, () => addon.run(['scrivly', 'clear'])), (error) => {
    assert.strictEqual(error.code, 'GenericFailure');
    assert.strictEqual(error.message, 'Not a directory (os error 20)');
    return true;
  });
  assert.ok(fs.existsSync(path.join(home, '.novel')));
});

test('a second run while one is running is refused', async (t) => {
  const home = makeTempHome(t);
  await withHome(home, async () => {
    const first = addon.run(['scrivly', 'clear']);
    assert.throws(() => addon.run(['scrivly', 'clear']), (error) => error.code === 'GenericFailure');
    await first;
    await addon.run(['scrivly', 'clear']);
  });
});

function runLauncher(args, options = {}) {
  return spawnSync(process.execPath, [launcherPath, ...args], {
    encoding: 'utf8',
    timeout: 20000,
    input: '',
    ...options,
    env: { ...process.env, SCRIVLY_ADDON: addonPath, ...(options.env || {}) },
  });
}

test('clear rejects with the home directory error when no home can be found', { skip: process.getuid?.() !== 0 && 'needs root to run as a user without an entry' }, (t) => {
  // A user id without an entry in the user database, with HOME unset; the add-on is copied to a
  // folder that user can read.
  const dir = makeTempHome(t);
  fs.chmodSync(dir, 0o755);
  const copy = path.join(dir, 'scrivly.node');
  fs.copyFileSync(addonPath, copy);
  fs.chmodSync(copy, 0o755);
  const script = `require(${JSON.stringify(copy)}).run(['scrivly', 'clear']).then(
    () => console.log('resolved'),
    (e) => console.log(JSON.stringify({ message: e.message, code: e.code })))`;
  const env = { ...process.env };
  delete env.HOME;
  const result = spawnSync(process.execPath, ['-e', script], {
    encoding: 'utf8', timeout: 20000, env, cwd: dir, uid: 54321, gid: 54321,
  });
  assert.deepStrictEqual(JSON.parse(result.stdout), { message: '无法获取用户主目录', code: 'GenericFailure' }, result.stderr);
});

test('command line output streams and exit statuses', () => {
  const cases = [
    { args: ['--version'], status: 0, stdout: 'scrivly 0.8.0\n', stderr: '' },
    { args: ['-V'], status: 0, stdout: 'scrivly 0.8.0\n', stderr: '' },
    { args: ['--help'], status: 0, stdout: /终端小说阅读器 \(Terminal reader for novel\)/, stderr: '' },
    { args: ['help', 'local'], status: 0, stdout: /小说文件夹路径/, stderr: '' },
    { args: ['clear', '--help'], status: 0, stdout: /清空历史记录和小说缓存/, stderr: '' },
    { args: ['quick', 'extra'], status: 2, stdout: '', stderr: /extra/ },
    { args: ['nonsense'], status: 2, stdout: '', stderr: /Usage: scrivly/ },
  ];
  for (const { args, status, stdout, stderr } of cases) {
    const result = runLauncher(args);
    assert.strictEqual(result.status, status, `${args}: ${result.stderr}`);
    for (const [stream, expected] of [['stdout', stdout], ['stderr', stderr]]) {
      if (expected instanceof RegExp) assert.match(result[stream], expected, `${args} ${stream}`);
      else assert.strictEqual(result[stream], expected, `${args} ${stream}`);
    }
  }
});

test('help does not remove anything', (t) => {
  const home = makeTempHome(t);
  fs.mkdirSync(path.join(home, '.novel'));
  const result = runLauncher(['clear', '--help'], { env: { HOME: home } });
  assert.strictEqual(result.status, 0);
  assert.ok(fs.existsSync(path.join(home, '.novel')));
});
