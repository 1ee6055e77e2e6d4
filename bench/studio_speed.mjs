// The studio in headless Chromium: from a click on the page to its new screen drawn (each click on an
// avatar, fanning it out or folding it back, timed by the page from the pointer's release to the frame
// after the new picture is decoded), then what an idle page costs: the bytes the page receives and the
// CPU time of the studio's process while nothing moves.
//   node studio_speed.mjs TAPDECK_SIM WORK_FOLDER [CLICKS]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(pathToFileURL(path.join(here, '../tests/studio/node_modules/playwright-core/index.mjs')));
const [sim, work, clicksText] = process.argv.slice(2);
const clicks = Number(clicksText || 25);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(condition, seconds = 15) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out');
    await sleep(20);
  }
}

// User and system CPU of a process, in milliseconds.
function cpuMilliseconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  const ticks = Number(fields[11]) + Number(fields[12]);
  return ticks * 10;
}

const studio = spawn(sim, ['studio', '--seed', '1', '--out', path.join(work, 'out')], { cwd: work, stdio: ['ignore', 'pipe', 'inherit'] });
let printed = '';
studio.stdout.on('data', (data) => { printed += data; });
const url = (await until(() => /^studio: (\S+)/m.exec(printed)))[1];
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(url);
  await until(() => page.evaluate(() => document.getElementById('screen').src !== ''));
  await sleep(1500);
  // Marcus Webb's avatar where the page's tree has it now (it moves when it fans out).
  const marcus = () => page.evaluate(() => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    for (const row of document.querySelectorAll('#tree div.element')) {
      if (!row.textContent.includes('label "Marcus Webb"')) continue;
      const [x, y, w, h] = /frame (\S+) (\S+) (\S+) (\S+)/.exec(row.textContent).slice(1, 5).map(Number);
      return { x: screen.left + x + w / 2, y: screen.top + y + h / 2 };
    }
    return null;
  });
  for (let i = 0; i < clicks; ++i) {
    const { x, y } = await until(marcus);
    await page.mouse.click(x, y);
    await until(() => page.evaluate(() => window.studioStats.pendingClick === null));
    await sleep(1000);
  }
  const times = (await page.evaluate(() => window.studioStats.clicks)).sort((a, b) => a - b);
  const at = (part) => times[Math.min(times.length - 1, Math.floor(part * times.length))];
  console.log(`click-to-screen: median ${at(0.5).toFixed(1)} ms, 90th percentile ${at(0.9).toFixed(1)} ms, ` +
    `longest ${times[times.length - 1].toFixed(1)} ms (${times.length} clicks)`);

  // Idle: once the last fold or fan-out has ended, nothing moves.
  await sleep(3000);
  const seconds = 10;
  const bytesBefore = await page.evaluate(() => window.studioStats.bytes);
  const cpuBefore = cpuMilliseconds(studio.pid);
  await sleep(seconds * 1000);
  const bytes = (await page.evaluate(() => window.studioStats.bytes)) - bytesBefore;
  const cpu = cpuMilliseconds(studio.pid) - cpuBefore;
  console.log(`idle: ${bytes} bytes received in ${seconds} s, ${cpu} ms of the studio's CPU in ${seconds} s`);
} finally {
  await browser.close();
  studio.kill('SIGTERM');
}
