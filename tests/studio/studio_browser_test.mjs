// tapdeck-sim studio in headless Chromium (Debian's, driven by playwright-core): the live screen
// played by clicks, the events and elements it shows, a scenario recorded by clicking and played again
// by `run` to the same screen, a scenario stepped through to a line and to a time (compared pixel for
// pixel with the pictures `run` writes of the same moments), a change of the file reloading its lines,
// and the requests the server must refuse.
//   node studio_browser_test.mjs TAPDECK_SIM WORK_FOLDER STEP_SCENARIO
import { chromium } from 'playwright-core';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

const [sim, work, stepSource] = process.argv.slice(2);
const output = [];

function fail(message) {
  throw new Error(message);
}

async function until(what, condition, seconds = 15) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) fail('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function runSim(args) {
  const result = spawnSync(sim, args, { cwd: work, encoding: 'utf8' });
  return { status: result.status, out: result.stdout, err: result.stderr };
}

// The screen shown on the page as a PNG data URL (through a canvas: the pixels the page decoded).
async function shownScreen(page) {
  return page.evaluate(async () => {
    const shown = document.getElementById('screen');
    const image = new Image();
    image.src = shown.src;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    canvas.getContext('2d').drawImage(image, 0, 0);
    return canvas.toDataURL('image/png');
  });
}

// Null when the two pictures have the same pixels, else what differs.
async function difference(page, shown, pngFile) {
  const expected = 'data:image/png;base64,' + fs.readFileSync(pngFile).toString('base64');
  return page.evaluate(async ([a, b]) => {
    const pixels = async (source) => {
      const image = new Image();
      image.src = source;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return { width: canvas.width, height: canvas.height, data: context.getImageData(0, 0, canvas.width, canvas.height).data };
    };
    const left = await pixels(a);
    const right = await pixels(b);
    if (left.width !== right.width || left.height !== right.height) {
      return `sizes differ: ${left.width}x${left.height} shown, ${right.width}x${right.height} expected`;
    }
    let differing = 0;
    for (let i = 0; i < left.data.length; i += 4) {
      if (left.data[i] !== right.data[i] || left.data[i + 1] !== right.data[i + 1] ||
          left.data[i + 2] !== right.data[i + 2] || left.data[i + 3] !== right.data[i + 3]) differing += 1;
    }
    return differing ? `${differing} pixels differ` : null;
  }, [shown, expected]);
}

// The centre of the element labelled `label`, in page coordinates, from the tree the page shows.
async function elementCentre(page, label) {
  return until(`the element "${label}" in the tree`, () => page.evaluate((wanted) => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    const scale = screen.width / (document.getElementById('screen').naturalWidth / 2);
    for (const row of document.querySelectorAll('#tree div.element')) {
      if (!row.textContent.includes(`label "${wanted}"`)) continue;
      const [x, y, w, h] = /frame (\S+) (\S+) (\S+) (\S+)/.exec(row.textContent).slice(1, 5).map(Number);
      return { x: screen.left + (x + w / 2) * scale, y: screen.top + (y + h / 2) * scale };
    }
    return null;
  }, label));
}

const eventsText = (page) => page.textContent('#events');
const count = (text, part) => text.split(part).length - 1;

// A raw request to the server: answers its status line, and for an upgrade accepted, the socket.
function rawRequest(port, request, frame) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.write(request));
    let answer = '';
    socket.on('data', (data) => {
      answer += data.toString('latin1');
      if (answer.includes('\r\n\r\n')) {
        if (frame && answer.startsWith('HTTP/1.1 101')) socket.write(frame);
        setTimeout(() => socket.destroy(), 300);
        resolve(answer);
      }
    });
    socket.on('error', reject);
    socket.on('close', () => resolve(answer));
  });
}

// A WebSocket text frame as a client sends it (masked).
function clientFrame(text) {
  const payload = Buffer.from(text);
  const mask = Buffer.from([1, 2, 3, 4]);
  const masked = Buffer.from(payload.map((byte, i) => byte ^ mask[i % 4]));
  return Buffer.concat([Buffer.from([0x81, 0x80 | payload.length]), mask, masked]);
}

function upgrade(port, query, host, origin) {
  return `GET /live${query} HTTP/1.1\r\nHost: ${host}\r\nOrigin: ${origin}\r\nConnection: Upgrade\r\n` +
    'Upgrade: websocket\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n';
}

