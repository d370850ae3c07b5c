'use strict';
// What the end-to-end tests read about other processes: from /proc on Linux, from ps(1) on macOS.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');

const onLinux = process.platform === 'linux';

// The UTF-8 locale given to the programs under test: Debian's C library has C.UTF-8 built in,
// macOS has no locale of that name.
const utf8Locale = onLinux ? 'C.UTF-8' : 'en_US.UTF-8';

// ps's output for one process, or '' when it is gone.
function psField(pid, field) {
  try {
    return execFileSync('ps', ['-o', `${field}=`, '-p', String(pid)], { encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}

// CPU time (user + system, in seconds) a process has used.
function cpuSeconds(pid) {
  if (!onLinux) {
    // [[dd-]hh:]mm:ss.ss
    const parts = psField(pid, 'time').split(/[-:]/).map(Number);
    return parts.reduce((total, part) => total * 60 + part, 0);
  }
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  // Fields after the command: utime and stime are the 12th and 13th (stat fields 14 and 15).
  const ticks = Number(fields[11]) + Number(fields[12]);
  return ticks / 100;  // USER_HZ is 100 on Linux
}

// The PIDs of the children of `pid`.
function childPids(pid) {
  try {
    if (!onLinux) {
      return execFileSync('ps', ['-A', '-o', 'pid=,ppid='], { encoding: 'utf8' })
        .trim()
        .split('\n')
        .map((line) => line.trim().split(/\s+/).map(Number))
        .filter(([, parent]) => parent === pid)
        .map(([child]) => child);
    }
    return fs
      .readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8')
      .trim()
      .split(/\s+/)
      .filter(Boolean)
      .map(Number);
  } catch {
    return [];
  }
}

// Whether the process exists and has not ended (a zombie has ended).
function runningProcess(pid) {
  if (!onLinux) {
    const state = psField(pid, 'stat');
    return state !== '' && !state.startsWith('Z');
  }
  try {
    return !fs.readFileSync(`/proc/${pid}/stat`, 'utf8').includes(') Z ');
  } catch {
    return false;
  }
}

module.exports = { cpuSeconds, childPids, runningProcess, utf8Locale };
