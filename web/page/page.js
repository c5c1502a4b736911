// SPDX-License-Identifier: Apache-2.0
// The station's page: starts from /status.json and follows /events. Stages
// and progress are applied here as they come; a verdict (or the station's
// start and stop) fetches a new snapshot, which holds the counts and the
// table as the station keeps them. Read-only: it only ever asks.
'use strict';

// The command line's words for each stage.
const STAGE_WORDS = {
  contacting: 'Asking the camera for its family',
  downloading: 'Sending the image to the camera',
  programming: 'Waiting while the camera programs its flash (do not unplug it)',
  verifying: 'Reading the flash back and comparing it with the image',
  verified: 'Verified: the flash reads back as the image',
};
const VERDICT_WORDS = {
  verified: 'Verified',
  failed: 'Failed',
  skipped: 'Skipped',
  stopped: 'Stopped',
};
const SNAPSHOT_EVENTS = new Set(['result', 'silent-device', 'started', 'stopped']);
// What the page says once the runs are over: the station stopped by a
// signal, or flash --all done with every camera.
const ENDED_WORDS = {
  stopped: 'The station has stopped',
  finished: 'The run has finished',
};

let board = null;  // the last snapshot, with the live events since applied
let waiting = [];  // events that came while a snapshot was on its way
let fetching = false;
let fetchAgain = false;
const rates = new Map();  // by slot: the first and the last programming progress seen

function slotKey(event) {
  return event.portPath || 'camera ' + event.deviceNumber;
}

function slotOf(event) {
  const key = slotKey(event);
  let slot = board.slots.find((s) => s.portPath === key);
  if (!slot) {
    slot = {portPath: key, camera: null, stage: '', percent: 0, verdict: null};
    board.slots.push(slot);
  }
  return slot;
}

function beginRun(slot, event) {
  Object.assign(slot, {
    camera: {deviceNumber: event.deviceNumber, cameraInfo: ''},
    stage: 'contacting',
    percent: 0,
    verdict: null,
  });
  rates.delete(slot.portPath);
}

function noteProgress(slot, percent) {
  const now = performance.now();
  const rate = rates.get(slot.portPath) || {t0: now, p0: percent};
  rate.t = now;
  rate.p = percent;
  rates.set(slot.portPath, rate);
}

function applyLive(event) {
  if (event.deviceNumber === undefined) return;
  const slot = slotOf(event);
  if (event.event === 'camera' || slot.verdict || !slot.camera) beginRun(slot, event);
  if (event.event === 'camera') slot.camera.cameraInfo = event.cameraInfo || '';
  if (event.event === 'stage') slot.stage = event.stage;
  if (event.event === 'progress') {
    slot.percent = event.percent;
    noteProgress(slot, event.percent);
  }
}

function receive(id, event) {
  if (event.event === 'ended') {
    // The last state comes in the stream: the server stops right after it.
    waiting = [];
    adopt(event.status);
    return;
  }
  if (board === null || fetching) {
    waiting.push({id, event});
    if (SNAPSHOT_EVENTS.has(event.event)) requestSnapshot();
    return;
  }
  if (SNAPSHOT_EVENTS.has(event.event)) {
    waiting.push({id, event});
    requestSnapshot();
    return;
  }
  applyLive(event);
  render();
}

async function requestSnapshot() {
  if (fetching) {
    fetchAgain = true;
    return;
  }
  fetching = true;
  try {
    const response = await fetch('/status.json', {cache: 'no-store'});
    if (!response.ok) throw new Error('status ' + response.status);
    adopt(await response.json());
  } catch (error) {
    if (!board || board.state === 'running') setConnection('connecting', 'Reconnecting…');
  } finally {
    fetching = false;
  }
  if (fetchAgain) {
    fetchAgain = false;
    requestSnapshot();
  }
}

// The snapshot, and on it whatever came after it; none replaces the last
// state once the runs have ended.
function adopt(snapshot) {
  if (board && board.state !== 'running') return;
  board = snapshot;
  const later = waiting.filter((w) => w.id > snapshot.sequence);
  waiting = [];
  for (const {event} of later) {
    if (SNAPSHOT_EVENTS.has(event.event)) fetchAgain = true;
    else applyLive(event);
  }
  if (board.state !== 'running') setConnection('ended', ENDED_WORDS[board.state]);
  render();
}

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function clock(utc) {
  return new Date(utc).toLocaleTimeString([], {hour12: false});
}

