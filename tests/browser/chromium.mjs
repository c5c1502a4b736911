// SPDX-License-Identifier: Apache-2.0
// The system's Chromium, headless, with a fresh profile and nothing that
// talks to the network by itself; puppeteer-core never fetches a browser.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

export function findChromium() {
  if (process.env.CORVANE_CHROMIUM) return process.env.CORVANE_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim() || null;
  } catch {
    return null;
  }
}

export function chromiumArgs(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--user-data-dir=' + profile];
  // Its sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

// Nothing when there is no Chromium.
export async function launchBrowser() {
  const executablePath = findChromium();
  if (!executablePath) return null;
  const profile = mkdtempSync(join(tmpdir(), 'corvane-chromium-'));
  const browser = await puppeteer.launch({
    executablePath,
    ignoreDefaultArgs: true,
    pipe: true,
    args: [...chromiumArgs(profile), 'about:blank'],
  });
  return {browser, profile};
}

// The browser closed, then its profile removed (once the browser has
// written its last file into it).
export async function closeBrowser({browser, profile}) {
  await browser.close();
  rmSync(profile, {recursive: true, force: true, maxRetries: 5});
}
