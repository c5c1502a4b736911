// SPDX-License-Identifier: Apache-2.0
// The station's page in a real browser (the system's Chromium, headless)
// during a station run over virtual cameras on the real clock: tiles per
// given port, bars that move, verdicts that colour their tiles with their
// words, counts that add up, a camera that comes back flashed again on its
// tile, and a page opened late that catches up from /status.json; then
// flash --all's page up to the end of the command, which says the run has
// finished. Every step waits for what proves it; nothing waits a fixed time.
//
//   node station_page_test.mjs CORVANE_CLI WRITE_STATION_IMAGE
// Chromium is taken from CORVANE_CHROMIUM, else from PATH; without it the
// test is skipped (exit 77).
import {execFileSync, spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import assert from 'node:assert/strict';
import {closeBrowser, launchBrowser} from './chromium.mjs';

const [cli, writeImage] = process.argv.slice(2);
const WAIT = {timeout: 30000};

// 1-1 verifies; 1-2 reads back wrong; 1-3 is of another family; 1-4 leaves
// at its first programming poll and comes back; 1-9 stays empty.
const CAMERAS = '1:2:prog=4000,2:2:arrive=200:flip=100,3:0:arrive=200,' +
    '4:2:arrive=400:leave=status:replug=600:prog=800';
const PORTS = ['1-1', '1-2', '1-3', '1-4', '1-9'];

function startStation(image, cameras = CAMERAS, how = ['--station', ...PORTS]) {
  const ports = how.slice(1).flatMap((port) => ['--port', port]);
  const station = spawn(cli, ['--simulate=' + cameras, 'flash', how[0], ...ports,
                              '--serve', '127.0.0.1:0', image],
                        {stdio: ['ignore', 'ignore', 'pipe']});
  const url = new Promise((resolve, reject) => {
    let err = '';
    station.stderr.on('data', (chunk) => {
      err += chunk;
      const found = err.match(/page is at (http:\/\/\S+)/);
      if (found) resolve(found[1]);
    });
    station.on('exit', (code) => reject(new Error('the station ended (' + code + '): ' + err)));
  });
  return {station, url};
}

const tile = (port) => `.tile[data-port="${port}"]`;

async function tileText(page, port) {
  return page.$eval(tile(port), (node) => node.textContent);
}

async function background(page, port) {
  return page.$eval(tile(port), (node) => getComputedStyle(node).backgroundColor);
}

async function fillPercent(page, port) {
  return page.$eval(tile(port) + ' .fill', (node) => parseFloat(node.style.width));
}

// flash --all: 1-1 programs for a while, so that the page is open before
// the command ends; 1-2 is of another family.
async function checkAll(browser, image) {
  const {station, url} = startStation(image, '1:2:prog=6000,2:0', ['--all', '1-2', '1-1']);
  const ended = new Promise((resolve) => station.on('exit', resolve));
  const page = await browser.newPage();
  await page.goto(await url);
  await page.waitForSelector(tile('1-1') + '[data-outcome="verified"]', WAIT);
  await page.waitForSelector(tile('1-2') + '[data-outcome="skipped"]', WAIT);
  const order = await page.$$eval('.tile', (nodes) => nodes.map((n) => n.dataset.port));
  assert.deepEqual(order, ['1-2', '1-1']);
  await page.waitForFunction(() => {
    const connection = document.querySelector('#connection');
    return connection.className === 'ended' && connection.textContent === 'The run has finished';
  }, WAIT);
  assert.equal(await ended, 0);
  await page.close();
}

async function main() {
  const launched = await launchBrowser();
  if (!launched) {
    console.log('SKIPPED: no Chromium (install Debian\'s chromium, or set CORVANE_CHROMIUM)');
    process.exit(77);
  }
  const scratch = mkdtempSync(join(tmpdir(), 'corvane-page-'));
  const image = join(scratch, 'family2.bin');
  execFileSync(writeImage, [image]);
  const {station, url} = startStation(image);
  const {browser} = launched;
  try {
    const address = await url;
    const page = await browser.newPage();
    await page.setViewport({width: 1920, height: 1080});
    await page.goto(address);

    // One tile per given port, in the order given; 1-9 stays empty.
    await page.waitForSelector(tile('1-9') + '[data-outcome="empty"]', WAIT);
    const order = await page.$$eval('.tile', (nodes) => nodes.map((n) => n.dataset.port));
    assert.deepEqual(order, PORTS);
    assert.match(await page.$eval('#image-file', (n) => n.textContent), /\.bin$/);
    await page.waitForFunction(() => document.querySelector('#image-family').textContent === '2',
                               WAIT);

    // 1-1's bar moves while it programs.
    await page.waitForFunction((selector) => {
      const width = parseFloat(document.querySelector(selector)?.style.width);
      return width > 0 && width < 100;
    }, WAIT, tile('1-1') + ' .fill');
    const first = await fillPercent(page, '1-1');
    await page.waitForFunction((selector, before) => {
      return parseFloat(document.querySelector(selector).style.width) > before;
    }, WAIT, tile('1-1') + ' .fill', first);
    assert.match(await tileText(page, '1-1'), /camera 1 · IR-CAM/);

    // A page opened now starts from the snapshot and follows from there.
    await page.waitForSelector(tile('1-2') + '[data-outcome="failed"]', WAIT);
    const late = await browser.newPage();
    await late.goto(address);
    await late.waitForSelector(tile('1-2') + '[data-outcome="failed"]', WAIT);

    // The camera that left fails (the table keeps it), then gets a new run
    // on the same tile.
    await page.waitForFunction(() => [...document.querySelectorAll('#verdicts tr')].some(
        (row) => /^.*1-4camera 4.*Failed.*the camera left the bus/.test(row.textContent)), WAIT);
    for (const view of [page, late]) {
      await view.waitForSelector(tile('1-4') + '[data-outcome="verified"]', WAIT);
      await view.waitForSelector(tile('1-1') + '[data-outcome="verified"]', WAIT);
      await view.waitForSelector(tile('1-3') + '[data-outcome="skipped"]', WAIT);
    }

    assert.equal(await background(page, '1-1'), 'rgb(11, 122, 46)');
    assert.match(await tileText(page, '1-1'), /Verified/);
    assert.equal(await background(page, '1-2'), 'rgb(194, 22, 27)');
    assert.match(await tileText(page, '1-2'), /Failed.*does not read back as .*run the flash again/);
    assert.match(await tileText(page, '1-3'), /Skipped.*another family/);

    for (const view of [page, late]) {
      await view.waitForFunction(() => document.querySelectorAll('#verdicts tr').length === 5,
                                 WAIT);
      const counts = await view.$eval('#counts', (node) => node.textContent.replace(/\s+/g, ' '));
      assert.match(counts, /2 verified 2 failed 1 skipped/);
      assert.match(counts, /33 % first-pass yield/);  // camera 1 of cameras 1, 2 and 4
      // Newest first: 1-1 programs longest; 1-4's second run verified.
      const rows = await view.$$eval('#verdicts tr', (all) => all.map((row) => row.textContent));
      assert.match(rows[0], /1-1camera 1.*Verified/);
      const camera4 = rows.filter((row) => /1-4camera 4/.test(row));
      assert.deepEqual(camera4.map((row) => row.match(/Verified|Failed/)[0]), ['Verified', 'Failed']);
    }
    await checkAll(browser, image);
    console.log('1 passed, 0 failed');
  } finally {
    station.kill('SIGINT');
    await closeBrowser(launched);
    rmSync(scratch, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