// Starts the studio with these arguments; answers it with its URL, port, token and printed text so far.
async function startStudio(args) {
  const studio = spawn(sim, ['studio', ...args], { cwd: work, stdio: ['ignore', 'pipe', 'pipe'] });
  const started = { process: studio, out: '' };
  studio.stdout.on('data', (data) => { started.out += data; });
  studio.stderr.on('data', (data) => { output.push(String(data)); });
  started.exited = new Promise((resolve) => studio.on('exit', (code, signal) => resolve({ code, signal })));
  const line = await until('the studio line', () => /^studio: (http:\/\/127\.0\.0\.1:(\d+)\/\?token=(\w+))/m.exec(started.out));
  [, started.url, started.port, started.token] = line;
  return started;
}

// A device made from a vCard file: its contacts in the row, a tap on one, and a recording that names
// the file in its contacts line.
async function vcardDevice(browser) {
  const vcard = path.join(path.dirname(stepSource), 'three.vcf');
  const written = path.join(work, 'vcard.scenario');
  const studio = await startStudio(['--contacts', vcard, '--seed', '1', '--out', path.join(work, 'vcard-out'),
    '--write', written]);
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(studio.url);
    await page.click('#record');
    await until('the recording to start', async () => (await page.textContent('#writing-file')).includes('(recording)'));
    await sleep(1200);
    const ada = await elementCentre(page, 'Ada Lovelace');
    await page.mouse.click(ada.x, ada.y);
    await until('the tap on Ada', async () => /tap: \S+ \S+ -> ContactButton/.test(await eventsText(page)));
    await page.click('#stop-record');
    await until('the recording to stop', async () => !(await page.textContent('#writing-file')).includes('(recording)'));
    const text = fs.readFileSync(written, 'utf8');
    for (const line of [`contacts ${vcard} `, 'tap "Ada Lovelace"']) {
      if (!text.split('\n').some((l) => l.startsWith(line))) fail(`the vCard device's scenario has no line ${line}:\n${text}`);
    }
    const replayed = runSim(['run', written, '--seed', '1']);
    if (replayed.status !== 0 || !/tap: \S+ \S+ -> ContactButton/.test(replayed.out)) {
      fail(`run of the vCard device's scenario exited ${replayed.status}: ${replayed.out}${replayed.err}`);
    }
  } finally {
    studio.process.kill('SIGTERM');
  }
  const end = await studio.exited;
  if (end.code !== 143) fail(`the vCard studio exited ${end.code} after SIGTERM, not 143`);
}

