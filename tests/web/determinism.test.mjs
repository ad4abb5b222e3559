// A browser's run can be replayed on the desktop: the same seed and input give the same game
// in the web build (its headless driver under node) as in the desktop build, frame for frame.
// Needs both built: MINE_NATIVE (default build/asan/mine) and MINE_NODE (default
// build/web/mine_node.js).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.MINE_NATIVE || path.join(root, 'build/asan/mine');
const web = process.env.MINE_NODE || path.join(root, 'build/web/mine_node.js');

// Runs one build with its store in a fresh folder; returns its dump, less the log.
function run(command, args, dumpArg, readDump) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mine-replay-'));
  try {
    const out = execFileSync(command, [...args, '--save-dir', path.join(dir, 'save'), '--dump', dumpArg(dir)], {
      env: { ...process.env, ALSOFT_DRIVERS: 'null' }, stdio: ['ignore', 'pipe', 'ignore'],
      maxBuffer: 256 * 1024 * 1024,
    });
    const dump = readDump(dir, out.toString());
    delete dump.log;  // log lines name the platform's own files and devices
    return dump;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('an autoplayed run through the first stage clear is the same on the desktop and the web', () => {
  assert.ok(fs.existsSync(native), 'no desktop build at ' + native);
  assert.ok(fs.existsSync(web), 'no web headless build at ' + web);
  const args = ['--headless', '--seed', '7', '--autoplay', '--until-stage', '1', '--seconds', '900'];
  const desktop = run(native, args, (dir) => path.join(dir, 'dump.json'),
    (dir) => JSON.parse(fs.readFileSync(path.join(dir, 'dump.json'), 'utf8')));
  // The node build sees the machine's files under /host.
  const browser = run('node', ['--no-experimental-fetch', web, ...args],
    (dir) => '/host' + path.join(dir, 'dump.json'),
    (dir) => JSON.parse(fs.readFileSync(path.join(dir, 'dump.json'), 'utf8')));
  assert.ok(desktop.stage.StageNum >= 1, 'the run did not clear the first stage');
  for (const part of Object.keys(desktop)) {
    assert.deepEqual(browser[part], desktop[part], `"${part}" differs after frame ${desktop.frame}`);
  }
});
