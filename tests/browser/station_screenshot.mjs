// SPDX-License-Identifier: Apache-2.0
// The picture of the station's page for the docs: eight virtual cameras,
// some done (verified, failed, skipped), some still programming.
//   node station_screenshot.mjs OUT.png CORVANE_CLI WRITE_STATION_IMAGE
import {execFileSync, spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {closeBrowser, launchBrowser} from './chromium.mjs';

const [out, cli, writeImage] = process.argv.slice(2);
const CAMERAS = '1:2:prog=2000,2:2:arrive=100:prog=20000,3:2:arrive=200:flip=100,4:0:arrive=300,' +
    '5:2:arrive=400:leave=status,6:2:arrive=500:prog=20000,7:2:arrive=600:prog=3000,' +
    '8:2:arrive=700:prog=20000';

const launched = await launchBrowser();
if (!launched) throw new Error('no Chromium: install Debian\'s chromium, or set CORVANE_CHROMIUM');
const scratch = mkdtempSync(join(tmpdir(), 'corvane-shot-'));
const image = join(scratch, 'firmware-2.bin');
execFileSync(writeImage, [image]);
const station = spawn(cli, ['--simulate=' + CAMERAS, 'flash', '--station', '--serve',
                            '127.0.0.1:0', image], {stdio: ['ignore', 'ignore', 'pipe']});
try {
  const address = await new Promise((resolve, reject) => {
    let err = '';
    station.stderr.on('data', (chunk) => {
      err += chunk;
      const found = err.match(/page is at (http:\/\/\S+)/);
      if (found) resolve(found[1]);
    });
    station.on('exit', () => reject(new Error('the station ended: ' + err)));
  });
  const page = await launched.browser.newPage();
  await page.setViewport({width: 1920, height: 1080});
  await page.goto(address);
  // Five verdicts in, the long ones past a third of their programming.
  await page.waitForFunction(() => {
    const done = document.querySelectorAll('#verdicts tr').length;
    const bars = [...document.querySelectorAll('.tile.running .fill')]
                     .map((fill) => parseFloat(fill.style.width));
    return done >= 5 && bars.length === 3 && bars.every((width) => width >= 30);
  }, {timeout: 60000});
  await page.screenshot({path: out});
} finally {
  // A virtual station: nothing is left half-written by ending it at once.
  station.kill('SIGKILL');
  await closeBrowser(launched);
  rmSync(scratch, {recursive: true, force: true});
}