function byteRate(bytesPerSecond) {
  if (bytesPerSecond >= 1048576) return (bytesPerSecond / 1048576).toFixed(1) + ' MiB/s';
  if (bytesPerSecond >= 1024) return (bytesPerSecond / 1024).toFixed(1) + ' KiB/s';
  return Math.round(bytesPerSecond) + ' B/s';
}

function rateText(slot) {
  const rate = rates.get(slot.portPath);
  const percent = slot.percent + ' %';
  if (!rate || rate.t <= rate.t0 || rate.p <= rate.p0) return percent;
  const percentPerSecond = (rate.p - rate.p0) / ((rate.t - rate.t0) / 1000);
  const bytes = (percentPerSecond / 100) * board.image.length;
  const left = Math.ceil((100 - rate.p) / percentPerSecond);
  return percent + ' · ' + byteRate(bytes) + ' · ' + left + ' s left';
}

function tile(slot) {
  const node = element('article', 'tile');
  node.dataset.port = slot.portPath;
  node.append(element('div', 'port', slot.portPath));
  if (!slot.camera && !slot.verdict) {
    node.classList.add('empty');
    node.dataset.outcome = 'empty';
    node.append(element('div', 'stage', 'Empty'));
    return node;
  }
  if (slot.camera) {
    node.dataset.device = slot.camera.deviceNumber;
    const info = slot.camera.cameraInfo ? ' · ' + slot.camera.cameraInfo : '';
    node.append(element('div', 'camera', 'camera ' + slot.camera.deviceNumber + info));
  }
  const verdict = slot.verdict;
  node.dataset.outcome = verdict ? verdict.outcome : 'running';
  node.classList.add(verdict ? verdict.outcome : 'running');
  node.append(element('div', 'stage', verdict ? '' : STAGE_WORDS[slot.stage] || slot.stage));
  const bar = element('div', 'bar');
  const fill = element('div', 'fill');
  fill.style.width = (verdict && verdict.outcome === 'verified' ? 100 : slot.percent) + '%';
  bar.append(fill);
  node.append(bar, element('div', 'rate', verdict ? '' : rateText(slot)));
  if (!verdict) return node;
  const words = element('div', 'verdict', VERDICT_WORDS[verdict.outcome] || verdict.outcome);
  const time = element('time', '', clock(verdict.time));
  time.dateTime = verdict.time;
  words.append(time);
  node.append(words);
  if (verdict.outcome !== 'verified') node.append(element('div', 'reason', verdict.message));
  if (verdict.hint) node.append(element('div', 'hint', verdict.hint));
  return node;
}

function row(verdict) {
  const node = element('tr', verdict.outcome);
  const camera = verdict.deviceNumber === null ? '?' : 'camera ' + verdict.deviceNumber;
  node.append(
      element('td', '', clock(verdict.time)), element('td', '', verdict.portPath),
      element('td', '', camera + (verdict.cameraInfo ? ' · ' + verdict.cameraInfo : '')),
      element('td', 'outcome', VERDICT_WORDS[verdict.outcome] || verdict.outcome),
      element('td', '', verdict.outcome === 'verified' ? '' : verdict.message));
  return node;
}

function text(id, value) {
  document.getElementById(id).textContent = value;
}

function render() {
  const {image, counts} = board;
  text('image-file', image.fileName);
  text('image-family', image.family === null ? '–' : image.family);
  text('image-length', image.length + ' bytes');
  text('image-sha256', image.sha256 || '–');
  text('count-verified', counts.verified);
  text('count-failed', counts.failed);
  text('count-skipped', counts.skipped);
  text('count-per-hour', counts.camerasPerHour === null ? '–' : counts.camerasPerHour);
  text('count-yield',
       counts.firstPassYield === null ? '–' : Math.round(counts.firstPassYield * 100) + ' %');
  document.getElementById('slots').replaceChildren(...board.slots.map(tile));
  document.getElementById('verdicts').replaceChildren(...board.verdicts.map(row));
}

function setConnection(state, words) {
  const node = document.getElementById('connection');
  node.className = state;
  node.textContent = words;
}

function follow() {
  const events = new EventSource('/events');
  events.onopen = () => {
    if (!board || board.state === 'running') setConnection('live', 'Live');
    requestSnapshot();  // catches up with whatever was missed while away
  };
  events.onmessage = (message) => receive(Number(message.lastEventId), JSON.parse(message.data));
  events.onerror = () => {
    if (board && board.state !== 'running') {
      events.close();
      setConnection('ended', ENDED_WORDS[board.state]);
    } else {
      setConnection('connecting', 'Reconnecting…');
    }
  };
}

follow();