async function main() {
  const scenarios = path.join(work, 'scenarios');
  fs.mkdirSync(scenarios, { recursive: true });
  const stepFile = path.join(scenarios, 'step.scenario');
  fs.copyFileSync(stepSource, stepFile);
  fs.mkdirSync(path.join(scenarios, 'more'));
  fs.writeFileSync(path.join(scenarios, 'more', 'other.scenario'), 'present\nwait 0.5\n');
  const written = path.join(work, 'written.scenario');
  const started = await startStudio([stepFile, '--seed', '1', '--out', path.join(work, 'out'), '--write', written]);
  const { url, token } = started;
  const port = Number(started.port);
  const studio = started.process;

  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(url);
    await until('the first screen', () => page.evaluate(() => document.getElementById('screen').src !== ''));

    // Dismiss and present with the page's button: the row goes and comes back.
    await elementCentre(page, 'Marcus Webb');
    await page.click('#present');
    await until('the row to go', async () => !(await page.textContent('#tree')).includes('ContactButton'));
    await page.click('#present');
    await until('the row again', async () => (await page.textContent('#tree')).includes('ContactButton'));
    await sleep(1200);

    // An avatar, then its call option: the tap lines and the URL opened, as run prints them.
    let marcus = await elementCentre(page, 'Marcus Webb');
    await page.mouse.click(marcus.x, marcus.y);
    await until('the tap on Marcus', async () => (await eventsText(page)).includes('-> ContactButton tag 2'));
    let call = await elementCentre(page, 'FaceTime Audio Marcus Webb');
    await sleep(1200);
    call = await elementCentre(page, 'FaceTime Audio Marcus Webb');
    await page.mouse.click(call.x, call.y);
    await until('the URL opened', async () => (await eventsText(page)).includes('open: facetime-audio://(555)1234567'));

    // The keys of play: r turns the device and turns it back.
    await page.keyboard.press('r');
    await until('the landscape screen', async () => (await eventsText(page)).includes('orientation: landscape'));
    await page.keyboard.press('r');
    await until('the portrait screen', async () => (await eventsText(page)).includes('orientation: portrait'));
    await sleep(1200);

    // Hovering the screen marks the element under the pointer in the tree; hovering a tree line outlines it.
    marcus = await elementCentre(page, 'Marcus Webb');
    await page.mouse.move(marcus.x, marcus.y);
    await until('the hovered element', () => page.evaluate(() =>
      (document.querySelector('#tree div.hovered')?.textContent || '').includes('Marcus Webb')));
    await page.hover('#tree div.element');
    if (await page.isHidden('#outline')) fail('hovering an element of the tree outlines nothing');

    // Recording: a fresh device, the same clicks, then run plays the written file to the screen shown.
    await page.click('#record');
    await until('the recording to start', async () => (await page.textContent('#writing-file')).includes('(recording)'));
    await sleep(1200);
    // A drag along the row scrolls it (a scroll line), then the clicks.
    marcus = await elementCentre(page, 'Marcus Webb');
    await page.mouse.move(marcus.x + 100, marcus.y);
    await page.mouse.down();
    for (let step = 1; step <= 8; ++step) await page.mouse.move(marcus.x + 100 - step * 10, marcus.y);
    await page.mouse.up();
    await until('the scroll line', async () => /^scroll \S+$/m.test(await page.textContent('#writing')));
    await sleep(300);
    marcus = await elementCentre(page, 'Marcus Webb');
    await page.mouse.click(marcus.x, marcus.y);
    await sleep(1200);
    call = await elementCentre(page, 'FaceTime Audio Marcus Webb');
    await page.mouse.click(call.x, call.y);
    await until('the second URL', async () => count(await eventsText(page), 'open: facetime-audio') === 2);
    await sleep(1500);
    const recordedScreen = await shownScreen(page);
    await page.click('#stop-record');
    await until('the recording to stop', async () => !(await page.textContent('#writing-file')).includes('(recording)'));
    const writtenText = fs.readFileSync(written, 'utf8');
    if (writtenText !== await page.textContent('#writing')) fail('the page shows another text than the file written');
    for (const line of ['tap "Marcus Webb"', 'tap "FaceTime Audio Marcus Webb"', 'expect open facetime-audio://(555)1234567']) {
      if (!writtenText.split('\n').includes(line)) fail(`the written scenario has no line ${line}:\n${writtenText}`);
    }
    const replay = path.join(work, 'replay.scenario');
    fs.writeFileSync(replay, writtenText + 'snapshot replay.png\n');
    const replayed = runSim(['run', replay, '--seed', '1', '--out', path.join(work, 'replay-out')]);
    if (replayed.status !== 0) fail(`run of the written scenario exited ${replayed.status}: ${replayed.out}${replayed.err}`);
    let differs = await difference(page, recordedScreen, path.join(work, 'replay-out', 'replay.png'));
    if (differs) fail('run plays the written scenario to another screen: ' + differs);

    // Stepping: the lines with the failed check marked; the screen after a line and at a time, against
    // the snapshot and the frames run writes.
    const played = runSim(['run', stepFile, '--seed', '1', '--keep-going', '--out', path.join(work, 'run-out'),
      '--frames', path.join(work, 'frames'), '--fps', '20']);
    if (played.status !== 1) fail(`run of the stepped scenario exited ${played.status}, not 1: ${played.err}`);
    const failed = await until('the lines', () => page.textContent('#lines div[data-line="9"]'));
    if (!(await page.getAttribute('#lines div[data-line="9"]', 'class')).includes('failed') ||
        !failed.includes('expected open tel://0, got open facetime-audio://(555)1234567')) {
      fail('the failed expectation is not marked with its message: ' + failed);
    }
    const showMoment = async (act) => {
      const before = Number(await page.evaluate(() => document.body.dataset.moment || 0));
      await act();
      await until('the moment', async () => Number(await page.evaluate(() => document.body.dataset.moment || 0)) > before);
    };
    await showMoment(() => page.click('#lines div[data-line="5"]'));
    differs = await difference(page, await shownScreen(page), path.join(work, 'run-out', 'row.png'));
    if (differs) fail('the screen after the snapshot line is not the snapshot: ' + differs);
    const treeAfter = await page.textContent('#tree');
    if (!treeAfter.includes('label "Marcus Webb"') || treeAfter.includes('label "FaceTime Audio Marcus Webb"')) {
      fail('the tree after line 5 is not that of the row at rest');
    }
    // Frame 23 at 20 a second: the present frame, twenty of the first wait, the snapshot's and the
    // tap's, then 1.05 s, as the options fan out.
    await showMoment(() => page.evaluate(() => {
      const time = document.getElementById('time');
      time.value = '1.05';
      time.dispatchEvent(new Event('input'));
    }));
    differs = await difference(page, await shownScreen(page), path.join(work, 'frames', 'frame-00023.png'));
    if (differs) fail('the screen at 1.05 s is not frame 23 of run --frames: ' + differs);
    if (!(await difference(page, await shownScreen(page), path.join(work, 'frames', 'frame-00022.png')))) {
      fail('the screen at 1.05 s is also the frame before it: the moment is not mid-animation');
    }

    // An edit of the file reloads its lines.
    fs.appendFileSync(stepFile, 'wait 0.25\n');
    await until('the reloaded lines', async () => ((await page.textContent('#lines')) || '').includes('wait 0.25'));

    // Another scenario of the folder opened from the page; a file outside it is refused.
    await page.selectOption('#files', 'more/other.scenario');
    await page.click('#open');
    await until('the other scenario', async () => (await page.textContent('#scenario-file')) === 'more/other.scenario');
    await page.evaluate((address) => new Promise((resolve) => {
      const socket = new WebSocket(address);
      socket.onopen = () => {
        socket.send(JSON.stringify({ type: 'open', file: '../../../../../../etc/passwd' }));
        setTimeout(() => { socket.close(); resolve(); }, 200);
      };
    }), `ws://127.0.0.1:${port}/live?token=${token}`);
    await until('the refusal of a file outside', async () => (await eventsText(page)).includes('etc/passwd is no scenario under'));
    if ((await page.textContent('#scenario-file')) !== 'more/other.scenario') fail('a file outside the folder was opened');
    await page.selectOption('#files', 'step.scenario');
    await page.click('#open');
    await until('the stepped scenario again', async () => (await page.textContent('#scenario-file')) === 'step.scenario');

    if (process.env.TAPDECK_STUDIO_SCREENSHOT) {
      await page.click('#lines div[data-line="7"]');
      await sleep(500);
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: process.env.TAPDECK_STUDIO_SCREENSHOT });
    }

    // The refusals: no token, a wrong one, a foreign Origin, a foreign Host. None gets the page, and a
    // tap sent over a refused connection drives nothing, while the same tap over an accepted one does.
    const tap = clientFrame('{"type":"down","x":162,"y":42}');
    const own = `127.0.0.1:${port}`;
    const wrongToken = token.slice(0, -1) + (token.endsWith('0') ? '1' : '0');
    const origin = `http://${own}`;
    const refusals = [
      ['no token', `GET / HTTP/1.1\r\nHost: ${own}\r\n\r\n`],
      ['a wrong token', `GET /?token=${wrongToken} HTTP/1.1\r\nHost: ${own}\r\n\r\n`],
      ['a foreign Host', `GET /?token=${token} HTTP/1.1\r\nHost: studio.example:${port}\r\n\r\n`],
      ['a foreign Origin', `GET /?token=${token} HTTP/1.1\r\nHost: ${own}\r\nOrigin: http://studio.example\r\n\r\n`],
      ['a socket without token', upgrade(port, '', own, origin)],
      ['a socket with a wrong token', upgrade(port, `?token=${wrongToken}`, own, origin)],
      ['a socket from a foreign Origin', upgrade(port, `?token=${token}`, own, 'http://studio.example')],
      ['a socket for a foreign Host', upgrade(port, `?token=${token}`, `studio.example:${port}`, origin)],
    ];
    const tapsBefore = count(started.out, 'tap: ');
    for (const [what, request] of refusals) {
      const answer = await rawRequest(port, request, Buffer.concat([tap, clientFrame('{"type":"up","x":162,"y":42}')]));
      if (!answer.startsWith('HTTP/1.1 403')) fail(`${what} is not refused: ${answer.split('\r\n')[0]}`);
      if (answer.includes('<html')) fail(`${what} got the page`);
    }
    await sleep(500);
    if (count(started.out, 'tap: ') !== tapsBefore) fail('a refused request drove the studio');
    const accepted = await rawRequest(port, upgrade(port, `?token=${token}`, own, origin),
      Buffer.concat([clientFrame('{"type":"down","x":162,"y":42}'), clientFrame('{"type":"up","x":162,"y":42}')]));
    if (!accepted.startsWith('HTTP/1.1 101')) fail('the studio refuses its own page: ' + accepted.split('\r\n')[0]);
    await until('the tap over an accepted socket', () => count(started.out, 'tap: ') > tapsBefore);

    await vcardDevice(browser);
  } finally {
    await browser.close();
    studio.kill('SIGTERM');
  }
  const end = await started.exited;
  if (end.code !== 143) fail(`the studio exited ${end.code} (${end.signal}) after SIGTERM, not 143`);
}

main().then(() => console.log('studio browser test: ok'), (error) => {
  console.log('FAIL: ' + error.message);
  if (output.length) console.log('studio stderr:\n' + output.join(''));
  process.exit(1);
});
