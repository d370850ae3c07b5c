'use strict';
// The C++ GBK decoder against Node's own for every one- and two-byte sequence, and against the C
// library's GB18030 converter (the iconv program) for four-byte sequences, which Node refuses.
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { execFileSync } = require('child_process');

const binaryDir = process.env.SCRIVLY_BINARY_DIR || path.join(__dirname, '..', '..', 'build');
const probe = path.join(binaryDir, 'tests', 'scrivly_decode_probe');

const hex = (bytes) => Buffer.from(bytes).toString('hex');

// The probe's answer for each sequence: "ERR" or the code points in hexadecimal.
function probeDecode(sequences) {
  const input = sequences.map(hex).join('\n') + '\n';
  const output = execFileSync(probe, ['gbk'], { input, maxBuffer: 64 << 20 }).toString();
  return output.split('\n').slice(0, sequences.length);
}

const codePoints = (text) => [...text].map((c) => c.codePointAt(0).toString(16).toUpperCase()).join(' ');

function nodeDecode(bytes) {
  try {
    return codePoints(new TextDecoder('gbk', { fatal: true }).decode(Uint8Array.from(bytes)));
  } catch {
    return 'ERR';
  }
}

// Node's decoder keeps older private-use mappings where the Encoding Standard's table has real
// characters (A2E3 is the euro sign, FE50 a radical, A6D9 a vertical form, FE59 an ideograph), and
// turns 0xFF into U+F8F5 where the Standard has an error.
const isPrivateUse = (answer) => /^[EF][0-9A-F]{3}$/.test(answer) && parseInt(answer, 16) <= 0xf8ff;
const standardValues = { a2e3: '20AC', fe50: '2E81', a6d9: 'FE10', fe59: '9FB4', fe51: 'E816', a8bc: '1E3F' };

test('one- and two-byte sequences decode as Node decodes them', () => {
  const sequences = [];
  for (let b = 0; b < 256; b++) sequences.push([b]);
  for (let lead = 0x81; lead <= 0xfe; lead++) {
    for (let trail = 0; trail < 256; trail++) {
      if (trail >= 0x30 && trail <= 0x39) continue; // the start of a four-byte sequence
      sequences.push([lead, trail]);
    }
  }
  const ours = probeDecode(sequences);
  const mismatches = [];
  sequences.forEach((bytes, i) => {
    const theirs = nodeDecode(bytes);
    if (ours[i] !== theirs && isPrivateUse(theirs) && !isPrivateUse(ours[i])) return;
    if (ours[i] !== theirs) mismatches.push(`${hex(bytes)}: ours ${ours[i]}, Node ${theirs}`);
  });
  assert.deepStrictEqual(mismatches, []);
  assert.strictEqual(ours[0x80], '20AC');
  for (const [code, value] of Object.entries(standardValues)) {
    assert.strictEqual(ours[sequences.findIndex((bytes) => hex(bytes) === code)], value, code);
  }
  assert.strictEqual(ours[0xff], 'ERR');
});

function pointerOf([a, b, c, d]) {
  return (((a - 0x81) * 10 + (b - 0x30)) * 126 + (c - 0x81)) * 10 + (d - 0x30);
}

// A sample of four-byte sequences: those below U+10000, those above, and those mapped to nothing.
function fourByteSample() {
  const bmp = [];
  const supplementary = [];
  const unmapped = [];
  for (let a = 0x81; a <= 0xfe; a += 1) {
    for (let b = 0x30; b <= 0x39; b += 3) {
      for (let c = 0x81; c <= 0xfe; c += 7) {
        for (let d = 0x30; d <= 0x39; d += 4) {
          const bytes = [a, b, c, d];
          const pointer = pointerOf(bytes);
          if (pointer <= 39419) bmp.push(bytes);
          else if (pointer >= 189000 && pointer <= 1237575) supplementary.push(bytes);
          else unmapped.push(bytes);
        }
      }
    }
  }
  return { bmp, supplementary, unmapped };
}

// glibc's converter is the reference; other systems' iconv keep older mappings.
const notGlibc = process.platform !== 'linux' ? "the reference is glibc's GB18030 converter" : false;

test('four-byte sequences below U+10000 decode as the C library converts them', { skip: notGlibc }, () => {
  const { bmp } = fourByteSample();
  // Every sequence below U+10000 is mapped: the converter turns their concatenation into one
  // code point each. Pointer 7457 is U+E7C7 by the Standard's own rule.
  const converted = execFileSync('iconv', ['-f', 'GB18030', '-t', 'UTF-32BE'], { input: Buffer.from(bmp.flat()) });
  assert.strictEqual(converted.length, bmp.length * 4);
  const ours = probeDecode(bmp);
  bmp.forEach((bytes, i) => {
    const expected = pointerOf(bytes) === 7457 ? 'E7C7' : converted.readUInt32BE(i * 4).toString(16).toUpperCase();
    assert.strictEqual(ours[i], expected, hex(bytes));
  });
});

test('four-byte sequences above U+FFFF follow from their pointer, the rest are errors', () => {
  const { supplementary, unmapped } = fourByteSample();
  const oursSupplementary = probeDecode(supplementary);
  supplementary.forEach((bytes, i) => {
    assert.strictEqual(oursSupplementary[i], (0x10000 + pointerOf(bytes) - 189000).toString(16).toUpperCase(), hex(bytes));
  });
  assert.deepStrictEqual(probeDecode([[0x95, 0x32, 0x82, 0x36]]), ['20000']);
  assert.ok(probeDecode(unmapped).every((answer) => answer === 'ERR'));
});
